#include "Tundo/TaskPosting/TaskPhotoCamera.h"

#include "Platform/Camera/Camera.h"
#include "Tundo/Components/CameraPicker.h"

namespace tundo {

using namespace platform::ui;

TaskPhotoCamera TaskPhotoCameraKey::defaultValue() {
    TaskPhotoCamera camera;
    camera.isAvailable = [] { return platform::Camera::isSourceAvailable(); };
    camera.picker = [](TaskPhotoCamera::OnImage onImage, std::function<void()> onCancel) {
        return View(CameraPicker(std::move(onImage), std::move(onCancel)));
    };
    // No JPEG encoder is in the dependency set (Platform/Images writes PNG
    // only), so a photo taken here is not uploaded.
    camera.jpegData = [](const Bitmap&, double) -> std::optional<std::string> { return std::nullopt; };
    return camera;
}

} // namespace tundo
