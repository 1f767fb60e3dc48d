// The change-password, recovery e-mail and connected-apps screens.

#include "Tundo/Security/ChangePasswordView.h"
#include "Tundo/Security/ChangeRecoveryEmailView.h"
#include "Tundo/Security/ConnectedAppsView.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

// The screen pushed above a root, so that dismissing it pops it.
template <class Screen>
std::unique_ptr<ScreenDriver> showPushed(AppHarness& app, Route route) {
    // Signing in and pushing the route both come before the screen is shown, so the stack opens
    // with Screen already above the root. The path then holds one entry, and a test sees the
    // screen close when that entry is gone. The destination builds a Screen for whatever route it
    // is given, so the route passed in does not choose what is drawn.
    app.signIn();
    app.navigationPath->push(route);
    auto ui = app.showInStack(
        Text("Root").navigationDestination<Route>([](const Route&) { return View(Screen{}); }), {390, 3000});
    ui->settle();
    return ui;
}

} // namespace

// The rule is called directly, without a screen. Its first argument stays false for the table and
// is true once at the end.
TEST(ChangePasswordView, TheButtonNeedsEightCharactersWithBothCasesAndADigit) {
    struct Case {
        std::string current, fresh, confirm;
        bool enabled;
    };
    // "Abcdef1" has the cases and the digit but only seven characters. É counts as an upper-case
    // letter and the Arabic-Indic ١٢ as digits, so the rule is not limited to ASCII. A current
    // password of three spaces is enough while an empty one is not, and a trailing space in the
    // confirmation breaks the match because nothing is trimmed.
    const std::vector<Case> cases = {
        {"old", "Abcdef1", "Abcdef1", false},
        {"old", "Abcdef12", "Abcdef12", true},
        {"old", "abcdef12", "abcdef12", false},
        {"old", "Abcdefgh", "Abcdefgh", false},
        {"old", "ABCDEF12", "ABCDEF12", false},
        {"old", "Ébcdef12", "Ébcdef12", true},
        {"old", "Abcdef١٢", "Abcdef١٢", true},
        {"   ", "Abcdef12", "Abcdef12", true},
        {"", "Abcdef12", "Abcdef12", false},
        {"old", "Abcdef12", "Abcdef12 ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangePasswordView::canSubmit(false, c.current, c.fresh, c.confirm), c.enabled) << c.fresh << "|" << c.confirm;
    // These passwords pass in the table above with false, so the refusal here comes from the first
    // argument alone.
    EXPECT_FALSE(ChangePasswordView::canSubmit(true, "old", "Abcdef12", "Abcdef12"));
}

TEST(ChangePasswordView, ASuccessShowsForAMomentThenCloses) {
    AppHarness app;
    auto ui = showPushed<ChangePasswordView>(app, Route::changePassword());
    // The new password is still empty, so a single letter in the confirmation is already a
    // mismatch. An emptied confirmation shows no mismatch.
    ui->typeText(withKey("password.confirm_new_password"), "x");
    EXPECT_TRUE(ui->exists(withKey("password.mismatch")));
    ui->clearText(withKey("password.confirm_new_password"));
    EXPECT_FALSE(ui->exists(withKey("password.mismatch")));

    // One value goes into all three fields. It has nine characters, both cases and a digit, so the
    // button is enabled and the refusal has to come from the server.
    ui->typeText(withKey("password.current_password"), "Old-pass1");
    ui->typeText(withKey("password.new_password"), "Old-pass1");
    ui->typeText(withKey("password.confirm_new_password"), "Old-pass1");
    app.server->onError("POST", "/api/users/me/change-password", 400, "same_password", "Choose a new password", 1);
    ui->tap(withKey("password.update_password"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Choose a new password")));
    EXPECT_EQ(ui->announcements().back(), "Choose a new password");

    // The fields are not typed again: the second tap sends what the refused attempt left in them.
    app.server->onData("POST", "/api/users/me/change-password", "{}");
    ui->tap(withKey("password.update_password"));
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Choose a new password")));
    EXPECT_TRUE(ui->exists(withText("Password updated.")));
    // The button keeps its busy label after the success, until the screen closes.
    EXPECT_TRUE(ui->exists(withKey("password.updating")));
    // The confirmation is compared on the screen and is not part of the request.
    EXPECT_EQ(app.server->last("POST", "/api/users/me/change-password").body,
              R"({"current_password":"Old-pass1","new_password":"Old-pass1"})");
    // The screen closes 1200 ms after the success: at 1199 ms the route is still on the path, and
    // one more millisecond removes it.
    ui->advance(1199ms);
    EXPECT_EQ(app.navigationPath->path->size(), 1u);
    ui->advance(1ms);
    EXPECT_TRUE(app.navigationPath->path->empty());
    EXPECT_EQ(ui->announcements().back(), "Password updated.");
}

TEST(ChangeRecoveryEmailView, TheAddressMustReadAsOneBeforeItIsSentTrimmed) {
    AppHarness app;
    auto ui = showPushed<ChangeRecoveryEmailView>(app, Route::changeRecoveryEmail());
    auto send = withText("Send confirmation link");
    EXPECT_FALSE(ui->exists(withKey("auth.email_invalid")));
    // Two spaces count as a current password, and the body checked below carries them untrimmed.
    ui->typeText(withKey("change_recovery_email.current_password"), "  ");
    // A blank address is treated as not yet filled in: it shows no error, but the button stays
    // disabled.
    ui->typeText(withKey("change_recovery_email.email_placeholder"), "   ");
    EXPECT_FALSE(ui->exists(withKey("auth.email_invalid")));
    EXPECT_FALSE(ui->find(send).isEnabled());
    // The first address ends in a one-letter domain part, the second has no @ sign. Each must both
    // show the error and disable the button.
    for (auto bad : {"mia@example.c", "mia.example.com"}) {
        ui->replaceText(withKey("change_recovery_email.email_placeholder"), bad);
        EXPECT_TRUE(ui->exists(withKey("auth.email_invalid"))) << bad;
        EXPECT_FALSE(ui->find(send).isEnabled()) << bad;
    }
    ui->replaceText(withKey("change_recovery_email.email_placeholder"), " Mia@Example.COM ");
    EXPECT_TRUE(ui->find(send).isEnabled());

    app.server->onError("POST", "/api/users/me/change-email", 409, "email_taken", "That address is in use", 1);
    ui->tap(send);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("That address is in use")));
    app.server->onData("POST", "/api/users/me/change-email", "{}");
    // Holding the answer makes the moment between tap and reply visible. The earlier error must be
    // gone already then, not only once the new answer is in.
    app.server->hold("POST", "/api/users/me/change-email");
    ui->tap(send);
    EXPECT_FALSE(ui->exists(withText("That address is in use")));
    app.server->release("POST", "/api/users/me/change-email");
    ui->settle();
    EXPECT_EQ(app.server->last("POST", "/api/users/me/change-email").body,
              R"({"current_password":"  ","new_email":"Mia@Example.COM"})");
    EXPECT_TRUE(ui->exists(withText("Check your new inbox — we sent a confirmation link.")));
    // The confirmation takes the place of the form's fields, but the introduction stays.
    EXPECT_FALSE(ui->exists(withKey("change_recovery_email.current_password")));
    EXPECT_TRUE(ui->exists(withKey("change_recovery_email.intro")));
    ui->tap(withText("Done"));
    EXPECT_TRUE(app.navigationPath->path->empty());
}

TEST(ConnectedAppsView, ListsAppsAndRevokesOneAfterConfirmation) {
    AppHarness app;
    app.signIn();
    // The second app has no name and is listed as a dash, the third has no id. Both must still get
    // a row.
    app.server->onData("GET", "/api/users/me/connected-apps",
                       R"({"connected_apps": [{"id": "a1", "name": "Calendar Sync", "permissions": ["read", "write"]},
                                              {"id": "a2"}, {"name": "Orphan"}]})");
    auto ui = app.showInStack(ConnectedAppsView{}, {390, 3000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Calendar Sync")));
    EXPECT_TRUE(ui->exists(withText("read, write")));
    EXPECT_TRUE(ui->exists(withText("—")));

    // The dash stands for the app's name, and the question falls back to "this app" for the same
    // reason.
    ui->fullSwipe(withText("—"));
    EXPECT_EQ(ui->alert()->title, "Revoke this app?");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/connected-apps/a2"), 0);

    // Without an id there is nothing to put in the request's path, so even a confirmed revocation
    // sends no DELETE.
    ui->fullSwipe(withText("Orphan"));
    EXPECT_EQ(ui->alert()->title, "Revoke Orphan?");
    ui->chooseAlertAction("Revoke");
    ui->settle();
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/connected-apps/*"), 0);

    // A refused revocation shows the server's text and leaves the row, so the same app can be
    // tried again.
    app.server->onError("DELETE", "/api/users/me/connected-apps/a1", 500, "server_error", "Could not revoke", 1);
    ui->chooseSwipeAction(withText("Calendar Sync"), "Revoke");
    ui->chooseAlertAction("Revoke");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Could not revoke")));
    EXPECT_TRUE(ui->exists(withText("Calendar Sync")));

    app.server->onData("DELETE", "/api/users/me/connected-apps/a1", "{}");
    // The list's answer must be changed before the confirmation, since a successful revocation
    // loads the list again. An answer without the "connected_apps" field reads as an empty list.
    app.server->onData("GET", "/api/users/me/connected-apps", R"({})");
    ui->chooseSwipeAction(withText("Calendar Sync"), "Revoke");
    ui->chooseAlertAction("Revoke");
    ui->settle();
    // Two requests: the refused one and the accepted one.
    EXPECT_EQ(app.server->count("DELETE", "/api/users/me/connected-apps/a1"), 2);
    EXPECT_TRUE(ui->exists(withText("No connected apps.")));
    EXPECT_FALSE(ui->exists(withText("Could not revoke")));
}

TEST(ConnectedAppsView, AFailedFirstLoadOffersRetry) {
    AppHarness app;
    app.signIn();
    // The error is registered before the screen is shown, because showing it starts the first
    // load. The good answer follows only after the error was seen, so it can reach the screen only
    // through Retry.
    app.server->onError("GET", "/api/users/me/connected-apps", 503, "server_error", "Apps are down", 1);
    auto ui = app.showInStack(ConnectedAppsView{}, {390, 3000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Apps are down")));
    app.server->onData("GET", "/api/users/me/connected-apps", R"({"connected_apps": [{"id": "a1", "name": "Sync"}]})");
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Sync")));
    EXPECT_FALSE(ui->exists(withText("Apps are down")));
}
