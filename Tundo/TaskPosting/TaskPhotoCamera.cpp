#include "Tundo/TaskPosting/TaskPhotoCamera.h"

namespace tundo {

using namespace platform::ui;

TaskPhotoCamera TaskPhotoCameraKey::defaultValue() {
    TaskPhotoCamera camera;
    camera.isAvailable = [] { return false; };
    camera.picker = [](TaskPhotoCamera::OnImage, std::function<void()> onCancel) {
        return VStack({.spacing = 16},
                      {Text(L("camera.no_hardware_message", "The camera isn't available on this device.")),
                       Button(L("common.cancel", "Cancel"), [onCancel] { if (onCancel) onCancel(); })})
            .padding(24);
    };
    camera.jpegData = [](const Bitmap&, double) -> std::optional<std::string> { return std::nullopt; };
    return camera;
}

} // namespace tundo
