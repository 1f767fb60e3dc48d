/*
 * Decides whether the camera can be used and shows either the capture view or an alert over black.
 * The first appearance runs checkCamera(), which sets `usable` or asks for the alert; body() then
 * builds from `usable`, `isAlertPresented` and `settingsRecoverable`. A refusal given while the
 * capture view is open takes the same alert path. Results leave through onImage and onCancel.
 */
#include "Tundo/Components/CameraPicker.h"

#include "Platform/Camera/Camera.h"
#include "Platform/Camera/CameraCaptureView.h"
#include "Platform/Device/Device.h"
#include "Platform/Runtime/MainLoop.h"

namespace tundo {

using namespace platform::ui;
using platform::Camera;
using platform::CameraAuthorizationStatus;

CameraPicker::CameraPicker(std::function<void(const Bitmap&)> image, std::function<void()> cancel)
    : onImage(std::move(image)), onCancel(std::move(cancel)) {}

void CameraPicker::checkCamera() {
    // The view may appear more than once; the check runs for the first time only, so a later
    // appearance doesn't raise the alert again.
    if (*checked) return;
    checked = true;
    auto status = Camera::authorizationStatus();
    // A source must exist and permission must be granted or still unasked. With permission denied,
    // `usable` stays false and the alert offers the settings; with it restricted, the alert has
    // only Cancel.
    usable = Camera::isSourceAvailable() &&
             (status == CameraAuthorizationStatus::notDetermined || status == CameraAuthorizationStatus::authorized);
    if (*usable) return;
    // A restricted camera and a missing one get the same message; only a
    // refusal the user can undo offers the settings.
    presentUnavailableAlert(status == CameraAuthorizationStatus::denied);
}

void CameraPicker::presentUnavailableAlert(bool recoverable) {
    // Held weakly so that the posted task doesn't prolong the picker's life. The task may touch
    // `this` only after lock() has succeeded.
    std::weak_ptr<ComponentBase> weak = keepAlive();
    platform::mainLoop().post([this, weak, recoverable] {
        if (!weak.lock()) return;  // dismissed meanwhile
        // Set before the alert is raised, because the message and the buttons are chosen by it.
        settingsRecoverable = recoverable;
        isAlertPresented = true;
    });
}

View CameraPicker::body() {
    // The callbacks below hold this reference along with `this`, so the component still exists
    // when one of them runs.
    auto keep = keepAlive();
    auto cancel = [this, keep] {
        if (onCancel) onCancel();
    };
    // Permission not asked yet is asked as the camera starts; a refusal
    // then gets the same alert as one known before.
    View camera = when(*usable && !*isAlertPresented, [this, keep, cancel] {
        return View(platform::CameraCaptureView(
            [this, keep](const Bitmap& photo) {
                if (onImage) onImage(photo);
            },
            cancel,
            [this, keep] {
                // Cleared at once, while the alert waits for a later turn of the main loop; in
                // between, the capture view is already out and only black is shown.
                usable = false;
                presentUnavailableAlert(true);
            }));
    });

    std::vector<View> actions;
    if (*settingsRecoverable) {
        actions.push_back(Button(L("camera.open_settings", "Open Settings"), [this, keep] {
            auto url = Camera::settingsURL();
            if (!url.empty()) platform::Device::openURL(url);
            // Leaving for the settings also ends the picker, even when there was no address to
            // open, so the owner gets its cancel call in both cases.
            if (onCancel) onCancel();
        }));
    }
    actions.push_back(Button(L("common.cancel", "Cancel"), cancel, ButtonRole::cancel));
    View message = Text(*settingsRecoverable
                            ? L("camera.denied_message",
                                "Tundo doesn't have permission to use the camera. Enable it in Settings to take a photo.")
                            : L("camera.no_hardware_message", "The camera isn't available on this device."));

    return ZStack({View(Color::black), camera})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .onAppear([this, keep] { checkCamera(); })
        .alert(Text(L("camera.unavailable_title", "Camera unavailable")), isAlertPresented.binding(), std::move(actions),
               message);
}

} // namespace tundo
