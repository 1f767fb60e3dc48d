// Privacy settings: defaults for what the profile leaves out, the whole copy
// sent on Save, and the roll-back of a failed save.

#include "Tundo/Settings/PrivacySettingsView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The view loads its record from the first path and posts the settings to the second. Each test
// scripts server answers for both, drives the screen and then reads the recorded request or the
// visible controls.
constexpr const char* mePath = "/api/users/me";
constexpr const char* privacyPath = "/api/users/me/privacy";
// Compared with the request body as one string, so key order, spacing and the choice of keys all
// count. A setting added to or moved in the payload needs the same change here.
const std::string defaultsBody =
    R"({"show_full_name":true,"show_neighborhood":true,"show_online":true,"show_last_active":false,)"
    R"("address_sharing":"agreement","location_precision":"neighborhood","profile_visibility":"public",)"
    R"("show_in_search":true,"message_permission":"anyone","show_email":false,"show_phone":false,)"
    R"("require_verified":false,"require_vouches":false,"share_location_active":false,"activity_visible":true,)"
    R"("allow_analytics":true,"allow_friend_requests":true})";

// Signs in and scripts the profile answer before the view appears, because showing it starts the
// load. The user argument is raw JSON placed as the value of "user", so it must be a complete
// object. On return the load has finished.
std::unique_ptr<ScreenDriver> showPrivacy(AppHarness& app, const std::string& user) {
    app.signIn();
    app.server->onData("GET", mePath, R"({"user": )" + user + "}");
    auto ui = app.showInStack(PrivacySettingsView{}, {390, 4000});
    ui->settle();
    return ui;
}

} // namespace

TEST(PrivacySettingsView, WithoutSettingsTheDefaultsShowAndAreSentWhole) {
    AppHarness app;
    app.signIn();
    // Holding the answer keeps the load pending through the first settle, which is what lets the
    // spinner and the disabled Save be seen before release.
    app.server->hold("GET", mePath);
    app.server->onData("GET", mePath, R"({"user": {}})");
    auto ui = app.showInStack(PrivacySettingsView{}, {390, 4000});
    ui->settle();
    EXPECT_EQ(ui->count(ofKind(ViewKind::progress)), 1u);
    EXPECT_FALSE(ui->find(withText("Save")).isEnabled());
    app.server->release("GET", mePath);
    ui->settle();
    EXPECT_TRUE(ui->find(withKey("privacy.searchable")).isOn());
    EXPECT_FALSE(ui->find(withKey("privacy.show_last_active")).isOn());
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).nth(0)).value(), "Everyone");

    app.server->onData("POST", privacyPath, "{}");
    ui->tap(withText("Save"));
    ui->settle();
    // Nothing was edited, yet the body holds every setting: Save sends the filled-in defaults too,
    // not just what the profile held or what changed.
    EXPECT_EQ(app.server->last("POST", privacyPath).body, defaultsBody);
    EXPECT_TRUE(ui->exists(withText("Privacy settings saved.")));
}

TEST(PrivacySettingsView, SearchableTravelsAsShowInSearchAndUnknownChoicesGoBackAsTheyCame) {
    AppHarness app;
    // The two search keys disagree on purpose. The switch ends up on, so it follows
    // show_in_search, and the false under "searchable" has no effect.
    auto ui = showPrivacy(app, R"({"privacy_settings": {"searchable": false, "show_in_search": true, "show_online_status": false,
                                                        "message_permission": "friends-of-friends"}})");
    EXPECT_TRUE(ui->find(withKey("privacy.searchable")).isOn());
    app.server->onData("POST", privacyPath, "{}");
    ui->tap(withText("Save"));
    ui->settle();
    const auto body = *app.server->last("POST", privacyPath).body;
    EXPECT_NE(body.find(R"("show_in_search":true)"), std::string::npos);
    // This value is not one of the known choices, yet it must survive a save that did not touch it
    // instead of turning into the default "anyone".
    EXPECT_NE(body.find(R"("message_permission":"friends-of-friends")"), std::string::npos);
    EXPECT_EQ(body.find(R"("searchable")"), std::string::npos);
    EXPECT_EQ(body.find(R"("show_online_status")"), std::string::npos);
}

TEST(PrivacySettingsView, AFailedSaveRollsTheEditsBackAndKeepsTheErrorLine) {
    AppHarness app;
    // Only show_email comes from the record. Analytics and the message choice start from their
    // defaults, so the edits below cover both sources.
    auto ui = showPrivacy(app, R"({"privacy_settings": {"show_email": false}})");
    ui->toggle(withKey("privacy.show_email"));
    ui->toggle(withKey("privacy.allow_analytics"));
    ui->pick(withKey("privacy.who_message"), "Neighbors only");
    app.server->onError("POST", privacyPath, 500, "server_error", "Settings could not be saved", 1);
    ui->tap(withText("Save"));
    ui->settle();
    auto alert = ui->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Couldn't save privacy settings");
    EXPECT_EQ(alert->message, "Settings could not be saved");
    ui->chooseAlertAction("OK");
    // All three edits are undone: e-mail returns to the loaded false, analytics to the default
    // true and the picker to "Anyone". The error line outlives the closed alert and goes away with
    // the next successful save.
    EXPECT_FALSE(ui->find(withKey("privacy.show_email")).isOn());
    EXPECT_TRUE(ui->find(withKey("privacy.allow_analytics")).isOn());
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).nth(1)).value(), "Anyone");
    EXPECT_TRUE(ui->exists(withText("Settings could not be saved")));

    app.server->onData("POST", privacyPath, "{}");
    ui->tap(withText("Save"));
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Settings could not be saved")));
    EXPECT_TRUE(ui->exists(withText("Privacy settings saved.")));
}

TEST(PrivacySettingsView, AFailedFirstLoadOffersRetryAndKeepsSaveOff) {
    AppHarness app;
    app.signIn();
    // With the first load failed there are no settings to send, so Save stays off until Retry
    // succeeds. An empty user is enough for that, since the defaults fill the rest.
    app.server->onError("GET", mePath, 503, "server_error", "Profile is down", 1);
    auto ui = app.showInStack(PrivacySettingsView{}, {390, 4000});
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Profile is down")));
    EXPECT_FALSE(ui->find(withText("Save")).isEnabled());
    app.server->onData("GET", mePath, R"({"user": {}})");
    ui->tap(withText("Retry"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("privacy.searchable")));
    EXPECT_TRUE(ui->find(withText("Save")).isEnabled());
}
