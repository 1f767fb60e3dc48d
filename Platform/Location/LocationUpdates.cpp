#include "Platform/Location/LocationUpdates.h"

#include "Platform/Runtime/MainLoop.h"

#include <mutex>

namespace tundo::platform {

namespace {

// No location service on the desktop: permission is granted, but no position
// ever comes. A single request fails as the service fails when it has no fix.
class DesktopUpdatingLocationManager final : public UpdatingLocationManager {
public:
    ~DesktopUpdatingLocationManager() override { *alive_ = false; }

    LocationAuthorizationStatus authorizationStatus() const override {
        return LocationAuthorizationStatus::authorizedWhenInUse;
    }
    void requestWhenInUseAuthorization() override {}
    void requestLocation() override {
        auto alive = alive_;
        mainLoop().post([this, alive] {
            if (!*alive || !delegate) return;
            delegate->locationManagerDidFail(
                *this, std::make_exception_ptr(LocationServiceError(LocationServiceError::Code::locationUnknown,
                                                                    "The location could not be determined.")));
        });
    }
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::mutex factoryMutex;
UpdatingLocationManager::Factory& installedFactory() {
    static UpdatingLocationManager::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<UpdatingLocationManager> UpdatingLocationManager::make() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = installedFactory();
    }
    if (factory) return factory();
    return std::make_unique<DesktopUpdatingLocationManager>();
}

void UpdatingLocationManager::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    installedFactory() = std::move(factory);
}

} // namespace tundo::platform
