#pragma once

// The device camera as the task photos section uses it: whether there is
// one, the full-screen picker that takes one photo, and the JPEG encoding of
// that photo. By default the platform's camera (Platform/Camera) through the
// shared CameraPicker, its photo encoded by Platform/ImageTranscoding;
// without a camera the source dialog leaves the camera out.
// A test puts its own in the environment.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct TaskPhotoCamera {
    using OnImage = std::function<void(const platform::ui::Bitmap&)>;

    std::function<bool()> isAvailable;
    // Calls onImage with the unedited photo, or onCancel.
    std::function<platform::ui::View(OnImage onImage, std::function<void()> onCancel)> picker;
    // The photo's JPEG bytes at a quality in 0...1; none when it cannot be encoded.
    std::function<std::optional<std::string>(const platform::ui::Bitmap&, double quality)> jpegData;
};

struct TaskPhotoCameraKey {
    using Value = TaskPhotoCamera;
    static Value defaultValue();
};

} // namespace tundo
