// The app's settings page that "app-settings:" opens: what it lists, a
// notification answer changed there, and the app becoming active again once
// it closes.

#include "Platform/Camera/Camera.h"
#include "Platform/Device/Device.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Settings/AppSettingsPage.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/UI.h"
#include "tests/Platform/Support/ScriptedCamera.h"

#include <gtest/gtest.h>

namespace tundo::platform {
namespace {

using namespace ui;
using namespace ui::testing;

// Reads the permission when it appears and whenever the app becomes active,
// as the app's screens do.
struct PermissionProbe : Component {
    // Supplied from outside the component; onChange below is given its value, so a change of phase
    // is what triggers a second read.
    Environment<ScenePhaseKey> scenePhase;
    // Shown until the first read has finished, so "unknown" in a failure means that the task did
    // not get as far as setting a status.
    State<std::string> status{"unknown"};

    View body() override {
        auto shown = status.binding();
        auto read = [shown]() -> Task<void> {
            auto now = co_await PushNotificationCenter::current().authorizationStatus();
            shown.set(now == NotificationAuthorizationStatus::authorized ? "allowed" : "not allowed");
        };
        return Text(*status)
            .accessibilityIdentifier("probe")
            .task(read)
            .onChange(scenePhase.get(), [this, read](const ScenePhase&, const ScenePhase& now) {
                // Only the change to active reads again. Going inactive leaves the old text
                // standing, which is why the probe can still say "not allowed" while the settings
                // page already shows the toggle on.
                if (now == ScenePhase::active) runTask(read);
            });
    }
};

class AppSettingsPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new UserDefaults for each test, so an answer stored under permissionKey by one test is
        // not read by the next.
        UserDefaults::setStandard(std::make_shared<UserDefaults>());
        DesktopPush::shared().reset();
        PushNotificationCenter::current().setSystem(DesktopPush::shared().system());
        // Links that reach this opener are only recorded. The lambda holds the fixture's address,
        // so TearDown has to take it out again before the fixture goes.
        Device::setURLOpener([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        // The screen goes first, while the openers and the notification centre it works with are
        // still in place; the global hooks are cleared after it.
        ui.reset();
        Device::setAppSettingsOpener({});
        Device::setURLOpener({});
        DesktopPush::shared().reset();
        PushNotificationCenter::current().reset();
        UserDefaults::setStandard(nullptr);
    }
    void show() {
        // Replaces any screen shown earlier. The new driver is built before the assignment
        // destroys the old one.
        ui = std::make_unique<ScreenDriver>(withAppSettingsPage(View(PermissionProbe())));
        // The probe reads the permission in a task, so its text can be relied on only after
        // settling.
        ui->settle();
    }
    std::string probe() { return ui->find(withIdentifier("probe")).text(); }
    // The page is recognised by this heading alone; if its wording changes, this has to change
    // with it.
    bool pageShown() { return ui->exists(withText("Allow Tundo to Access")); }

    // Declared before ui, so it is destroyed after it and a driver never outlives the runtime.
    VirtualRuntime runtime;
    std::unique_ptr<ScreenDriver> ui;
    std::vector<std::string> opened;
};

TEST_F(AppSettingsPageTest, NotificationsDeniedInThePromptCanBeTurnedBackOnThere) {
    // Set before show(), because the probe reads the permission as soon as it appears.
    DesktopPush::shared().setPermission(false);
    show();
    EXPECT_EQ(probe(), "not allowed");
    EXPECT_FALSE(pageShown());

    Device::openURL("app-settings:");
    ui->settle();
    ASSERT_TRUE(pageShown());
    // The page took the link, so it was not passed to the URL opener as well.
    EXPECT_TRUE(opened.empty());
    // A query rather than a found element, so it can be used again when the page is opened a
    // second time.
    auto toggle = withIdentifier("app_settings.notifications");
    EXPECT_FALSE(ui->find(toggle).isOn());
    // The desktop's location layer grants at once and keeps no answer.
    EXPECT_TRUE(ui->exists(withText("While Using the App").inside(withIdentifier("app_settings.location"))));

    // One toggle has to reach three places: the control itself, the push system's status and the
    // stored preference.
    ASSERT_TRUE(ui->toggle(toggle));
    EXPECT_TRUE(ui->find(toggle).isOn());
    EXPECT_EQ(DesktopPush::shared().system().authorizationStatus(), NotificationAuthorizationStatus::authorized);
    EXPECT_EQ(UserDefaults::standard().boolean(DesktopPush::permissionKey), true);
    // Still in the settings: the app has not looked yet.
    EXPECT_EQ(probe(), "not allowed");

    // Closing the page makes the app active again; that runs the probe's read, and settling lets
    // it finish.
    ASSERT_TRUE(ui->tap(withText("Done")));
    ui->settle();
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(probe(), "allowed");

    // And off again, the page closed by a swipe this time.
    Device::openURL("APP-SETTINGS:");
    // The link above is in capitals; the toggle below is found only if the scheme is matched
    // without regard to case.
    ui->settle();
    ASSERT_TRUE(ui->toggle(toggle));
    ASSERT_TRUE(ui->dismissSheet());
    ui->settle();
    EXPECT_EQ(UserDefaults::standard().boolean(DesktopPush::permissionKey), false);
    EXPECT_EQ(probe(), "not allowed");
}

TEST_F(AppSettingsPageTest, TheAppIsInactiveWhileThePageIsShown) {
    struct PhaseProbe : Component {
        Environment<ScenePhaseKey> scenePhase;
        View body() override { return Text(scenePhase.get() == ScenePhase::active ? "active" : "not active"); }
    };
    ui = std::make_unique<ScreenDriver>(withAppSettingsPage(View(PhaseProbe())));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("active")));
    Device::openURL("app-settings:");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("not active")));
    ui->tap(withText("Done"));
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("active")));
}

TEST_F(AppSettingsPageTest, OtherLinksStillGoToTheOpener) {
    show();
    // The last two are near misses: "app-settingsx:" starts like the settings link and "settings:"
    // ends like it, so matching only a part of the scheme would fail here.
    const std::vector<std::string> links = {"https://tundo.test/tasks/1", "mailto:a@tundo.test", "tundo://tasks/1",
                                            "app-settingsx:", "settings:"};
    for (const auto& link : links) Device::openURL(link);
    ui->settle();
    // Comparing whole lists also checks that each link arrives once and in order.
    EXPECT_EQ(opened, links);
    EXPECT_FALSE(pageShown());

    // Without the page, the settings link is handed on as before.
    ui.reset();
    Device::setAppSettingsOpener({});
    opened.clear();
    Device::openURL("app-settings:");
    EXPECT_EQ(opened, std::vector<std::string>{"app-settings:"});
}

TEST_F(AppSettingsPageTest, TheCameraShowsAsItsLayerGrantsItAndARefusalCanBeAskedAgain) {
    // Restores the camera on every way out of the test, including the early return of a failed
    // ASSERT.
    struct Restore {
        ~Restore() { Camera::reset(); }
    } restore;
    // The status alone does not decide the text: notDetermined shows "Ask Next Time" with a camera
    // and "No Camera Found" without one.
    struct Case {
        bool available;
        CameraAuthorizationStatus status;
        const char* shown;
        bool askAgain;
    };
    for (const Case& c : {Case{true, CameraAuthorizationStatus::authorized, "Allowed", false},
                          Case{true, CameraAuthorizationStatus::notDetermined, "Ask Next Time", false},
                          Case{false, CameraAuthorizationStatus::notDetermined, "No Camera Found", false},
                          Case{true, CameraAuthorizationStatus::denied, "Not Allowed", true}}) {
        SCOPED_TRACE(c.shown);
        // Each case has its own script, so askedAgain counts only the tap made in that case.
        tundo::testing::ScriptedCamera camera;
        camera.script->available = c.available;
        camera.script->status = c.status;
        camera.install();
        show();
        Device::openURL("app-settings:");
        ui->settle();
        EXPECT_TRUE(ui->exists(withText(c.shown).inside(withIdentifier("app_settings.camera"))));
        // Checked in both directions: the button must be there after a refusal and absent in the
        // other three cases.
        EXPECT_EQ(ui->exists(withIdentifier("app_settings.camera_ask_again")), c.askAgain);
        if (c.askAgain) {
            ASSERT_TRUE(ui->tap(withIdentifier("app_settings.camera_ask_again")));
            EXPECT_EQ(camera.script->askedAgain, 1);
        }
    }
}

} // namespace
} // namespace tundo::platform
