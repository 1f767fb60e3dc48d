#include "Tundo/Components/CameraPicker.h"

#include "Platform/Camera/Camera.h"
#include "Platform/Device/Device.h"
#include "Platform/Runtime/MainLoop.h"

namespace tundo {

using namespace platform::ui;
using platform::Camera;
using platform::CameraAuthorizationStatus;

CameraPicker::CameraPicker(std::function<void(const Bitmap&)> image, std::function<void()> cancel)
    : onImage(std::move(image)), onCancel(std::move(cancel)) {}

void CameraPicker::checkCamera() {
    if (*checked) return;
    checked = true;
    auto status = Camera::authorizationStatus();
    bool usable = Camera::isSourceAvailable() &&
                  (status == CameraAuthorizationStatus::notDetermined || status == CameraAuthorizationStatus::authorized);
    if (usable) return;
    // A restricted camera and a missing one get the same message; only a
    // refusal the user can undo offers the settings.
    bool recoverable = status == CameraAuthorizationStatus::denied;
    std::weak_ptr<ComponentBase> weak = keepAlive();
    platform::mainLoop().post([this, weak, recoverable] {
        if (!weak.lock()) return;  // dismissed meanwhile
        settingsRecoverable = recoverable;
        isAlertPresented = true;
    });
}

void CameraPicker::takePhoto() {
    auto photo = Camera::capturePhoto();
    if (photo) {
        if (onImage) onImage(*photo);
    } else if (onCancel) {
        onCancel();
    }
}

View CameraPicker::body() {
    auto keep = keepAlive();
    auto cancel = [this, keep] {
        if (onCancel) onCancel();
    };
    View shutter = Button(ZStack({Circle().fill(Color::white).frame({.width = 64, .height = 64}),
                                  Circle().stroke(Color::white, 3).frame({.width = 76, .height = 76})}),
                          [this, keep] { takePhoto(); })
                       .buttonStyle(ButtonStyle::plain)
                       .accessibilityLabel(L("camera.take_photo", "Take Photo"));
    View controls = HStack({Button(L("common.cancel", "Cancel"), cancel).foregroundColor(Color::white).frame({.width = 90}),
                            Spacer(), shutter, Spacer(), Spacer(90)})
                        .padding(Edges::horizontal, 16)
                        .padding(Edges::bottom, 24);

    std::vector<View> actions;
    if (*settingsRecoverable) {
        actions.push_back(Button(L("camera.open_settings", "Open Settings"), [this, keep] {
            auto url = Camera::settingsURL();
            if (!url.empty()) platform::Device::openURL(url);
            if (onCancel) onCancel();
        }));
    }
    actions.push_back(Button(L("common.cancel", "Cancel"), cancel, ButtonRole::cancel));
    View message = Text(*settingsRecoverable
                            ? L("camera.denied_message",
                                "Tundo doesn't have permission to use the camera. Enable it in Settings to take a photo.")
                            : L("camera.no_hardware_message", "The camera isn't available on this device."));

    return VStack({Spacer(), controls})
        .frame({.maxWidth = infinity, .maxHeight = infinity})
        .background(Color::black)
        .onAppear([this, keep] { checkCamera(); })
        .alert(Text(L("camera.unavailable_title", "Camera unavailable")), isAlertPresented.binding(), std::move(actions),
               message);
}

} // namespace tundo
