// The notification preferences: what the profile's record fills in, what a
// save sends, quiet-hour checks, the system permission banner, and reset.

#include "Tundo/Notifications/NotificationSettingsView.h"

#include "Platform/Device/Device.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Push/PushNotificationCenter.h"
#include "Platform/Settings/AppSettingsPage.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::NotificationAuthorizationStatus;
using tundo::platform::PushNotificationCenter;

namespace {

// Drives the notification preferences screen over a scripted server and a replaceable source of
// the system's push permission. The screen fills its switches and times from the profile, a save
// posts the whole set to the preferences path, and a reset sends DELETE to that same path. Tests
// edit through the driver and then decode the last posted body, so they check both what is shown
// and what is sent. The push centre is shared by the whole process, so the fixture installs its
// own source there and takes it out again when it ends.
constexpr const char* mePath = "/api/users/me";
constexpr const char* prefsPath = "/api/users/me/notifications";

class NotificationSettingsViewTest : public ::testing::Test {
protected:
    // The permission is in place before any screen reads it. The profile has no
    // notification_settings, so a test that scripts nothing else starts from the defaults.
    NotificationSettingsViewTest() {
        setStatus(NotificationAuthorizationStatus::authorized);
        app.signIn();
        app.server->onData("GET", mePath, R"({"user": {"id": "u1"}})");
        app.server->onData("POST", prefsPath, "{}");
        app.server->onData("DELETE", prefsPath, "{}");
    }
    // The installed status callback captures this fixture and the centre outlives it. Resetting
    // here, before the members are destroyed, keeps a later test from calling into a dead object.
    ~NotificationSettingsViewTest() override { PushNotificationCenter::current().reset(); }

    // Starts from the desktop system and replaces just the status callback. The callback reads the
    // member when it is called, so a screen that asks again gets the current value.
    void setStatus(NotificationAuthorizationStatus s) {
        status = s;
        auto system = PushNotificationCenter::desktop();
        system.authorizationStatus = [this] { return status; };
        PushNotificationCenter::current().setSystem(system);
    }
    // Builds a new screen on each call, which loads the profile again. The tests that loop over
    // cases rely on this to pick up the record or permission they have just changed.
    void show() {
        ui = app.showInStack(NotificationSettingsView{}, {390, 4000});
        ui->environment<OpenURLKey>(OpenURLAction{[this](const std::string& url) { opened.push_back(url); }});
        ui->settle();
    }
    void save() { ui->tap(withText("Save")); }
    // Needs a save to have been posted already, since it dereferences the last body. Decoding it
    // lets tests compare fields without caring about the order of the JSON keys.
    UserNotificationSettings sent() {
        return TundoCoders::decode<UserNotificationSettings>(*app.server->last("POST", prefsPath).body);
    }
    bool saveEnabled() { return ui->find(withText("Save")).isEnabled(); }
    // Switches are found by their text key, so these checks do not depend on translated wording.
    bool isOn(const char* key) { return ui->find(withKey(key)).isOn(); }

    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::authorized;
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    std::vector<std::string> opened;
};

} // namespace

// The limits are checked on both sides: 23:59 is the last valid time, while 24:00 and 12:60 are
// the first hour and minute out of range. Hours and minutes take two characters each with one
// colon between them, so "9:00", "12:5" and "12:30:00" fail. "+9:00" passes, but " 9:00" and
// "-1:00" do not.
TEST(NotificationSettingsQuietTime, AcceptsOnlyTwoDigitHoursAndMinutesInRange) {
    const std::pair<const char*, bool> cases[] = {
        {"00:00", true}, {"23:59", true}, {"08:00", true}, {"+9:00", true}, {"24:00", false}, {"12:60", false},
        {"9:00", false}, {"12:5", false},  {"1230", false}, {"12:30:00", false}, {"", false}, {":", false},
        {" 9:00", false}, {"-1:00", false}, {"ab:cd", false}, {"12:", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(NotificationSettingsView::isValidQuietTime(text), valid) << text;
}

TEST_F(NotificationSettingsViewTest, WithoutARecordEverySwitchTakesItsDefaultAndSaveSendsAll) {
    // Held so that the state before the profile arrives can be seen: a progress indicator, and
    // Save disabled so that defaults cannot be sent over settings not yet loaded.
    app.server->hold("GET", mePath);
    show();
    EXPECT_EQ(ui->navigation().title, "Notifications");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(saveEnabled());
    app.server->release("GET", mePath);
    ui->settle();

    EXPECT_TRUE(isOn("notif.new_bid"));
    EXPECT_FALSE(isOn("notif.neighbor_joined"));
    EXPECT_FALSE(isOn("notif.enable_quiet_hours"));
    // The time fields are on screen only while quiet hours are on, yet their values, 22:00 and
    // 08:00, are still part of the body checked below.
    EXPECT_FALSE(ui->exists(withKey("notif.from_hhmm")));
    save();

    auto body = *app.server->last("POST", prefsPath).body;
    // Checked on the raw text, because decoding could drop a key without a trace.
    EXPECT_EQ(body.find("email_received"), std::string::npos);
    auto s = sent();
    EXPECT_EQ(s, NotificationSettingsView::settingsBody({}, "daily", "22:00", "08:00"));
    // Paired by index with the expected values below, so both lists must change together. The
    // flags are optional, and a missing one fails even where false is expected, since an empty
    // optional does not equal false.
    const std::optional<bool> flags[] = {s.newBid, s.neighborJoined, s.circleActivity, s.communityReactionMilestone,
                                         s.communityPollClosing, s.communityPostPinned, s.pushNewTasks, s.smsEnabled,
                                         s.quietHoursEnabled, s.emailDigest, s.pushEnabled};
    const bool expected[] = {true, false, false, false, false, false, false, false, false, true, true};
    for (std::size_t i = 0; i < std::size(flags); ++i) EXPECT_EQ(flags[i], expected[i]) << i;
    auto occurrences = [&](const std::string& word) {
        int n = 0;
        // Searching on from one past the last match finds the next one, and npos ends the loop.
        for (auto at = body.find(word); at != std::string::npos; at = body.find(word, at + 1)) ++n;
        return n;
    };
    // Counts the boolean values in the raw body, so a switch left out of the save shows up here
    // even if no check names it. A new switch changes this number.
    EXPECT_EQ(occurrences(":true") + occurrences(":false"), 34);
    EXPECT_TRUE(ui->exists(withText("Notification settings saved.")));
    // Comparing the whole list also shows that the result was announced once and that loading
    // announced nothing.
    EXPECT_EQ(ui->announcements(), std::vector<std::string>{"Notification settings saved."});
}

TEST_F(NotificationSettingsViewTest, PresentFieldsAreUsedAsTheyAreAndMissingOnesDefault) {
    struct Case {
        const char* frequency;
        std::string shownOption;  // the option's text (its bare key); empty: none selected
        const char* sent;
    };
    // "realtime" is another name for instant: it selects that option and is sent back as
    // "instant". "monthly" matches no option, so the picker shows none, but a save returns it
    // unchanged instead of replacing it with the default.
    const Case cases[] = {{"realtime", "notif.frequency_instant", "instant"},
                          {"weekly", "notif.frequency_weekly", "weekly"},
                          {"monthly", "", "monthly"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        // Covers three kinds of field in one record: present (new_bid false), null (bid_accepted,
        // which takes its default of true) and absent (quiet_end, which becomes 08:00).
        app.server->onData("GET", mePath, std::string(R"({"user": {"notification_settings": {
            "new_bid": false, "bid_accepted": null, "neighbor_joined": true, "email_frequency": ")") + c.frequency +
                                               R"(", "quiet_hours_enabled": true, "quiet_start": "23:30"}}})");
        show();
        EXPECT_FALSE(isOn("notif.new_bid"));
        EXPECT_TRUE(isOn("notif.bid_accepted"));
        EXPECT_TRUE(isOn("notif.neighbor_joined"));
        EXPECT_EQ(ui->find(withKey("notif.from_hhmm")).value(), "23:30");
        EXPECT_EQ(ui->find(withKey("notif.to_hhmm")).value(), "08:00");
        EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), c.shownOption);
        save();
        auto s = sent();
        EXPECT_EQ(s.emailFrequency, c.sent);
        EXPECT_EQ(s.newBid, false);
        EXPECT_EQ(s.bidAccepted, true);
        EXPECT_EQ(s.quietStart, "23:30");
        EXPECT_EQ(s.quietEnd, "08:00");
    }
}

TEST_F(NotificationSettingsViewTest, QuietHoursAreCheckedOnlyWhileOn) {
    show();
    // On: each bad time shows the hint under it and Save waits.
    ui->toggle(withKey("notif.enable_quiet_hours"));
    // The other time still holds its valid default of 08:00, so a single bad field is enough to
    // disable Save.
    ui->replaceText(withKey("notif.from_hhmm"), "9");
    EXPECT_TRUE(ui->exists(withKey("notif.time_format_hint")));
    EXPECT_FALSE(saveEnabled());
    ui->replaceText(withKey("notif.to_hhmm"), "7:00");
    // Two hints, one per field: "7:00" is refused for its one-digit hour just as "9" is.
    EXPECT_EQ(ui->count(withKey("notif.time_format_hint")), 2u);
    // Off: whatever the times hold, nothing is checked and they go as typed.
    ui->toggle(withKey("notif.enable_quiet_hours"));
    EXPECT_FALSE(ui->exists(withKey("notif.time_format_hint")));
    EXPECT_TRUE(saveEnabled());
    save();
    // The typed "9" is sent as it stands, neither corrected nor swapped for a default.
    EXPECT_EQ(sent().quietStart, "9");
    EXPECT_EQ(sent().quietHoursEnabled, false);

    // On with equal times: valid, spanning nothing.
    ui->toggle(withKey("notif.enable_quiet_hours"));
    // Both fields are typed again because switching quiet hours off and on does not restore valid
    // times.
    ui->replaceText(withKey("notif.from_hhmm"), "07:00");
    ui->replaceText(withKey("notif.to_hhmm"), "07:00");
    EXPECT_FALSE(ui->exists(withKey("notif.time_format_hint")));
    EXPECT_TRUE(saveEnabled());
    auto field = ui->find(withKey("notif.from_hhmm"));
    EXPECT_EQ(field.keyboardType(), KeyboardType::numbersAndPunctuation);
    EXPECT_TRUE(field.autocorrectionDisabled());
    EXPECT_EQ(field.autocapitalization(), TextInputAutocapitalization::never);
}

TEST_F(NotificationSettingsViewTest, WithoutPushPermissionTheBannerShowsAndPushSwitchesAreLocked) {
    // Full authorization alone counts as allowed. Provisional and ephemeral permission lock the
    // push switches just as denied does, while the SMS switch stays usable in each case.
    const std::pair<NotificationAuthorizationStatus, bool> cases[] = {
        {NotificationAuthorizationStatus::authorized, true},   {NotificationAuthorizationStatus::denied, false},
        {NotificationAuthorizationStatus::provisional, false}, {NotificationAuthorizationStatus::ephemeral, false},
        {NotificationAuthorizationStatus::notDetermined, false},
    };
    for (const auto& [s, allowed] : cases) {
        SCOPED_TRACE(int(s));
        setStatus(s);
        show();
        EXPECT_EQ(ui->exists(withKey("notif.os_disabled.title")), !allowed);
        EXPECT_EQ(ui->exists(withKey("notif.push_blocked_footer")), !allowed);
        EXPECT_EQ(ui->find(withKey("notif.push_enabled")).isEnabled(), allowed);
        EXPECT_EQ(ui->find(withKey("notif.push_new_tasks")).isEnabled(), allowed);
        EXPECT_TRUE(ui->find(withKey("notif.sms_enabled")).isEnabled());
        EXPECT_TRUE(ui->exists(withKey("notif.sms_hint")));
    }
    // Works on the screen left by the loop's last case, notDetermined, where the banner is still
    // shown.
    ui->tap(withText("Open iOS Settings"));
    EXPECT_EQ(opened, std::vector<std::string>{NotificationSettingsView::appSettingsURL});

    // Back from the Settings app with push allowed: only the status is read again.
    setStatus(NotificationAuthorizationStatus::authorized);
    // Taken after the loop, whose screens each loaded the profile, so that the comparison below
    // covers the return to the foreground alone.
    const int loads = app.server->count("GET", mePath);
    // The screen has to leave the active phase first; coming back to it is what makes it read the
    // permission again.
    ui->setScenePhase(ScenePhase::background);
    ui->setScenePhase(ScenePhase::active);
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("notif.os_disabled.title")));
    EXPECT_TRUE(ui->find(withKey("notif.push_enabled")).isEnabled());
    EXPECT_EQ(app.server->count("GET", mePath), loads);
}

// On the desktop the banner's button opens the app's own settings page.
TEST_F(NotificationSettingsViewTest, PushAllowedOnTheDesktopsSettingsPageUnlocksTheSwitchesOnReturn) {
    using platform::DesktopPush;
    DesktopPush::shared().reset();
    // Replaces the fixture's fixed status with the one kept by DesktopPush, so the switch on the
    // settings page really decides the permission.
    PushNotificationCenter::current().setSystem(DesktopPush::shared().system());
    DesktopPush::shared().setPermission(false);
    ui = app.showInStack(platform::withAppSettingsPage(View(NotificationSettingsView{})), {390, 4000});
    // Passes the link on to the device instead of recording it, so that the tap can bring up the
    // settings page wrapped around the view.
    ui->environment<OpenURLKey>(OpenURLAction{[](const std::string& url) { platform::Device::openURL(url); }});
    ui->settle();
    ASSERT_TRUE(ui->exists(withKey("notif.os_disabled.title")));
    EXPECT_FALSE(ui->find(withKey("notif.push_enabled")).isEnabled());

    ui->tap(withText("Open iOS Settings"));
    ui->settle();
    // The toggle returns the new state, so this asserts that the permission went from off to on.
    ASSERT_TRUE(ui->toggle(withIdentifier("app_settings.notifications")));
    ui->tap(withText("Done"));
    ui->settle();
    EXPECT_FALSE(ui->exists(withKey("notif.os_disabled.title")));
    EXPECT_FALSE(ui->exists(withKey("notif.push_blocked_footer")));
    EXPECT_TRUE(ui->find(withKey("notif.push_enabled")).isEnabled());
    EXPECT_TRUE(ui->find(withKey("notif.push_new_tasks")).isEnabled());
    // The screen goes first, while the opener and the push state it uses are still in place. Those
    // two belong to the process, so they are cleared by hand for the tests that follow.
    ui.reset();
    platform::Device::setAppSettingsOpener({});
    DesktopPush::shared().reset();
}

TEST_F(NotificationSettingsViewTest, AFailedSaveKeepsTheEditsAndTheNextSuccessReplacesItsError) {
    show();
    // On by default, so this turns it off. The value false then tells the user's edit from a
    // screen that fell back to its defaults.
    ui->toggle(withKey("notif.new_bid"));
    app.server->onError("POST", prefsPath, 422, "invalid", "Quiet hours are not allowed on your plan");
    save();
    EXPECT_TRUE(ui->exists(withText("Quiet hours are not allowed on your plan")));
    EXPECT_FALSE(isOn("notif.new_bid"));
    EXPECT_EQ(ui->announcements(), std::vector<std::string>{"Quiet hours are not allowed on your plan"});
    // Traits are a set of bits, so one is tested by masking. Both outcomes, error and success,
    // must carry this trait.
    const auto updatesFrequently = [&](const std::string& row) {
        return (unsigned(ui->find(withLabel(row)).accessibilityTraits()) & unsigned(AccessibilityTraits::updatesFrequently)) != 0;
    };
    EXPECT_TRUE(updatesFrequently("Quiet hours are not allowed on your plan"));

    app.server->onData("POST", prefsPath, "{}");
    save();
    EXPECT_FALSE(ui->exists(withText("Quiet hours are not allowed on your plan")));
    EXPECT_TRUE(ui->exists(withText("Notification settings saved.")));
    EXPECT_TRUE(updatesFrequently("Notification settings saved."));
    EXPECT_EQ(sent().newBid, false);

    // The replacement works the other way too: a failure after a success removes the saved
    // message.
    app.server->onError("POST", prefsPath, 500, "server_error", "Down");
    save();
    EXPECT_FALSE(ui->exists(withText("Notification settings saved.")));
    EXPECT_TRUE(ui->exists(withText("Down")));
}

TEST_F(NotificationSettingsViewTest, ResetAsksFirstThenRestoresTheDefaultsOnlyWhenTheServerDid) {
    // Each value differs from its default, so a reset that did nothing and one that worked cannot
    // look alike.
    app.server->onData("GET", mePath, R"({"user": {"notification_settings": {"new_bid": false, "email_frequency": "weekly",
        "quiet_hours_enabled": true, "quiet_start": "21:00", "quiet_end": "06:00"}}})");
    show();
    ui->tap(withKey("notif_reset_defaults"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Reset notification settings?");
    ui->chooseAlertAction("Cancel");
    // Opening the dialog and cancelling it must not reach the server.
    EXPECT_EQ(app.server->count("DELETE", prefsPath), 0);

    app.server->onError("DELETE", prefsPath, 500, "server_error", "Reset failed");
    ui->tap(withKey("notif_reset_defaults").first());
    ui->chooseAlertAction("notif_reset_defaults");
    EXPECT_TRUE(ui->exists(withText("Reset failed")));
    // After a refused reset the loaded values stay: new_bid is still off and the start is still
    // 21:00.
    EXPECT_FALSE(isOn("notif.new_bid"));
    EXPECT_EQ(ui->find(withKey("notif.from_hhmm")).value(), "21:00");

    app.server->onData("DELETE", prefsPath, "{}");
    ui->tap(withKey("notif_reset_defaults").first());
    ui->chooseAlertAction("notif_reset_defaults");
    EXPECT_TRUE(ui->exists(withText("Notification settings reset to defaults.")));
    EXPECT_FALSE(ui->exists(withText("Reset failed")));
    EXPECT_TRUE(isOn("notif.new_bid"));
    EXPECT_FALSE(ui->exists(withKey("notif.from_hhmm")));
    // One GET in the whole test: the defaults are filled in on the spot after a successful DELETE,
    // without loading the profile again.
    EXPECT_EQ(app.server->count("GET", mePath), 1);
    save();
    // Covers what the screen hides. With quiet hours off the times cannot be seen, but the body
    // shows that 21:00 and 06:00 went back to 22:00 and 08:00.
    EXPECT_EQ(sent(), NotificationSettingsView::settingsBody({}, "daily", "22:00", "08:00"));
}

TEST_F(NotificationSettingsViewTest, AFailedFirstLoadOffersRetryAndRetryOnlyLoads) {
    app.server->onError("GET", mePath, 500, "server_error", "Profile unavailable");
    show();
    EXPECT_TRUE(ui->exists(withText("Profile unavailable")));
    EXPECT_FALSE(saveEnabled());
    // A user without any settings is still a successful load, so the form appears with defaults
    // and Save becomes available.
    app.server->onData("GET", mePath, R"({"user": {}})");
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withKey("notif.new_bid")));
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
    EXPECT_TRUE(saveEnabled());
}
