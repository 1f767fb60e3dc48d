#include "Platform/Location/LocationManager.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/InstalledFactory.h"

namespace tundo::platform {

namespace {

// The configured position (Platform/Location/README.md); without one,
// permission is not the obstacle, a position simply never comes.
class DesktopLocationManager final : public detail::DesktopManager<LocationManager> {
public:
    void requestLocation() override {
        answerLater([this] {
            if (!delegate) return;
            std::vector<LocationCoordinate> locations;
            if (auto position = ConfiguredLocation::current()) locations.push_back(position->coordinate);
            delegate->locationManagerDidUpdateLocations(*this, locations);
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
