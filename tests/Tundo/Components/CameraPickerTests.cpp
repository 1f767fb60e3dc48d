// The camera picker: it opens the camera's capture view when the camera may
// be used, and otherwise says why, offering the settings only when the user
// refused the camera (before, or as the camera started).

#include "Tundo/Components/CameraPicker.h"

#include "Platform/Camera/Camera.h"
#include "Platform/Device/Device.h"
#include "tests/Platform/Support/ScriptedCamera.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::Camera;
using tundo::platform::CameraAuthorizationStatus;

namespace {

// Each test scripts a camera with useCamera, shows a picker with open, then reads what its
// callbacks left in images and cancels. googletest builds a new fixture for every test, so both
// start empty there, but a loop over cases inside one test has to reset them itself.
class CameraPickerTest : public ::testing::Test {
public:
    // The camera system and the URL opener are set through static calls and would outlive the
    // fixture. Without this the next test would find this one's camera, and an opener that refers
    // to a local of a finished test.
    ~CameraPickerTest() override {
        Camera::reset();
        platform::Device::setURLOpener(nullptr);
    }
    // Call this before open, since the picker looks at the camera as it appears.
    void useCamera(bool available, CameraAuthorizationStatus status,
                   ScriptedCamera::Opening opening = ScriptedCamera::Opening::pictures) {
        // Replacing the whole object gives each case its own script, so what an earlier case set
        // or counted isn't carried into the next.
        camera = ScriptedCamera{};
        camera.script->available = available;
        camera.script->status = status;
        camera.script->opening = opening;
        auto system = camera.system();
        system.settingsURL = "app-settings:tundo";
        Camera::setSystem(system);
    }
    std::unique_ptr<ScreenDriver> open() {
        // Both callbacks capture the fixture, so the driver must not outlive the test. A photo is
        // recorded by its description only, which is enough to tell which picture came and how
        // often.
        return app.show(CameraPicker([this](const Bitmap& b) { images.push_back(b.description); }, [this] { ++cancels; }));
    }

    // Declared before app, so it is destroyed after it, and a screen closing with the app can
    // still reach its camera.
    ScriptedCamera camera;
    AppHarness app;
    std::vector<std::string> images;
    int cancels = 0;
};

// Shows the picker only while shown is true, so a test can dismiss it from outside. Both callbacks
// raise the same counter, so a count of 0 proves that neither ran.
struct Owner : Component {
    Owner(std::shared_ptr<platform::Published<bool>> shown, int* calls) : shown(std::move(shown)), calls(calls) {}
    std::shared_ptr<platform::Published<bool>> shown;
    int* calls;
    View body() override {
        observe(*shown);
        // A copy of the pointer, so the lambdas hold the counter's address and not this component.
        int* c = calls;
        return when(**shown, [c] { return View(CameraPicker([c](const Bitmap&) { ++*c; }, [c] { ++*c; })); });
    }
};

} // namespace

TEST_F(CameraPickerTest, AUsableCameraOpensWithoutAnAlertAndHandsOverThePhotoUnedited) {
    // An undecided user must get no alert from the picker either: only a refusal or a missing
    // camera is explained.
    for (auto status : {CameraAuthorizationStatus::notDetermined, CameraAuthorizationStatus::authorized}) {
        useCamera(true, status);
        // Without this the second status would compare against two photos. cancels isn't reset,
        // because it has to stay 0 through both.
        images.clear();
        auto ui = open();
        EXPECT_FALSE(ui->alert());
        EXPECT_EQ(camera.script->openNow, 1);
        ui->tap(withLabel("Take Photo"));
        ui->tap(withText("Use Photo"));
        // One entry shows that the callback ran exactly once, and its text that the camera's own
        // picture arrived.
        EXPECT_EQ(images, (std::vector<std::string>{"camera"}));
        EXPECT_EQ(cancels, 0);
        // Used, the camera is let go at once.
        EXPECT_EQ(camera.script->openNow, 0);
    }
}

TEST_F(CameraPickerTest, CancellingOrEscapeCallsCancelAndReleasesTheCamera) {
    for (bool escape : {false, true}) {
        useCamera(true, CameraAuthorizationStatus::authorized);
        cancels = 0;
        auto ui = open();
        ui->settle();
        // Checked first, so that the 0 below means the camera was released and not that it was
        // never opened.
        ASSERT_EQ(camera.script->openNow, 1);
        if (escape) ui->pressKey(HostInput::Key::escape);
        else ui->tap(withText("Cancel"));
        EXPECT_EQ(cancels, 1) << escape;
        EXPECT_EQ(camera.script->openNow, 0);
        EXPECT_TRUE(images.empty());
    }
}

TEST_F(CameraPickerTest, ARefusalAsTheCameraStartsGetsThePermissionAlert) {
    // The status is still undecided, so the picker gets past its first check and tries to open the
    // camera. The refusal comes from the opening itself, yet must end in the same message as a
    // status of denied.
    useCamera(true, CameraAuthorizationStatus::notDetermined, ScriptedCamera::Opening::refused);
    auto ui = open();
    auto alert = ui->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message, "Tundo doesn't have permission to use the camera. Enable it in Settings to take a photo.");
    EXPECT_EQ(camera.script->openNow, 0);
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(cancels, 1);
}

TEST_F(CameraPickerTest, AnUnusableCameraSaysWhy) {
    struct Case {
        const char* name;
        bool available;
        CameraAuthorizationStatus status;
        std::string message;
        std::vector<std::string> actions;
    };
    // A refusal outranks a missing camera: the second row has no camera and still gets the
    // permission text. A restricted camera offers no settings, although it is there.
    const Case cases[] = {
        {"refused", true, CameraAuthorizationStatus::denied,
         "Tundo doesn't have permission to use the camera. Enable it in Settings to take a photo.",
         {"Open Settings", "Cancel"}},
        {"refused, no camera", false, CameraAuthorizationStatus::denied,
         "Tundo doesn't have permission to use the camera. Enable it in Settings to take a photo.",
         {"Open Settings", "Cancel"}},
        {"restricted", true, CameraAuthorizationStatus::restricted, "The camera isn't available on this device.", {"Cancel"}},
        {"no camera", false, CameraAuthorizationStatus::notDetermined, "The camera isn't available on this device.", {"Cancel"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useCamera(c.available, c.status);
        auto ui = open();
        auto alert = ui->alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "Camera unavailable");
        EXPECT_EQ(alert->message, c.message);
        std::vector<std::string> actions;
        for (const auto& a : alert->actions) actions.push_back(a.text);
        // Comparing the whole list also fixes the buttons' order and catches an extra "Open
        // Settings".
        EXPECT_EQ(actions, c.actions);
    }
}

TEST_F(CameraPickerTest, BothAlertButtonsEndInCancelAndSettingsOpensTheAppsPage) {
    std::vector<std::string> opened;
    platform::Device::setURLOpener([&](const std::string& url) { opened.push_back(url); });
    for (const char* choice : {"Open Settings", "Cancel"}) {
        useCamera(true, CameraAuthorizationStatus::denied);
        cancels = 0;
        auto ui = open();
        ui->chooseAlertAction(choice);
        EXPECT_EQ(cancels, 1) << choice;
    }
    // One entry after both choices: the settings button opened the page that useCamera put in
    // settingsURL, and Cancel opened nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{"app-settings:tundo"}));
}

TEST_F(CameraPickerTest, WithoutACameraSystemThereIsNoCamera) {
    // No useCamera here on purpose. The case relies on the destructor having reset the camera
    // after the test before it.
    auto ui = open();
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->message, "The camera isn't available on this device.");
}

TEST_F(CameraPickerTest, APickerDismissedBeforeTheAlertShowsNothing) {
    useCamera(false, CameraAuthorizationStatus::denied);
    auto shown = std::make_shared<platform::Published<bool>>(true);
    int calls = 0;
    // Driven by hand instead of through app.show, because the test needs to stop between the first
    // render and the run of the loop.
    ScreenDriver ui(Owner(shown, &calls));
    app.install(ui);
    ui.host().render();  // appears: the alert is scheduled
    *shown = false;
    ui.host().render();  // dismissed before the loop runs
    // Now the scheduled alert gets its turn and must notice that its picker is gone.
    ui.settle();
    EXPECT_FALSE(ui.alert());
    EXPECT_EQ(calls, 0);
}

TEST_F(CameraPickerTest, TheKeyboardAloneTakesAndUsesAPhoto) {
    useCamera(true, CameraAuthorizationStatus::authorized);
    auto ui = open();
    ui->settle();
    // Tab goes through the controls; Space acts on the one focused.
    auto tabTo = [&](const std::string& label) {
        // The limit ends the search when the control never takes the focus, so a failure is
        // reported instead of looping for good.
        for (int i = 0; i < 6; ++i) {
            ui->pressKey(HostInput::Key::tab);
            // A control may be known by its accessibility label or by its text, so either will do.
            if (auto f = ui->focusedControl(); f && (f->label() == label || f->text() == label)) return true;
        }
        return false;
    };
    ASSERT_TRUE(tabTo("Take Photo"));
    ui->pressKey(HostInput::Key::space);
    ASSERT_TRUE(tabTo("Use Photo"));
    ui->pressKey(HostInput::Key::space);
    EXPECT_EQ(images, (std::vector<std::string>{"camera"}));
}

TEST_F(CameraPickerTest, TheControlsAndThePictureStayInsideANarrowWindow) {
    useCamera(true, CameraAuthorizationStatus::authorized);
    // A landscape frame far wider than the 390 points allowed below, so a preview laid out at the
    // picture's own size would fail.
    camera.script->picture = tundo::testing::rawFrame(1280, 720, 1, 2, 3);
    auto ui = open();
    ui->settle();
    auto inside = [&](const platform::ui::testing::Query& q) {
        auto f = ui->find(q).frame();
        // Edges may touch the bounds: a control at x 16 that is 374 wide ends at 390 and still
        // passes.
        return f.x >= 0 && f.x + f.width <= 390 && f.y >= 0 && f.y + f.height <= 844;
    };
    EXPECT_TRUE(inside(withText("Cancel")));
    EXPECT_TRUE(inside(withLabel("Take Photo")));
    EXPECT_TRUE(inside(withLabel("Camera preview")));
    // Taking the photo swaps the controls, so the second stage is measured on its own.
    ui->tap(withLabel("Take Photo"));
    EXPECT_TRUE(inside(withText("Retake")));
    EXPECT_TRUE(inside(withText("Use Photo")));
    EXPECT_TRUE(inside(withLabel("Photo taken")));
}
