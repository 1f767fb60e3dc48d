// The registration form: its checks in order, the request it sends, the
// session afterwards, the window's draft, and the home-area lookup by postal
// code and by the device's position.

#include "Tundo/Auth/RegisterView.h"

#include "Tundo/Components/BrandComponents.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ScriptedLocationDevice.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

constexpr const char* kRegister = "/api/auth/register";
constexpr const char* kResolve = "/api/location/resolve";

// The order of the members matters: the scripted device and the app are ready before show() builds
// the screen, and the screen is destroyed before either of them.
class RegisterViewTest : public ::testing::Test {
protected:
    ScriptedLocationDevice device;
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui = show();

    // The window is 3000 high so that the whole form fits without scrolling. Called again after
    // ui.reset(), it opens a second screen in the same app, which is how the draft test works.
    std::unique_ptr<ScreenDriver> show() { return app.show(NavigationStack(RegisterView()), {390, 3000}); }

    // Adds to what the field already holds; use replaceText to start over.
    void type(const char* key, const std::string& text) { ui->typeText(withKey(key), text); }
    // Fills the seven required fields. The stray spaces and the newline are there for the trimming
    // checks. As type() appends, call this on empty fields only.
    void fillRequired() {
        type("profile.edit.first_name", " Mia ");
        type("profile.edit.last_name", "Chen");
        type("auth.email", "  mia@example.com ");
        type("auth.password", "abc");
        type("auth.username", "mia\n");
        type("profile.edit.city", "Toronto");
        type("profile.edit.region", "ON");
    }
    void createAccount() { ui->tap(withText("Create account")); }
    // Matches the accessibility label, so it finds the error line as a screen reader would read
    // it.
    bool showsError(const std::string& message) { return ui->exists(withLabel(message)); }
    // Reads the body of the latest registration, so at least one must have been sent.
    std::string sent() { return *app.server->last("POST", kRegister).body; }
};

} // namespace

TEST_F(RegisterViewTest, ChecksRunInOrderAndStopAtTheFirstFailure) {
    EXPECT_EQ(ui->navigation().titleKey, "register.title");
    createAccount();
    const std::string required = "First name, last name, email, password, username, city, and region are required";
    EXPECT_TRUE(showsError(required));

    fillRequired();
    // Filled fields move the check on to the next rule: "mia@example" has no dot after the @ and
    // is refused.
    ui->replaceText(withKey("auth.email"), "mia@example");
    // The hint follows the typing; the check itself waits for the button.
    EXPECT_TRUE(ui->exists(withKey("auth.email_invalid")));
    // The old error stays during editing and changes only with the next tap, unlike on the login
    // form, where the first edit removes it.
    EXPECT_TRUE(showsError(required));
    createAccount();
    EXPECT_TRUE(showsError("Please enter a valid email address"));

    ui->replaceText(withKey("auth.email"), "mia@example.com");
    EXPECT_FALSE(ui->exists(withKey("auth.email_invalid")));
    ui->toggle(withKey("register.offer_help"));
    // Empty, zero, negative and non-numeric rates all fail alike once the help switch is on.
    for (const char* rate : {"", "0", "-5", "abc"}) {
        SCOPED_TRACE(rate);
        ui->replaceText(withKey("register.hourly_rate_fmt"), rate);
        createAccount();
        EXPECT_TRUE(showsError("Helpers must set an hourly rate"));
    }
    EXPECT_EQ(app.server->count("POST", kRegister), 0);
    // The rate error came up four times in a row but is announced once, because its text did not
    // change between the taps.
    EXPECT_EQ(ui->announcements(), (std::vector<std::string>{required, "Please enter a valid email address",
                                                             "Helpers must set an hourly rate"}));
}

// On a phone-sized window the form scrolls below the wordmark, which keeps
// its band (the rows are cut at the form's top edge), and ends with
// "Create account" clear of the window's edge.
TEST_F(RegisterViewTest, TheFormScrollsBelowTheWordmarkAndEndsClearOfTheEdge) {
    // Replaces the fixture's tall screen, on which nothing would need to scroll.
    ui = app.show(NavigationStack(RegisterView()), {390, 844});
    const Rect form = ui->find(ofKind(ViewKind::form)).contentFrame();
    const Rect wordmark = ui->find(withText(kBrandWordmarkText)).frame();
    // At least 10 points stay free between the wordmark and the form, and the form reaches down to
    // the window's edge at 844.
    EXPECT_GE(form.y, wordmark.maxY() + 10);
    EXPECT_EQ(form.maxY(), 844);
    EXPECT_GE(ui->find(withText("Name")).frame().y, form.y);
    ui->scrollToEnd(ofKind(ViewKind::form));
    EXPECT_LT(ui->find(withKey("auth.username")).frame().y, form.y) << "scrolled off at the form's top edge";
    // Scrolled to the end, the button keeps at least 20 points of space below it.
    EXPECT_LE(ui->find(withText("Create account")).frame().maxY(), form.maxY() - 20);
}

TEST_F(RegisterViewTest, SendsTrimmedTextsAndLeavesOutWhatIsEmpty) {
    app.server->onDataSettingSession("POST", kRegister, R"({"user_id": "u1"})", "s1");
    fillRequired();
    createAccount();
    // Compares the whole body, so key order counts as well. " Mia " is sent as "Mia" and "mia\n"
    // as "mia"; the currency defaults to CAD; country, referral code, rate and home area are
    // absent because nothing was given for them.
    EXPECT_EQ(sent(), R"({"email":"mia@example.com","password":"abc","username":"mia","first_name":"Mia",)"
                      R"("last_name":"Chen","city":"Toronto","region":"ON","preferred_currency":"CAD","is_helper":false})");
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);
    EXPECT_FALSE(ui->exists(withSystemImage("exclamationmark.triangle.fill")));
    // The account exists: its details are not left for the next person.
    EXPECT_EQ(ui->find(withKey("profile.edit.first_name")).value(), "");
}

TEST_F(RegisterViewTest, OptionalTextsGoAsTypedAndAHelperSendsTheRate) {
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    fillRequired();
    // Two spaces are not empty, so they are sent as they stand. Optional texts skip the trimming
    // that the required ones get.
    type("register.country_optional", "  ");
    type("register.referral_code", " FRIEND1");
    ui->pick(withKey("profile.edit.preferred_currency"), RegisterView::currencyChoiceLabel("EUR"));
    ui->toggle(withKey("register.offer_help"));
    // A decimal comma is accepted, and the rate goes out as a number: "32,50" becomes 32.5.
    type("register.hourly_rate_fmt", "32,50");
    createAccount();
    EXPECT_EQ(sent(), R"({"email":"mia@example.com","password":"abc","username":"mia","first_name":"Mia",)"
                      R"("last_name":"Chen","city":"Toronto","region":"ON","preferred_currency":"EUR","country":"  ",)"
                      R"("referral_code":" FRIEND1","is_helper":true,"hourly_rate":32.5})");
}

TEST_F(RegisterViewTest, ANonHelpersRateIsNeitherCheckedNorSent) {
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    fillRequired();
    // The rate field exists only while the switch is on, so it is turned on to type an invalid
    // rate and off again to hide it.
    ui->toggle(withKey("register.offer_help"));
    type("register.hourly_rate_fmt", "abc");
    ui->toggle(withKey("register.offer_help"));
    EXPECT_FALSE(ui->exists(withKey("register.hourly_rate_fmt")));
    // Switching back on shows the rate typed before.
    ui->toggle(withKey("register.offer_help"));
    EXPECT_EQ(ui->find(withKey("register.hourly_rate_fmt")).value(), "abc");
    // Ends with the switch off. Left on, the rate "abc" would stop the form at its check and
    // nothing would be sent.
    ui->toggle(withKey("register.offer_help"));
    createAccount();
    // Looks for the key anywhere in the body, so a rate sent with an empty or null value would
    // fail this too.
    EXPECT_EQ(sent().find("hourly_rate"), std::string::npos);
    EXPECT_NE(sent().find(R"("is_helper":false)"), std::string::npos);
}

TEST_F(RegisterViewTest, AnAnswerWithoutASessionOrARefusalKeepsTheFormFilled) {
    app.server->onData("POST", kRegister, R"({"user_id": "u1"})", 1);
    fillRequired();
    createAccount();
    // The server accepted the registration but no session came with the answer, so the form
    // explains that instead of treating the user as signed in.
    EXPECT_TRUE(showsError("We couldn't start a session. If you already have an account with this email, please sign in "
                           "or reset your password."));
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);

    app.server->onError("POST", kRegister, 409, "username_taken", "That username is taken");
    createAccount();
    EXPECT_TRUE(showsError("That username is taken"));
    // Neither outcome clears the form, not even the password; only a registration that ends with a
    // session does.
    EXPECT_EQ(ui->find(withKey("auth.password")).value(), "abc");
}

TEST_F(RegisterViewTest, OneRequestAtATime) {
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    app.server->hold("POST", kRegister);
    fillRequired();
    createAccount();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // The progress view stands where the button was. Tapping it must not send a second request
    // while the first is held.
    ui->tap(ofKind(ViewKind::progress));
    EXPECT_EQ(app.server->count("POST", kRegister), 1);
    app.server->release("POST", kRegister);
    ui->settle();
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);
}

TEST_F(RegisterViewTest, TheDraftComesBackWithoutThePasswordOrTheLookup) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n1", "neighborhood_name": "Leslieville"})");
    fillRequired();
    type("register.postal_code", "M4M");
    ui->advance(600ms);
    // Makes sure there was a lookup result to lose; without it the checks after reopening would
    // prove nothing.
    ASSERT_TRUE(ui->exists(withText("Neighborhood: Leslieville")));
    ui->toggle(withKey("register.offer_help"));
    type("register.hourly_rate_fmt", "30");
    // The first screen is destroyed before the next is built, so whatever the new one shows can
    // only have come from the draft.
    ui.reset();

    ui = show();
    // The draft keeps texts as typed, spaces included; trimming waits for the request.
    EXPECT_EQ(ui->find(withKey("profile.edit.first_name")).value(), " Mia ");
    EXPECT_EQ(ui->find(withKey("auth.email")).value(), "  mia@example.com ");
    EXPECT_EQ(ui->find(withKey("register.postal_code")).value(), "M4M");
    EXPECT_EQ(ui->find(withKey("register.hourly_rate_fmt")).value(), "30");
    EXPECT_EQ(ui->find(withKey("auth.password")).value(), "");
    EXPECT_FALSE(ui->exists(withKey("register.resolved_neighborhood")));
    // A restored postal code is not looked up until it is edited.
    ui->advance(1s);
    // The one lookup is the first screen's. Restoring "M4M" does not count as an edit.
    EXPECT_EQ(app.server->count("POST", kResolve), 1);
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    // The password is not in the draft, so it has to be typed again or the required check would
    // stop the form.
    type("auth.password", "pw");
    createAccount();
    // The postal code came back but the id found for it did not, so the registration goes out
    // without a home area.
    EXPECT_EQ(sent().find("home_neighborhood_id"), std::string::npos);
}

TEST_F(RegisterViewTest, TheRatePlaceholderFollowsTheCurrency) {
    ui->toggle(withKey("register.offer_help"));
    // The form starts with CAD, which is shown with a plain dollar sign.
    EXPECT_EQ(ui->find(withKey("register.hourly_rate_fmt")).label(), "Hourly rate ($/hr)");
    ui->pick(withKey("profile.edit.preferred_currency"), RegisterView::currencyChoiceLabel("EUR"));
    EXPECT_EQ(ui->find(withKey("register.hourly_rate_fmt")).label(), "Hourly rate (€/hr)");
    // rfind with position 0 tests only the start of the label: the currency code, then a dash.
    // What follows is left open.
    EXPECT_EQ(RegisterView::currencyChoiceLabel("SEK").rfind("SEK \u2014 ", 0), 0u);
}

TEST_F(RegisterViewTest, QuickTypingGivesOneLookupForTheFinalTextUpperCased) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n1", "neighborhood": {"name": "Leslieville"}})");
    // Each key comes 100 ms after the one before and restarts the wait, so no lookup goes out
    // during the typing.
    for (const char* key : {" ", "m", "4", "m", " 1"}) {
        ui->typeText(withKey("register.postal_code"), key);
        ui->advance(100ms);
    }
    EXPECT_EQ(app.server->count("POST", kResolve), 0);
    // The loop already let 100 ms pass after the last key. With 499 ms more that makes 599, and
    // the lookup starts at exactly 600 ms.
    ui->advance(499ms);
    EXPECT_EQ(app.server->count("POST", kResolve), 0);
    ui->advance(1ms);
    ASSERT_EQ(app.server->count("POST", kResolve), 1);
    // The typed text is " m4m 1": the outer space goes, the inner one stays, and the letters are
    // upper-cased.
    EXPECT_EQ(app.server->last("POST", kResolve).body, R"({"postal_code":"M4M 1"})");
    EXPECT_TRUE(ui->exists(withText("Neighborhood: Leslieville")));

    type("register.country_optional", "CA ");
    ui->typeText(withKey("register.postal_code"), "B");
    ui->advance(600ms);
    // The country is added once it is non-empty, and it goes as typed with its trailing space,
    // unlike the postal code.
    EXPECT_EQ(app.server->last("POST", kResolve).body, R"({"postal_code":"M4M 1B","country":"CA "})");
}

TEST_F(RegisterViewTest, FewerThanThreeCharactersClearTheResultAtOnce) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n1", "neighborhood_name": "Leslieville"})");
    type("register.postal_code", "M4M");
    ui->advance(600ms);
    ASSERT_TRUE(ui->exists(withText("Neighborhood: Leslieville")));
    // "M4M" becomes "M4", which is below three characters. The result goes at once, without the
    // 600 ms wait.
    ui->deleteBackward(withKey("register.postal_code"));
    EXPECT_FALSE(ui->exists(withKey("register.resolved_neighborhood")));
    // Well past the 600 ms wait, so a lookup still scheduled for the short text would have shown
    // up in the count.
    ui->advance(1s);
    EXPECT_EQ(app.server->count("POST", kResolve), 1);
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    fillRequired();
    createAccount();
    // The id is dropped together with the visible line, so no area the user can no longer see is
    // sent.
    EXPECT_EQ(sent().find("home_neighborhood_id"), std::string::npos);
}

TEST_F(RegisterViewTest, TheAnswerNamesTheNeighbourhoodAndFillsOnlyABlankCityAndRegion) {
    struct Case {
        const char* name;
        const char* answer;
        const char* typedCity;
        // The name expected after "Neighborhood: "; nullopt means the line is not shown at all.
        std::optional<std::string> line;
        std::string city, region;
    };
    // The record's name wins over neighborhood_name, even when empty: then the line is hidden and
    // "X" is not used. The city serves as the name when neither is given. City and region are
    // filled separately, so "Hamilton" stays while the blank region becomes "ON", and a city of
    // two spaces counts as blank.
    const Case cases[] = {
        {"neighbourhood record first", R"({"neighborhood": {"name": "Riverside"}, "neighborhood_name": "X", "city": "Toronto", "region": "ON"})",
         "", "Riverside", "Toronto", "ON"},
        {"an empty record name hides the line", R"({"neighborhood": {"name": ""}, "neighborhood_name": "X", "city": "Toronto"})",
         "  ", std::nullopt, "Toronto", ""},
        {"the city as the name", R"({"city": "Toronto", "region": "ON"})", "Hamilton", "Toronto", "Hamilton", "ON"},
        {"nothing to name", R"({"neighborhood_id": "n9"})", "", std::nullopt, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each row, so that no draft or earlier result fills the fields.
        AppHarness fresh;
        fresh.server->onData("POST", kResolve, c.answer);
        auto screen = fresh.show(NavigationStack(RegisterView()), {390, 3000});
        screen->typeText(withKey("profile.edit.city"), c.typedCity);
        screen->typeText(withKey("register.postal_code"), "M4M");
        screen->advance(600ms);
        EXPECT_EQ(screen->exists(withKey("register.resolved_neighborhood")), c.line.has_value());
        if (c.line) EXPECT_EQ(screen->find(withKey("register.resolved_neighborhood")).text(), "Neighborhood: " + *c.line);
        // An empty expected city stands for "unchanged", so the field is compared with what was
        // typed.
        EXPECT_EQ(screen->find(withKey("profile.edit.city")).value(), c.city.empty() ? std::string(c.typedCity) : c.city);
        EXPECT_EQ(screen->find(withKey("profile.edit.region")).value(), c.region);
    }
}

TEST_F(RegisterViewTest, AFailedOrOvertakenLookupClearsTheResultSilently) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n1", "neighborhood_name": "Leslieville"})", 1);
    type("register.postal_code", "M4M");
    ui->advance(600ms);
    ASSERT_TRUE(ui->exists(withText("Neighborhood: Leslieville")));

    app.server->hold("POST", kResolve);
    ui->typeText(withKey("register.postal_code"), "1");
    ui->advance(600ms);
    // Confirms that the lookup for "M4M1" is really in flight. Otherwise the next edit would only
    // restart the wait and cancel no request.
    ASSERT_EQ(app.server->heldCount(), 1);
    // A newer edit cancels the request in flight.
    ui->typeText(withKey("register.postal_code"), "A");
    EXPECT_FALSE(ui->exists(withKey("register.resolved_neighborhood")));
    // Lets go of the overtaken request before the failing answer is scripted for the newer text,
    // "M4M1A".
    app.server->release("POST", kResolve);
    app.server->onError("POST", kResolve, 404, "not_found", "Unknown postal code");
    ui->advance(600ms);
    EXPECT_FALSE(ui->exists(withKey("register.resolved_neighborhood")));
    // A failed lookup only leaves the line out. The server's message is not shown, since the home
    // area is no required field.
    EXPECT_FALSE(ui->exists(withText("Unknown postal code")));
}

TEST_F(RegisterViewTest, MyLocationSendsOnlyThePosition) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n2", "neighborhood_name": "Annex"})");
    type("register.country_optional", "CA");
    // Holds back the position so that the state in between, with the button disabled, can be seen.
    device.hold = true;
    ui->tap(withKey("register.use_my_location"));
    EXPECT_TRUE(ui->exists(withKey("register.locating")));
    EXPECT_FALSE(ui->find(withKey("register.locating")).isEnabled());
    // Tapping the disabled button must not ask the device a second time.
    ui->tap(withKey("register.locating"));
    EXPECT_EQ(device.requests, 1);
    // Each held entry is a callback that delivers its position; settle() then lets the screen run
    // the lookup that follows.
    for (auto& deliver : device.held) deliver();
    ui->settle();
    // The country typed above is left out: a lookup by position sends the coordinates and nothing
    // else.
    EXPECT_EQ(app.server->last("POST", kResolve).body, R"({"lat":43.65,"lng":-79.38})");
    EXPECT_TRUE(ui->exists(withText("Neighborhood: Annex")));
    EXPECT_TRUE(ui->find(withKey("register.use_my_location")).isEnabled());

    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    fillRequired();
    createAccount();
    // An id found by position goes with the registration just as one found by postal code does.
    EXPECT_NE(sent().find(R"("home_neighborhood_id":"n2")"), std::string::npos);
}

TEST_F(RegisterViewTest, APositionThatFailsIsTheFormsErrorAndKeepsTheResolvedId) {
    app.server->onData("POST", kResolve, R"({"neighborhood_id": "n1", "neighborhood_name": "Leslieville"})");
    type("register.postal_code", "M4M");
    ui->advance(600ms);
    // Runs through the shared list of device failures on one screen. That works because each
    // failure enables the button again, as the last check in the loop confirms.
    for (const auto& c : ScriptedLocationDevice::failures()) {
        SCOPED_TRACE(c.name);
        device.script(c);
        ui->tap(withKey("register.use_my_location"));
        EXPECT_TRUE(showsError(c.message));
        EXPECT_FALSE(ui->exists(withKey("register.resolved_neighborhood")));
        EXPECT_TRUE(ui->find(withKey("register.use_my_location")).isEnabled());
    }
    // The first announcement belongs to the first entry in failures(), so this line depends on the
    // order of that list.
    EXPECT_EQ(ui->announcements().front(), "Location permission denied.");
    // The id found before still goes with the registration.
    app.server->onDataSettingSession("POST", kRegister, R"({})", "s1");
    fillRequired();
    createAccount();
    // Only the visible line was cleared. Compare a postal code that gets too short, which drops
    // the id as well.
    EXPECT_NE(sent().find(R"("home_neighborhood_id":"n1")"), std::string::npos);
}

TEST_F(RegisterViewTest, PermissionAskedForTheFirstTimeThenThePositionIsLookedUp) {
    app.server->onData("POST", kResolve, R"({"city": "Toronto"})");
    // The device has not been asked yet, and the scripted reply grants access, so the request has
    // to carry on by itself after the question.
    device.status = LocationAuthorizationStatus::notDetermined;
    device.answerToAsking = LocationAuthorizationStatus::authorizedWhenInUse;
    ui->tap(withKey("register.use_my_location"));
    // One tap is enough: permission, position and lookup follow from it, with one request to the
    // device and one to the server.
    EXPECT_EQ(device.requests, 1);
    EXPECT_EQ(app.server->count("POST", kResolve), 1);
    EXPECT_EQ(ui->find(withKey("profile.edit.city")).value(), "Toronto");
}
