#pragma once

// Takes one photo with the device camera and hands it to its owner; when the
// camera cannot be used it says why in an alert and, when the user can fix
// it, offers the app's settings. The owner presents it (full screen) and
// dismisses it in `onImage` and `onCancel`; the picker never closes itself.
// The camera itself is the platform's capture view (Platform/Camera): a live
// preview, the shutter, then Retake or Use Photo.

#include "Platform/UI/UI.h"

#include <functional>

namespace tundo {

struct CameraPicker : platform::ui::Component {
    CameraPicker(std::function<void(const platform::ui::Bitmap&)> onImage, std::function<void()> onCancel);

    std::function<void(const platform::ui::Bitmap&)> onImage;
    std::function<void()> onCancel;

    platform::ui::State<bool> isAlertPresented{false};
    platform::ui::State<bool> settingsRecoverable{false};
    platform::ui::State<bool> checked{false};
    // Whether the camera may be opened, as read when the picker appeared.
    platform::ui::State<bool> usable{false};

    platform::ui::View body() override;

private:
    void checkCamera();
    void presentUnavailableAlert(bool recoverable);
};

} // namespace tundo
