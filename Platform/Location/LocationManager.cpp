#include "Platform/Location/LocationManager.h"

#include "Platform/Runtime/MainLoop.h"

#include <mutex>

namespace tundo::platform {

namespace {

// No location service on the desktop: permission is not the obstacle, a
// position simply never comes.
class DesktopLocationManager final : public LocationManager {
public:
    ~DesktopLocationManager() override { *alive_ = false; }

    LocationAuthorizationStatus authorizationStatus() const override {
        return LocationAuthorizationStatus::authorizedWhenInUse;
    }
    void requestWhenInUseAuthorization() override {}
    void requestLocation() override {
        auto alive = alive_;
        mainLoop().post([this, alive] {
            if (*alive && delegate) delegate->locationManagerDidUpdateLocations(*this, {});
        });
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

std::mutex factoryMutex;
LocationManager::Factory& installedFactory() {
    static LocationManager::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<LocationManager> LocationManager::make() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex);
        factory = installedFactory();
    }
    if (factory) return factory();
    return std::make_unique<DesktopLocationManager>();
}

void LocationManager::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex);
    installedFactory() = std::move(factory);
}

} // namespace tundo::platform
