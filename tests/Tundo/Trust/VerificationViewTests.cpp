// The verification centre: its load, the level summary, the status rows and
// providers, and the four actions with their bodies, checks and failures.

#include "Tundo/Trust/VerificationView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// A 1 x 1 red PNG.
const std::string kPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
                       "\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0"
                       "\x00\x00\x03\x01\x01\x00\xc9\xfe\x92\xef\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
                       69);

// Builds the answer for the current user. The verification argument is raw JSON pasted in as it
// stands; an empty string leaves the key out altogether instead of writing null, which is how a
// user with no verification record is made.
std::string me(const std::string& verification, bool emailVerified = false) {
    return std::string(R"({"user": {"id": "u1", "contact": {"email_verified": )") + (emailVerified ? "true" : "false") +
           "}" + (verification.empty() ? "" : ", \"verification\": " + verification) + "}}";
}

// The entries differ in what they lack: p1 has both id and name, p2 has no name, "No Id" has no
// id, and the last has neither. The partners repeat this with one complete entry and one without
// an id. Tests rely on these gaps, and on the total of four providers.
constexpr const char* kProviders = R"({"providers": [{"id": "p1", "name": "Certn"}, {"id": "p2"}, {"name": "No Id"}, {}],
    "insurance_partners": [{"id": "i1", "name": "Aviva"}, {"name": "Nameless"}]})";

// Makes a picked photo. With nullopt the item's data pointer is left unset, which stands for a
// photo whose bytes could not be had.
PhotoPickerItem photo(const std::string& id, std::optional<std::string> bytes) {
    PhotoPickerItem item;
    item.itemIdentifier = id;
    if (bytes) item.data = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    return item;
}

class VerificationViewTest : public ::testing::Test {
protected:
    // Sets answers under which a load and each of the four actions succeed. A test changes one by
    // registering the same route again, either before show() to shape the first load or after it
    // to shape the reload that follows an action.
    VerificationViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/users/me", me(""));
        app.server->onData("GET", "/api/verification/providers", kProviders);
        for (const char* path : {"/api/verification/id", "/api/verification/id/upload", "/api/verification/background-check",
                                 "/api/verification/insurance"})
            app.server->onData("POST", path, R"({"success": true})");
    }

    // Shows the view and lets it settle, so the first load has finished on return unless the test
    // has put a request on hold.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(VerificationView{}, {390, 2600});
        ui->settle();
        return ui;
    }

    // GoogleTest builds a new fixture for each test, so request counts start from zero and answers
    // set in one test don't reach the next.
    AppHarness app;
};

} // namespace

TEST_F(VerificationViewTest, LoadsTheUserAndTheProvidersTogether) {
    // With the user request held, a provider request that has already been counted proves that the
    // second one doesn't wait for the first. The progress view must stay until the user arrives.
    app.server->hold("GET", "/api/users/me");
    auto ui = show();
    EXPECT_EQ(app.server->count("GET", "/api/verification/providers"), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/users/me");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("0/4")));
    EXPECT_TRUE(ui->exists(withKey("verification.level.basic")));
    EXPECT_TRUE(ui->exists(withText("4")));
    // Both rows not started; the ID row offers Request; the chooser shows.
    EXPECT_EQ(ui->count(withKey("verification.status.not_started")), 2u);
    // The single Request button belongs to the ID row. The background-check row has none yet
    // because no provider is chosen.
    EXPECT_EQ(ui->count(withKey("verification.request_button")), 1u);
    EXPECT_FALSE(ui->exists(withKey("verification.upload_id")));
    EXPECT_TRUE(ui->exists(withKey("verification.select_provider")));
    EXPECT_TRUE(ui->exists(withKey("verification.providers_title")));
    EXPECT_TRUE(ui->exists(withText("Verified helpers earn up to 50% more and get access to premium tasks.")));
}

TEST_F(VerificationViewTest, StepsLevelsAndStatuses) {
    struct Case {
        const char* name;
        std::string verification;
        bool email;
        const char* count;
        const char* level;
        const char* idStatus;
        const char* checkStatus;
        bool idRequest;
        bool upload;
        bool chooser;
    };
    // Four steps are counted: e-mail verified, ID verified, background check completed and
    // insurance. The level follows the count, not which steps are done: a verified ID without a
    // verified e-mail is 1/4 and so still shows the e-mail level. Requests and uploads move a
    // row's status but add no step, hence 0/4 for the third case. Upload is offered only there
    // where a request was made and nothing is uploaded or verified, and the chooser goes once a
    // check is requested or completed.
    const Case cases[] = {
        {"all done but insurance", R"({"id_verified": true, "id_document_uploaded": true, "background_check_completed": true})",
         true, "3/4", "verification.level.checked", "verification.status.verified", "verification.status.completed", false, false,
         false},
        {"ID verified, e-mail not", R"({"id_verified": true})", false, "1/4", "verification.level.email",
         "verification.status.verified", "verification.status.not_started", false, false, true},
        {"uploaded without a request", R"({"id_document_uploaded": true, "background_check_requested": true})", false, "0/4",
         "verification.level.basic", "verification.status.under_review", "verification.status.requested", true, false, false},
        {"requested", R"({"id_verification_requested": true, "id_verified": false})", true, "1/4", "verification.level.email",
         "verification.status.requested", "verification.status.not_started", true, true, true},
        {"flags false or absent", R"({"background_check_completed": false})", false, "0/4", "verification.level.basic",
         "verification.status.not_started", "verification.status.not_started", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case keeps the answers and the screen of the previous case out of
        // this one.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/users/me", me(c.verification, c.email));
        fresh.server->onData("GET", "/api/verification/providers", kProviders);
        auto ui = fresh.show(VerificationView{}, {390, 2600});
        ui->settle();
        EXPECT_TRUE(ui->exists(withText(c.count)));
        EXPECT_TRUE(ui->exists(withKey(c.level)));
        EXPECT_TRUE(ui->exists(withKey(c.idStatus)));
        EXPECT_TRUE(ui->exists(withKey(c.checkStatus)));
        // No provider is chosen here, so the background-check row never adds a button and the
        // count depends on the ID row alone.
        EXPECT_EQ(ui->count(withKey("verification.request_button")), c.idRequest ? 1u : 0u);
        EXPECT_EQ(ui->exists(withKey("verification.upload_id")), c.upload);
        EXPECT_EQ(ui->exists(withKey("verification.select_provider")), c.chooser);
        EXPECT_TRUE(ui->exists(withKey("verification.providers_title")));
    }
}

TEST_F(VerificationViewTest, LevelNames) {
    // The index is the number of finished steps. The last key is there twice because 5, one more
    // than the four steps, must still give the full level.
    const char* keys[] = {"verification.level.basic", "verification.level.email", "verification.level.id",
                          "verification.level.checked", "verification.level.full", "verification.level.full"};
    for (int steps = 0; steps <= 5; ++steps) EXPECT_EQ(VerificationView::levelName(steps).key, keys[steps]) << steps;
}

TEST_F(VerificationViewTest, ProvidersInTheChooserAndTheList) {
    auto ui = show();
    // The list: every provider, "—" without a name.
    EXPECT_EQ(ui->count(withSystemImage("shield.checkered")), 4u);
    // The dashes come from the two providers without a name, p2 and the empty one.
    EXPECT_EQ(ui->count(withText("—")), 2u);
    // The background-check row offers Request only once a provider with an id is chosen.
    ui->chooseMenuItem(withKey("verification.select_provider"), "No Id");
    // Choosing an entry without an id changes nothing: the count stays at the one button of the ID
    // row.
    EXPECT_EQ(ui->count(withKey("verification.request_button")), 1u);
    ui->chooseMenuItem(withKey("verification.select_provider"), "p2");
    EXPECT_TRUE(ui->exists(withKey("verification.select_provider")));  // p2 has no name
    // An id is enough to request a check, so p2 brings the second button even though the chooser
    // has no name to show for it.
    EXPECT_EQ(ui->count(withKey("verification.request_button")), 2u);
    ui->chooseMenuItem(withKey("verification.select_provider"), "Certn");
    // The name is already in the provider list, so a second match is needed to show that the
    // chooser has taken it as its label too.
    EXPECT_TRUE(ui->exists(withText("Certn").nth(1)));
    EXPECT_FALSE(ui->exists(withKey("verification.select_provider")));

    // The ID row comes first, which makes index 1 the button of the background-check row. The body
    // must carry the provider's id, p1, and not the name that was picked.
    ui->tap(withKey("verification.request_button").nth(1));
    const auto& sent = app.server->last("POST", "/api/verification/background-check");
    EXPECT_EQ(sent.body, R"({"check_type":"standard","provider":"p1"})");
}

TEST_F(VerificationViewTest, WithoutProvidersNeitherChooserNorList) {
    // "fail" is a marker, not a body: it selects the error answer below. An empty list and a
    // failed request must leave the same screen.
    for (const char* answer : {R"({"providers": []})", "fail"}) {
        SCOPED_TRACE(answer);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/users/me", me(""));
        if (std::string(answer) == "fail") fresh.server->onError("GET", "/api/verification/providers", 500, "server_error", "x");
        else fresh.server->onData("GET", "/api/verification/providers", answer);
        auto ui = fresh.show(VerificationView{}, {390, 2600});
        ui->settle();
        EXPECT_FALSE(ui->exists(withKey("verification.select_provider")));
        EXPECT_FALSE(ui->exists(withKey("verification.providers_title")));
        EXPECT_EQ(ui->count(withKey("verification.request_button")), 1u);
        // No partners: the partner is typed.
        EXPECT_TRUE(ui->exists(withKey("verification_insurance_partner") && ofKind(ViewKind::textField)));
        // "x" is the message of the failed provider request. It must not appear, since the screen
        // still works without providers.
        EXPECT_FALSE(ui->exists(withText("x")));
    }
}

TEST_F(VerificationViewTest, RequestingIdVerificationReloads) {
    auto ui = show();
    // Changed after the first load, so the new status below can only come from the reload that the
    // action starts.
    app.server->onData("GET", "/api/users/me", me(R"({"id_verification_requested": true})"));
    ui->tap(withKey("verification.request_button"));
    EXPECT_EQ(app.server->count("POST", "/api/verification/id"), 1);
    // This request carries no body at all, not an empty JSON object.
    EXPECT_FALSE(app.server->last("POST", "/api/verification/id").body.has_value());
    EXPECT_TRUE(ui->exists(withKey("verification.status.requested")));
    EXPECT_TRUE(ui->exists(withKey("verification.upload_id")));
    EXPECT_TRUE(ui->find(withKey("verification.request_button")).isEnabled());
}

TEST_F(VerificationViewTest, WhileAnActionRunsTheButtonsAreOffAndTheLabelSaysUploading) {
    // An ID already requested puts both the Request button and the photo picker on screen, so one
    // held action can be checked against both.
    app.server->onData("GET", "/api/users/me", me(R"({"id_verification_requested": true})"));
    auto ui = show();
    app.server->hold("POST", "/api/verification/id");
    ui->tap(withKey("verification.request_button"));
    EXPECT_FALSE(ui->find(withKey("verification.request_button")).isEnabled());
    // The label says uploading although the running action is a request: the row shows the same
    // busy state for either.
    EXPECT_TRUE(ui->exists(withKey("verification.uploading")));
    EXPECT_FALSE(ui->find(ofKind(ViewKind::photosPicker)).isEnabled());
    app.server->release("POST", "/api/verification/id");
    ui->settle();
    // Once the answer is in, the picker gets its normal label back.
    EXPECT_TRUE(ui->exists(withKey("verification.upload_id")));
}

TEST_F(VerificationViewTest, UploadingAnIdPhotoSendsItAsJpeg) {
    app.server->onData("GET", "/api/users/me", me(R"({"id_verification_requested": true})"));
    auto ui = show();
    // The first load needed the answer without the upload to show the picker; this one is for the
    // reload after it.
    app.server->onData("GET", "/api/users/me", me(R"({"id_verification_requested": true, "id_document_uploaded": true})"));
    ui->pickPhotos({photo("a", kPng)});
    ui->settle();
    // Stops here on failure, because the next line dereferences the body of that request.
    ASSERT_EQ(app.server->count("POST", "/api/verification/id/upload"), 1);
    const auto& body = *app.server->last("POST", "/api/verification/id/upload").body;
    // FF D8 FF is how JPEG data starts. Finding it right after the part's headers, with no "PNG"
    // left anywhere in the body, shows that the picture was encoded anew and not just given
    // another file name.
    EXPECT_NE(body.find("name=\"document\"; filename=\"id.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n\xFF\xD8\xFF"),
              std::string::npos);
    EXPECT_EQ(body.find("PNG"), std::string::npos);
    EXPECT_TRUE(ui->exists(withKey("verification.status.under_review")));
    EXPECT_FALSE(ui->exists(withKey("verification.upload_id")));
}

TEST_F(VerificationViewTest, PhotosThatCannotBeSentAndFailedUploads) {
    app.server->onData("GET", "/api/users/me", me(R"({"id_verification_requested": true})"));
    auto ui = show();
    // No bytes and bytes of another format get different messages, and both are turned down before
    // a request is sent, as the zero count below confirms.
    ui->pickPhotos({photo("empty", std::nullopt)});
    EXPECT_TRUE(ui->exists(withText("Couldn't read that photo.")));
    ui->pickPhotos({photo("gif", std::string("GIF89a..."))});
    EXPECT_TRUE(ui->exists(withText("Choose a JPEG or PNG image.")));
    EXPECT_EQ(app.server->count("POST", "/api/verification/id/upload"), 0);

    // The server's own message is what the user sees, not a general one.
    app.server->onError("POST", "/api/verification/id/upload", 413, "too_large", "That file is too big");
    ui->pickPhotos({photo("big", kPng)});
    EXPECT_TRUE(ui->exists(withText("That file is too big")));
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);  // no reload after a failure
    // The same photo again starts nothing; another one does.
    ui->pickPhotos({photo("big", kPng)});
    // The photo's identifier decides this, not the outcome: "big" is still the current pick after
    // its failure, so the count stays at 1.
    EXPECT_EQ(app.server->count("POST", "/api/verification/id/upload"), 1);
    // The bytes are the same as before; the new identifier alone makes it a new pick.
    ui->pickPhotos({photo("other", kPng)});
    EXPECT_EQ(app.server->count("POST", "/api/verification/id/upload"), 2);
}

TEST_F(VerificationViewTest, InsuranceNeedsAPartnerAPolicyAndAPositiveAmount) {
    // An empty answer has no insurance partners, so the partner is a text field that can be typed
    // into.
    app.server->onData("GET", "/api/verification/providers", R"({})");
    auto ui = show();
    // Looks the button up again on each call, so that it reflects the text just typed.
    auto submit = [&] { return ui->find(withKey("verification_insurance_add")); };
    struct Case {
        const char* partner;
        const char* policy;
        const char* amount;
        bool enabled;
    };
    // Partner and policy must hold more than white space, and the amount must be a number above
    // zero. "1 250,5" shows that a space within the digits and a decimal comma are accepted.
    const Case cases[] = {{"Aviva", "P-1", "5000", true}, {"Aviva", "P-1", "0", false},   {"Aviva", "P-1", "-5", false},
                          {"Aviva", "P-1", "lots", false}, {"Aviva", "P-1", "", false},   {"  ", "P-1", "5", false},
                          {"Aviva", "\t ", "5", false},    {"Aviva", "P-1", "1 250,5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.partner) + "|" + c.policy + "|" + c.amount);
        // Every pass overwrites all three fields, so the result doesn't depend on the order of the
        // cases.
        ui->replaceText(withKey("verification_insurance_partner"), c.partner);
        ui->replaceText(withKey("verification_insurance_policy"), c.policy);
        ui->replaceText(withKey("verification_insurance_coverage"), c.amount);
        EXPECT_EQ(submit().isEnabled(), c.enabled);
    }
    EXPECT_EQ(ui->find(withKey("verification_insurance_coverage")).keyboardType(), KeyboardType::decimalPad);
}

TEST_F(VerificationViewTest, RecordingInsurance) {
    app.server->onData("GET", "/api/verification/providers", R"({})");
    auto ui = show();
    ui->replaceText(withKey("verification_insurance_partner"), "  Aviva Canada ");
    ui->replaceText(withKey("verification_insurance_policy"), " P-77\t");
    ui->replaceText(withKey("verification_insurance_coverage"), "5000");
    // The last argument limits the error to one answer. The second tap then gets the success set
    // up by the fixture.
    app.server->onError("POST", "/api/verification/insurance", 400, "bad_request", "Policy not found", 1);
    ui->tap(withKey("verification_insurance_add"));
    EXPECT_TRUE(ui->exists(withText("Policy not found")));
    EXPECT_FALSE(ui->exists(withKey("toast.insurance_added")));
    // A failure keeps the input exactly as typed, with its space and tab, so that the user can
    // correct it and try again. Trimming is done only for what is sent.
    EXPECT_EQ(ui->find(withKey("verification_insurance_policy")).value(), " P-77\t");

    ui->tap(withKey("verification_insurance_add"));
    // Partner and policy are sent trimmed, and the amount goes as a string made from the parsed
    // number: "5000" becomes "5000.0".
    EXPECT_EQ(app.server->last("POST", "/api/verification/insurance").body,
              R"({"coverage_amount":"5000.0","partner":"Aviva Canada","policy_number":"P-77"})");
    EXPECT_TRUE(ui->exists(withKey("toast.insurance_added")));
    EXPECT_FALSE(ui->exists(withText("Policy not found")));
    EXPECT_EQ(ui->find(withKey("verification_insurance_partner")).value(), "");
    // The user answer still has no verification, so the reload alone would give 0/4. The insurance
    // step is counted because the view itself remembers that the request succeeded.
    EXPECT_TRUE(ui->exists(withText("1/4")));
    // One load at the start and one reload after the success; the failed attempt added none.
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 2);
}

TEST_F(VerificationViewTest, InsurancePartnersFromTheServer) {
    auto ui = show();
    // With partners from the server the same key sits on a menu, so the test must also ask for the
    // kind of view to tell the two apart.
    EXPECT_FALSE(ui->exists(withKey("verification_insurance_partner") && ofKind(ViewKind::textField)));
    EXPECT_TRUE(ui->exists(withKey("verification_insurance_select")));
    ui->replaceText(withKey("verification_insurance_policy"), "P");
    ui->replaceText(withKey("verification_insurance_coverage"), "2500.5");
    // A partner without an id can't be sent, so with policy and amount already valid the button
    // still stays off.
    ui->chooseMenuItem(withKey("verification_insurance_partner"), "Nameless");
    EXPECT_FALSE(ui->find(withKey("verification_insurance_add")).isEnabled());
    ui->chooseMenuItem(withKey("verification_insurance_partner"), "Aviva");
    ASSERT_TRUE(ui->find(withKey("verification_insurance_add")).isEnabled());
    ui->tap(withKey("verification_insurance_add"));
    // The partner goes out as its id, i1, whereas a typed partner goes out as its text.
    EXPECT_EQ(app.server->last("POST", "/api/verification/insurance").body,
              R"({"coverage_amount":"2500.5","partner":"i1","policy_number":"P"})");
}

TEST_F(VerificationViewTest, AFailedFirstLoadAndAFailedLaterOne) {
    // Fails only once, so the retry below gets the fixture's normal answer.
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    EXPECT_EQ(ui->count(withText("Profile unavailable")), 1u);  // no error line without a record
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("0/4")));

    // Held record: a failed reload after an action changes nothing and says nothing.
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable");
    ui->tap(withKey("verification.request_button"));
    EXPECT_TRUE(ui->exists(withText("0/4")));
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
    EXPECT_TRUE(ui->find(withKey("verification.request_button")).isEnabled());
}

TEST_F(VerificationViewTest, ARecordWithoutVerificationIsHeldLikeAnyOther) {
    // The fixture's user has no verification object. If the view took that for "nothing loaded",
    // the failed action would replace the screen; instead 0/4 stays and the message appears beside
    // it.
    auto ui = show();
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable");
    app.server->onError("POST", "/api/verification/id", 409, "conflict", "Already requested");
    ui->tap(withKey("verification.request_button"));
    EXPECT_TRUE(ui->exists(withText("Already requested")));
    EXPECT_TRUE(ui->exists(withText("0/4")));
    // The message is drawn in the theme's error colour, which sets it apart from ordinary text.
    EXPECT_EQ(ui->find(withText("Already requested")).foregroundStyle(), ShapeStyle(tundoError()));
}
