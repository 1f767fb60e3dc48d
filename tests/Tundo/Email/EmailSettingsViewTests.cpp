// The mailbox settings page: the account, the four switches and their save.

#include "Tundo/Email/EmailSettingsView.h"

#include "Tundo/Email/EmailTimeFormat.h"
#include "Tundo/Theme/ThemeColors.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Runs the settings page inside the app harness, with scripted answers for the account, the unread
// count, the stored preferences and the save. The constructor signs in and registers the default
// answers; a test replaces, holds or fails a route before show() opens the page, because the page
// loads as it appears. Afterwards the tests read the switches by key and look at the requests the
// server recorded.
class EmailSettingsViewTest : public ::testing::Test {
protected:
    EmailSettingsViewTest() {
        app.signIn();
        app.server->on("GET", "/api/email/account", 200,
                       R"({"success": true, "account": {"email": "mia@mail.tundo.ca", "display_name": "Mia"}})");
        app.server->on("GET", "/api/email/unread-count", 200, R"({"count": 6})");
        // This answer has no email_messages, which separates an absent value from a stored false.
        // It also carries new_bid, which has no switch on this page and must not turn up in the
        // saved body.
        app.server->onData("GET", "/api/users/me",
                           R"({"user": {"id": "u1", "notification_settings": {"push_enabled": false, "email_received": true,
                               "email_digest": false, "new_bid": false}}})");
        app.server->onData("POST", "/api/users/me/notifications", R"({"success": true})");
    }

    // Settling lets the loads finish before a test looks at the page. A held route stays pending,
    // so the page is then seen in its loading state.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.showInStack(EmailSettingsView{});
        ui->settle();
        return ui;
    }
    static bool on(ScreenDriver& ui, const char* key) { return ui.find(withKey(key)).isOn(); }
    static bool enabled(ScreenDriver& ui, const char* key) {
        return ui.find(withKey(key)).isEnabled();
    }

    // Declared before the harness, so the locale and zone are in force when the app is built and
    // stay so until it is gone. The saved time is written in this zone.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(EmailSettingsViewTest, ShowsTheAccountAndTheStoredSwitches) {
    app.server->hold("GET", "/api/users/me");
    auto ui = show();
    // The account and the count have been answered by now; the page still shows progress because
    // the preferences are being held.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/users/me");
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("mia@mail.tundo.ca")));
    EXPECT_TRUE(ui->exists(withText("Mia")));
    EXPECT_TRUE(ui->exists(withText("6")));
    EXPECT_FALSE(on(*ui, "email_settings.push_enabled"));
    // This switch shows the stored email_received, which is true here.
    EXPECT_TRUE(on(*ui, "email_settings.push_new_message"));
    EXPECT_TRUE(on(*ui, "email_settings.email_new_message"));  // empty on the server: on
    EXPECT_FALSE(on(*ui, "email_settings.email_digest"));
    // Push is off as a whole, yet the switch for new messages can still be changed: neither one
    // disables the other.
    EXPECT_TRUE(enabled(*ui, "email_settings.push_new_message"));
}

TEST_F(EmailSettingsViewTest, AccountFallbacks) {
    // An account without an address shows a dash, and one without a display name loses that row
    // altogether.
    app.server->on("GET", "/api/email/account", 200, R"({"success": true, "account": {"id": "a"}})");
    // An answer without a count is read as zero and is not treated as a failure.
    app.server->on("GET", "/api/email/unread-count", 200, R"({})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_FALSE(ui->exists(withKey("email_settings.display_name_label")));
    EXPECT_TRUE(ui->exists(withText("0")));
}

TEST_F(EmailSettingsViewTest, SavingSendsExactlyTheFourSwitches) {
    auto ui = show();
    ui->toggle(withKey("email_settings.push_enabled"));
    // Independent switches: the push one did not touch its neighbour.
    EXPECT_TRUE(on(*ui, "email_settings.push_new_message"));
    EXPECT_TRUE(enabled(*ui, "email_settings.push_new_message"));
    ui->tap(withKey("common.save_changes"));
    // A second save with nothing changed is sent as well, and the tap shows that the button is
    // back after the first one.
    ui->tap(withKey("common.save_changes"));
    EXPECT_EQ(app.server->count("POST", "/api/users/me/notifications"), 2);
    // Compared as text, so the order of the keys matters too. push_enabled is true from the
    // toggle, and email_messages is sent as true although the server had stored nothing for it.
    EXPECT_EQ(app.server->last("POST", "/api/users/me/notifications").body,
              R"({"email_received":true,"email_messages":true,"email_digest":false,"push_enabled":true})");
    // Depending on its locale data, ICU puts a plain or a narrow no-break space before PM, so both
    // are accepted.
    EXPECT_TRUE(ui->exists(withText("Saved 12:00 PM")) || ui->exists(withText("Saved 12:00\u202FPM")));
    EXPECT_EQ(ui->find(withKey("common.saved_at")).foregroundStyle(), ShapeStyle(tundoSuccess()));

    // Any switch change hides the notice, and switching back does not bring it back.
    ui->toggle(withKey("email_settings.email_digest"));
    EXPECT_FALSE(ui->exists(withKey("common.saved_at")));
    ui->toggle(withKey("email_settings.email_digest"));
    EXPECT_FALSE(ui->exists(withKey("common.saved_at")));
}

TEST_F(EmailSettingsViewTest, OneSaveAtATime) {
    auto ui = show();
    app.server->hold("POST", "/api/users/me/notifications");
    ui->tap(withKey("common.save_changes"));
    // While the request is held the button is gone from the page, so a second tap cannot start
    // another save, and the switches are locked.
    EXPECT_FALSE(ui->exists(withKey("common.save_changes")));
    EXPECT_FALSE(enabled(*ui, "email_settings.email_digest"));
    app.server->release("POST", "/api/users/me/notifications");
    ui->settle();
    EXPECT_EQ(app.server->count("POST", "/api/users/me/notifications"), 1);
    EXPECT_TRUE(ui->find(withKey("common.save_changes")).isEnabled());
}

TEST_F(EmailSettingsViewTest, WithoutStoredPreferencesEverySwitchIsOnAndSavingIsAllowed) {
    // Replaces the constructor's answer with a user that has no notification_settings at all.
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
    auto ui = show();
    ui->tap(withKey("common.save_changes"));
    EXPECT_EQ(app.server->last("POST", "/api/users/me/notifications").body,
              R"({"email_received":true,"email_messages":true,"email_digest":true,"push_enabled":true})");
}

TEST_F(EmailSettingsViewTest, AFailedAccountLoadStillReadsThePreferences) {
    // The account route itself still answers 200. The failing count alone is enough to make the
    // page show no account, since the two are loaded as one step.
    app.server->on("GET", "/api/email/unread-count", 503, R"({"detail": "Mail store offline"})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("email_settings.no_account")));
    EXPECT_TRUE(ui->exists(withText("Could not load email account: Mail store offline")));
    EXPECT_TRUE(enabled(*ui, "email_settings.email_digest"));

    // A successful save clears the account error.
    ui->tap(withKey("common.save_changes"));
    EXPECT_FALSE(ui->exists(withText("Could not load email account: Mail store offline")));
}

TEST_F(EmailSettingsViewTest, AFailedPreferenceReadDisablesTheSwitchesUntilRetry) {
    // The trailing 1 limits the error to one request, so the retry gets the stored preferences
    // again.
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    EXPECT_FALSE(enabled(*ui, "email_settings.push_enabled"));
    EXPECT_FALSE(ui->find(withKey("common.save_changes")).isEnabled());

    // Retry runs the whole load again, the account included, and not just the part that failed.
    const int accountLoads = app.server->count("GET", "/api/email/account");
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(app.server->count("GET", "/api/email/account"), accountLoads + 1);
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
    EXPECT_TRUE(enabled(*ui, "email_settings.push_enabled"));
}

TEST_F(EmailSettingsViewTest, AFailedSaveKeepsTheChoicesAndShowsWhy) {
    app.server->onError("POST", "/api/users/me/notifications", 400, "invalid", "Preferences locked");
    auto ui = show();
    ui->toggle(withKey("email_settings.email_new_message"));
    ui->tap(withKey("common.save_changes"));
    EXPECT_EQ(ui->find(withText("Preferences locked")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_FALSE(ui->exists(withKey("common.saved_at")));
    // Stored as on by default and toggled off above: the failed save does not put the switch back.
    EXPECT_FALSE(on(*ui, "email_settings.email_new_message"));
}

TEST_F(EmailSettingsViewTest, OpenInboxPushesTheMailbox) {
    auto ui = show();
    ui->tap(withKey("email_settings.open_inbox"));
    // The route stack shows the description of the route that was pushed, which is what this text
    // is.
    EXPECT_TRUE(ui->exists(withText(describe(Route::email()))));
    // Coming back reads everything again with the form kept on screen.
    app.server->hold("GET", "/api/users/me");
    ui->back();
    // Unlike the first load, a reload shows no progress view; the switches are disabled instead
    // until the preferences arrive.
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(enabled(*ui, "email_settings.push_enabled"));
    app.server->release("GET", "/api/users/me");
    ui->settle();
    EXPECT_TRUE(enabled(*ui, "email_settings.push_enabled"));
    // One load for the first appearance and one for the return.
    EXPECT_EQ(app.server->count("GET", "/api/email/account"), 2);
}
