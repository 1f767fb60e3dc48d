#pragma once

// Our stand-in for the device camera: whether there is one, whether the app
// may use it, and taking one photo. This desktop has no camera: unless a
// `System` is put in place (tests), none is available and nothing is taken.

#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo::platform {

enum class CameraAuthorizationStatus { notDetermined, restricted, denied, authorized };

class Camera {
public:
    struct System {
        std::function<bool()> isAvailable;
        std::function<CameraAuthorizationStatus()> authorizationStatus;
        // The photo as taken (PNG), or nothing.
        std::function<std::optional<ui::Bitmap>()> capturePhoto;
        // Where the app's own settings page opens; empty where there is none.
        std::string settingsURL;
    };
    static System desktop();

    Camera() = delete;

    static bool isSourceAvailable();
    static CameraAuthorizationStatus authorizationStatus();
    static std::optional<ui::Bitmap> capturePhoto();
    static std::string settingsURL();

    static void setSystem(System system);
    static void reset();
};

} // namespace tundo::platform
