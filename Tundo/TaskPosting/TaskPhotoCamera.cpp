/*
 * Supplies the camera that the photos section gets when the environment holds no other: three
 * closures for availability, the picker and JPEG encoding. They capture nothing, so the returned
 * value can be copied freely.
 */
#include "Tundo/TaskPosting/TaskPhotoCamera.h"

#include "Platform/Camera/Camera.h"
#include "Platform/ImageTranscoding/JPEGTranscoding.h"
#include "Tundo/Components/CameraPicker.h"

#include <string_view>

namespace tundo {

using namespace platform::ui;

TaskPhotoCamera TaskPhotoCameraKey::defaultValue() {
    TaskPhotoCamera camera;
    camera.isAvailable = [] { return platform::Camera::isSourceAvailable(); };
    camera.picker = [](TaskPhotoCamera::OnImage onImage, std::function<void()> onCancel) {
        return View(CameraPicker(std::move(onImage), std::move(onCancel)));
    };
    // The camera hands over its raw pixels; any other picture is re-encoded.
    camera.jpegData = [](const Bitmap& photo, double quality) -> std::optional<std::string> {
        // A bitmap without data gives no JPEG, which the caller has to handle.
        if (!photo.data) return std::nullopt;
        const auto& bytes = *photo.data;
        // A row stride marks raw pixels; without one the bytes are taken as an already encoded
        // picture.
        if (photo.bytesPerRow)
            return platform::encodePixelsAsJPEG(bytes.data(), bytes.size(), int(photo.width), int(photo.height), photo.bytesPerRow,
                                                quality);
        return platform::transcodeToJPEG(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), quality);
    };
    return camera;
}

} // namespace tundo
