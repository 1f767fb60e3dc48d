// The own profile screen: what the record shows, the resend of the e-mail
// check, and signing out from the top bar.

#include "Tundo/Settings/ProfileView.h"

#include "Tundo/Shell/Route.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/TestImages.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Scripts the own profile record and shows the screen once the load is done; the JSON is placed as
// the value of "user". Tests that need the loading or failed state set up the server themselves,
// because here the answer is always a success. Extra answers, such as a picture, must be scripted
// before this call, as it settles the screen.
std::unique_ptr<ScreenDriver> showProfile(AppHarness& app, const std::string& userJson) {
    app.signIn();
    app.server->onData("GET", "/api/users/me", R"({"user": )" + userJson + "}");
    auto ui = app.showInStack(ProfileView{}, {390, 3000});
    ui->settle();
    return ui;
}

// Goes through the app's own decoder, so the initials are checked on a record with the same
// missing fields a server answer would leave.
UserDocument user(const std::string& json) { return TundoCoders::decode<UserDocument>(json); }

} // namespace

TEST(ProfileView, Initials) {
    // The double space yields no empty word, just the first two words count, and case is kept:
    // "ada", "king" and "lovelace" give "ak".
    EXPECT_EQ(ProfileView::initials(user(R"({"display_name": "ada  king lovelace"})")), "ak");
    EXPECT_EQ(ProfileView::initials(user(R"({"username": "mia"})")), "m");
    EXPECT_EQ(ProfileView::initials(user(R"({})")), "?");
    // A name of spaces counts as present, so the result is empty and not the "?" used when both
    // names are missing.
    EXPECT_EQ(ProfileView::initials(user(R"({"display_name": "   "})")), "");
    // Both initials take more than one byte in UTF-8, so cutting by byte would break them.
    EXPECT_EQ(ProfileView::initials(user(R"({"display_name": "Élodie Ōta"})")), "ÉŌ");
}

TEST(ProfileView, StartsLoadingThenShowsTheHeaderAndOnlyTheCardsWithData) {
    AppHarness app;
    app.signIn();
    // Held so that the spinner can be counted before any card exists.
    app.server->hold("GET", "/api/users/me");
    app.server->onData("GET", "/api/users/me",
                       R"({"user": {"display_name": "Mia Chen", "username": "mia", "city": "Halifax", "region": "",
                                    "neighborhood_name": "North End", "trust": {"vouch_count": 4}, "jobs_completed": 7,
                                    "custom_skills": ["Gardening"], "rate_hourly": 40, "rate_minimum": 90,
                                    "rate_negotiable": true, "experience_years": 0, "bio": "", "certifications": ""}})");
    auto ui = app.showInStack(ProfileView{}, {390, 3000});
    ui->settle();
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    app.server->release("GET", "/api/users/me");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    EXPECT_TRUE(ui->exists(withText("@mia")));
    // The region is empty, so the city stands alone with no separator after it.
    EXPECT_TRUE(ui->exists(withText("Halifax")));
    EXPECT_TRUE(ui->exists(withText("North End")));
    EXPECT_TRUE(ui->exists(withText("MC")));
    EXPECT_TRUE(ui->exists(withText("4")));
    EXPECT_TRUE(ui->exists(withText("7")));
    EXPECT_TRUE(ui->exists(withText("Gardening")));
    EXPECT_TRUE(ui->exists(withText("$40 CAD/hr")));
    // The minimum charge is turned into hours at the hourly rate: 90 / 40 = 2.25, shown as 2.5h.
    // The currency falls back to CAD because the record names none.
    EXPECT_TRUE(ui->exists(withText("2.5h min ($90 CAD)")));
    EXPECT_TRUE(ui->exists(withText("Negotiable")));
    // Zero years is data and gets its row, whereas the empty bio and certifications strings hide
    // their whole sections.
    EXPECT_TRUE(ui->exists(withText("0 years")));
    EXPECT_FALSE(ui->exists(withKey("profile.section_about")));
    EXPECT_FALSE(ui->exists(withKey("profile.section_certifications")));
    // Without a photo_url the initials are drawn and no picture is fetched.
    EXPECT_TRUE(pictureRequests(*app.server).empty());
}

TEST(ProfileView, RecordsWithoutNamesOrRatesShowTheirFallbacks) {
    // One record with the texts it must show and the view keys that must not appear.
    struct Case {
        std::string json;
        std::vector<std::string> shown;
        std::vector<std::string> absentKeys;
    };
    // The empty record shows a dash for the name, "?" for the initials and a zero count. An hourly
    // rate of 0 cannot be divided by, so the minimum stays an amount: "Min €50 EUR". The last
    // record mixes a nested hourly rate with a flat rate_minimum, and 80 / 40 gives "2.0h min".
    const std::vector<Case> cases = {
        {R"({})", {"—", "?", "0"}, {"profile.section_skills", "profile.section_rates", "profile.section_experience"}},
        {R"({"rates": {"hourly": 0, "minimum": 50}, "preferred_currency": "EUR"})", {"€0 EUR/hr", "Min €50 EUR"}, {}},
        {R"({"rates": {"hourly": 40}, "rate_minimum": 80, "bio": "Hi", "certifications": "Red Seal", "experience_years": 1})",
         {"$40 CAD/hr", "2.0h min ($80 CAD)", "Hi", "Red Seal", "1 year"},
         {"profile.rate_negotiable"}},
    };
    // A new harness for each record keeps answers and screens from carrying over; the JSON in the
    // failure text tells which record broke.
    for (const auto& c : cases) {
        AppHarness app;
        auto ui = showProfile(app, c.json);
        for (const auto& text : c.shown) EXPECT_TRUE(ui->exists(withText(text))) << c.json << " " << text;
        for (const auto& key : c.absentKeys) EXPECT_FALSE(ui->exists(withKey(key))) << c.json << " " << key;
        // None of these records has a username, so a lone "@" must not be drawn either.
        EXPECT_FALSE(ui->exists(containingText("@"))) << c.json;
    }
}

TEST(ProfileView, APhotoThatIsNotAURLKeepsTheInitials) {
    AppHarness app;
    // The text does not parse as a URL, so it is dropped before any request and the initials stay.
    auto ui = showProfile(app, R"({"display_name": "Mia Chen", "photo_url": "not a url"})");
    EXPECT_TRUE(pictureRequests(*app.server).empty());
    EXPECT_TRUE(ui->exists(withText("MC")));
    // A second harness has its own request log, so the picture list below holds this screen's
    // requests alone.
    AppHarness other;
    other.server->on("GET", "https://cdn.tundo.test/a.png", 200, pngImage(200, 200));
    auto ui2 = showProfile(other, R"({"display_name": "Mia Chen", "photo_url": "https://cdn.tundo.test/a.png"})");
    EXPECT_EQ(pictureRequests(*other.server), (std::vector<std::string>{"https://cdn.tundo.test/a.png"}));
    EXPECT_FALSE(ui2->exists(withText("MC")));  // the picture in place of the initials
}

TEST(ProfileView, VerificationRowsAndTheResendOfTheEmailCheck) {
    AppHarness app;
    // The record says nothing about the ID check, and a missing flag reads as not confirmed.
    auto ui = showProfile(app, R"({"contact": {"email_verified": false, "phone_verified": true}})");
    EXPECT_TRUE(ui->exists(withLabel("Email verified not confirmed")));
    EXPECT_TRUE(ui->exists(withLabel("Phone verified confirmed")));
    EXPECT_TRUE(ui->exists(withLabel("ID verified not confirmed")));

    app.server->onError("POST", "/api/auth/resend-verification", 429, "rate_limited", "Try again later", 1);
    ui->tap(withText("Resend verification email"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Try again later")));

    app.server->onData("POST", "/api/auth/resend-verification", R"({"queued": true})");
    // The held answer freezes the resend in flight. The checks after the tap run without a settle,
    // so the old error must clear and the button must lock at once, which stops a second tap from
    // sending again.
    app.server->hold("POST", "/api/auth/resend-verification");
    ui->tap(withText("Resend verification email"));
    EXPECT_FALSE(ui->exists(withText("Try again later")));
    EXPECT_FALSE(ui->find(withText("Resend verification email")).isEnabled());
    app.server->release("POST", "/api/auth/resend-verification");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Verification email sent. Check your inbox.")));
    // The button comes back after a success, so the mail can be requested again while the address
    // is unconfirmed. Once it is verified the button is gone altogether.
    EXPECT_TRUE(ui->find(withText("Resend verification email")).isEnabled());

    AppHarness verified;
    auto ui2 = showProfile(verified, R"({"contact": {"email_verified": true}})");
    EXPECT_FALSE(ui2->exists(withText("Resend verification email")));
    EXPECT_TRUE(ui2->exists(withLabel("Email verified confirmed")));
}

TEST(ProfileView, AFailedFirstLoadOffersRetryAndALaterFailureKeepsTheCards) {
    AppHarness app;
    app.signIn();
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Server unavailable", 1);
    auto ui = app.showInStack(ProfileView{}, {390, 3000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Server unavailable")));
    // Serves the Retry; the error scripted further down is for the refresh.
    app.server->onData("GET", "/api/users/me", R"({"user": {"display_name": "Mia Chen"}})", 1);
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    EXPECT_FALSE(ui->exists(withText("Server unavailable")));

    app.server->onError("GET", "/api/users/me", 500, "server_error", "Server unavailable");
    // No settle follows, so the checks count on the pull itself to see the refresh through. A
    // failed reload adds the error line next to the cards already shown, unlike a failed first
    // load, which has no cards to keep.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Mia Chen")));
    EXPECT_TRUE(ui->exists(withText("Server unavailable")));
}

TEST(ProfileView, QuickActionsOpenTheirRoutes) {
    AppHarness app;
    auto ui = showProfile(app, R"({"display_name": "Mia"})");
    std::vector<std::string> texts;
    for (auto& e : ui->findAll(ofKind(ViewKind::navigationLink))) texts.push_back(e.text());
    // Compares the whole list, so a new, missing or moved action fails here.
    EXPECT_EQ(texts, (std::vector<std::string>{"Edit profile", "My skills & rates", "Availability", "Wallet & earnings",
                                               "Reviews", "Vouches", "Saved helpers"}));
    ui->tap(withText("Wallet & earnings"));
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::wallet()}));
}

TEST(ProfileView, SigningOutEmptiesThePathClosesTheDrawersAndClearsTheSession) {
    AppHarness app;
    auto ui = showProfile(app, R"({"display_name": "Mia"})");
    // The stored token gives sign-out something to unregister. With the logout call answering 500,
    // the test also shows that a server error does not keep the user signed in.
    app.defaults->setString("tundo.push.lastToken", "tok");
    app.server->onData("POST", "/api/push/unregister", "{}");
    app.server->onError("POST", "/api/auth/logout", 500, "server_error", "Down");
    app.drawerController->toggleLeft();
    // Counts the times the path is published empty, so emptying it twice during one sign-out fails
    // the check at the end.
    int pathAssignments = 0;
    auto watch = app.navigationPath->path.subscribe([&](const std::vector<Route>& p) {
        if (p.empty()) ++pathAssignments;
    });

    ui->tap(withLabel("Log out"));
    // Cancel must leave the session as it was, and the button must be able to open the dialog
    // again.
    ui->chooseAlertAction("Cancel");
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);

    ui->tap(withLabel("Log out"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Log out?");
    EXPECT_EQ(dialog->message, "");
    // Stops sign-out halfway, at its second call, so the top-bar button can be seen disabled while
    // the work runs.
    app.server->hold("POST", "/api/auth/logout");
    ui->chooseAlertAction("Log out");
    ui->settle();
    EXPECT_FALSE(ui->find(withLabel("Log out")).isEnabled());
    app.server->release("POST", "/api/auth/logout");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/push/unregister"), 1);
    // The path is emptied exactly once, the open drawer closes and the session ends, though logout
    // failed.
    EXPECT_EQ(pathAssignments, 1);
    EXPECT_FALSE(app.drawerController->anyOpen());
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
}
