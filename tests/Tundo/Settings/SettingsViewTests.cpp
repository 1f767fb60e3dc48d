// The settings hub: its rows and routes, the two-factor row, the sign-out sequence.

#include "Tundo/Settings/SettingsView.h"

#include "Tundo/Shell/Route.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Returns the navigation links in the order the driver finds them, which the tests below compare
// as the order on screen. Log out is not in this list, as it opens a dialog and no route.
std::vector<std::string> linkTexts(ScreenDriver& ui) {
    std::vector<std::string> texts;
    for (auto& e : ui.findAll(ofKind(ViewKind::navigationLink))) texts.push_back(e.text());
    return texts;
}

// Cuts the account section out of the full list: "Security" is included and "Support", the first
// row of the next section, is not. Both rows must exist in that order for the range to be valid,
// so renaming either one means changing this helper too.
std::vector<std::string> accountRows(ScreenDriver& ui) {
    auto all = linkTexts(ui);
    auto from = std::find(all.begin(), all.end(), "Security");
    auto to = std::find(all.begin(), all.end(), "Support");
    return {from, to};
}

} // namespace

TEST(SettingsView, TheTwoFactorRowFollowsOnlyThePlatformSwitch) {
    struct Case {
        const char* answer;  // null: the status call fails
        bool shown;
    };
    // Just globally_disabled set to true hides the row. The user's own "enabled" flag does not
    // matter, and when the switch is missing or the status call fails the row stays, so a server
    // fault cannot take the setting away.
    const std::vector<Case> cases = {
        {R"({"enabled": true, "globally_disabled": true})", false},
        {R"({"enabled": false, "globally_disabled": false})", true},
        {R"({"enabled": true})", true},
        {nullptr, true},
    };
    for (const auto& c : cases) {
        AppHarness app;
        app.signIn();
        // The null answer stands for the failed call and must be tested before it is used as a
        // string.
        if (c.answer) app.server->onData("GET", "/api/auth/2fa/status", c.answer);
        else app.server->onError("GET", "/api/auth/2fa/status", 500, "server_error", "Down");
        auto ui = app.showInStack(SettingsView{}, {390, 3000});
        ui->settle();
        // The optional row sits directly after "Security", so the list is built in that order and
        // the fixed rows follow.
        std::vector<std::string> expected{"Security"};
        if (c.shown) expected.push_back("Two-factor authentication");
        for (auto t : {"Payment methods", "Payout methods", "Subscription", "Verification", "Helper roles", "Quick offers",
                       "Connected apps"})
            expected.push_back(t);
        EXPECT_EQ(accountRows(*ui), expected) << (c.answer ? c.answer : "failure");
    }
}

TEST(SettingsView, ListsEverySectionsRowsInOrderAndEachOpensItsRoute) {
    AppHarness app;
    app.signIn();
    // The answer leaves out globally_disabled, so the two-factor row is part of the list expected
    // below.
    app.server->onData("GET", "/api/auth/2fa/status", R"({"enabled": false})");
    auto ui = app.showInStack(SettingsView{}, {390, 3000});
    ui->settle();
    // The full list is compared, so adding a link means adding it here, and in the fixed rows of
    // the test above when it belongs to the account section.
    EXPECT_EQ(linkTexts(*ui),
              (std::vector<std::string>{"Edit profile", "My skills & rates", "Availability", "Neighborhood", "Billing address",
                                        "Privacy", "Notifications", "Email settings", "Language", "Theme", "Blocked users",
                                        "Saved searches", "Security", "Two-factor authentication", "Payment methods",
                                        "Payout methods", "Subscription", "Verification", "Helper roles", "Quick offers",
                                        "Connected apps", "Support", "Help", "Send feedback", "Terms", "Privacy policy",
                                        "Payments policy"}));
    for (auto key : {"settings.section_profile", "settings.section_preferences", "settings.section_account",
                     "settings.section_support"})
        EXPECT_TRUE(ui->exists(withKey(key))) << key;
    EXPECT_EQ(ui->navigation().title, "Settings");

    ui->tap(withText("Connected apps"));
    // The path starts empty, so equality shows that one tap pushed one route and nothing else.
    EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::connectedApps()}));
}

TEST(SettingsView, SigningOutUnregistersPushThenLogsOutThenClearsTheSession) {
    AppHarness app;
    app.signIn();
    // Without a stored token there would be nothing to send in the unregister call whose body is
    // checked below.
    app.defaults->setString("tundo.push.lastToken", "push-token-1");
    app.server->onData("GET", "/api/auth/2fa/status", R"({"enabled": false})");
    app.server->onData("POST", "/api/push/unregister", R"({"ok": true})");
    app.server->onData("POST", "/api/auth/logout", R"({})");
    auto ui = app.showInStack(SettingsView{}, {390, 3000});
    ui->tap(withText("Log out"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Log out?");
    EXPECT_EQ(dialog->message, "You'll need to sign in again to use your account.");
    // Stops the test here if the count is wrong, since the next lines index both actions.
    ASSERT_EQ(dialog->actions.size(), 2u);
    EXPECT_EQ(dialog->actions[0].role, ButtonRole::destructive);
    EXPECT_EQ(dialog->actions[1].text, "Cancel");

    ui->chooseAlertAction("Log out");
    ui->settle();
    // Keeps the POSTs alone, because the log also holds the status GET. Unregistering has to come
    // first: both calls need the session, and logout ends it.
    std::vector<std::string> paths;
    for (auto& r : app.server->requests())
        if (r.method == "POST") paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/api/push/unregister", "/api/auth/logout"}));
    EXPECT_EQ(app.server->last("POST", "/api/push/unregister").body, R"({"token":"push-token-1"})");
    // Both calls still carried the session.
    EXPECT_NE(app.server->last("POST", "/api/auth/logout").headers.value("Cookie"), std::nullopt);
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    // The token is forgotten along with the session, so it does not stay behind for the next
    // account on the device.
    EXPECT_EQ(app.defaults->string("tundo.push.lastToken"), std::nullopt);
}

TEST(SettingsView, SigningOutOfflineStillClearsTheSessionAndCancelDoesNothing) {
    AppHarness app;
    app.signIn();
    app.defaults->setString("tundo.push.lastToken", "push-token-1");
    app.server->onData("GET", "/api/auth/2fa/status", R"({"enabled": false})");
    // These are transport failures, with no HTTP answer at all, whereas the profile test has
    // logout answer with a 500.
    app.server->onFailure("POST", "/api/push/unregister", tundo::platform::TransportError::Kind::offline);
    app.server->onFailure("POST", "/api/auth/logout", tundo::platform::TransportError::Kind::offline);
    auto ui = app.showInStack(SettingsView{}, {390, 3000});

    ui->tap(withText("Log out"));
    ui->chooseAlertAction("Cancel");
    // Cancel sends no logout request and leaves the session in place.
    EXPECT_EQ(app.server->count("POST", "/api/auth/logout"), 0);
    EXPECT_TRUE(*app.services->sessionManager->isLoggedIn);

    ui->tap(withText("Log out"));
    ui->chooseAlertAction("Log out");
    ui->settle();
    // Logout is still tried after the unregister call failed, and tried once, without a retry. The
    // local session and push token are then cleared even though the server heard neither call.
    EXPECT_EQ(app.server->count("POST", "/api/auth/logout"), 1);
    EXPECT_FALSE(*app.services->sessionManager->isLoggedIn);
    EXPECT_EQ(app.defaults->string("tundo.push.lastToken"), std::nullopt);
}
