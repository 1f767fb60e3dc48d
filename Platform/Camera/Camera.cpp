/*
 * Holds the process's one camera backend and forwards questions to it. Each forwarding call works
 * on a copy taken under the mutex and uses it after the lock is released, so a backend may call
 * back in here, and replacing it does not disturb a call already running.
 */
#include "Platform/Camera/Camera.h"

#include "Platform/Device/Device.h"

#include <mutex>

namespace tundo::platform {

namespace {
std::mutex gMutex;
Camera::System& current() {
    static Camera::System system = Camera::none();
    return system;
}
Camera::System snapshot() {
    std::lock_guard lock(gMutex);
    return current();
}
} // namespace

// Fills the three functions that callers invoke without a test; askAgain stays empty, which is why
// Camera::askAgain() checks it.
Camera::System Camera::none() {
    System system;
    system.isAvailable = [] { return false; };
    system.authorizationStatus = [] { return CameraAuthorizationStatus::notDetermined; };
    system.open = [](CameraStream::Events) -> std::unique_ptr<CameraStream> { return nullptr; };
    system.settingsURL = std::string(Device::appSettingsURL);
    return system;
}

bool Camera::isSourceAvailable() { return snapshot().isAvailable(); }
CameraAuthorizationStatus Camera::authorizationStatus() { return snapshot().authorizationStatus(); }
std::unique_ptr<CameraStream> Camera::open(CameraStream::Events events) { return snapshot().open(std::move(events)); }
std::string Camera::settingsURL() { return snapshot().settingsURL; }
void Camera::askAgain() {
    if (auto forget = snapshot().askAgain) forget();
}

void Camera::setSystem(System system) {
    std::lock_guard lock(gMutex);
    current() = std::move(system);
}

void Camera::reset() { setSystem(none()); }

} // namespace tundo::platform
