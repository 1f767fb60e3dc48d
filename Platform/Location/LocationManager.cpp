#include "Platform/Location/LocationManager.h"

#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/InstalledFactory.h"

namespace tundo::platform {

namespace {

// No location service on the desktop: permission is not the obstacle, a
// position simply never comes.
class DesktopLocationManager final : public detail::DesktopManager<LocationManager> {
public:
    void requestLocation() override {
        answerLater([this] {
            if (delegate) delegate->locationManagerDidUpdateLocations(*this, {});
        });
    }
};

detail::InstalledFactory<LocationManager>& installedFactory() {
    static detail::InstalledFactory<LocationManager> factory;
    return factory;
}

} // namespace

std::unique_ptr<LocationManager> LocationManager::make() { return installedFactory().make<DesktopLocationManager>(); }

void LocationManager::setFactory(Factory factory) { installedFactory().install(std::move(factory)); }

} // namespace tundo::platform
