#include "Platform/Camera/Camera.h"

#include <mutex>

namespace tundo::platform {

namespace {
std::mutex gMutex;
Camera::System& current() {
    static Camera::System system = Camera::desktop();
    return system;
}
Camera::System snapshot() {
    std::lock_guard lock(gMutex);
    return current();
}
} // namespace

Camera::System Camera::desktop() {
    System system;
    system.isAvailable = [] { return false; };
    system.authorizationStatus = [] { return CameraAuthorizationStatus::notDetermined; };
    system.capturePhoto = []() -> std::optional<ui::Bitmap> { return std::nullopt; };
    return system;
}

bool Camera::isSourceAvailable() { return snapshot().isAvailable(); }
CameraAuthorizationStatus Camera::authorizationStatus() { return snapshot().authorizationStatus(); }
std::optional<ui::Bitmap> Camera::capturePhoto() { return snapshot().capturePhoto(); }
std::string Camera::settingsURL() { return snapshot().settingsURL; }

void Camera::setSystem(System system) {
    std::lock_guard lock(gMutex);
    current() = std::move(system);
}

void Camera::reset() { setSystem(desktop()); }

} // namespace tundo::platform
