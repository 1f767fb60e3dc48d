/*
 * Answers a single position request on the desktop: a position known without the service is
 * reported later, otherwise a GeoClue request runs until it yields a fix or gives up. Both paths
 * end in the same report to the delegate, where finding nothing becomes an empty list. Managers
 * come from one process-wide factory slot, which can be replaced.
 */
#include "Platform/Location/LocationManager.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/GeoClueFixes.h"
#include "Platform/Location/detail/InstalledFactory.h"

namespace tundo::platform {

namespace {

// The configured position or the person's fixed place
// (Platform/Location/README.md), else the desktop's service's first fix;
// without any, a position simply never comes (an update without locations).
class DesktopLocationManager final : public detail::DesktopManager<LocationManager> {
public:
    void requestLocation() override {
        // A source set to "fixed" with no stored place is answered here with an empty list; it
        // does not fall back to GeoClue.
        if (auto position = detail::knownPosition();
            position || !detail::desktopServiceEnabled() || !LocationSetting::usesDesktopService()) {
            answerLater([this, position] { report(position); });
            return;
        }
        // The reason for having no fix is dropped, because absence is an empty update here, not a
        // failure.
        geoClue_.start(GeoClueLocation::levelFor(-1),
                       [this](std::optional<ConfiguredPosition> position, detail::NoFix) { report(position); });
    }

private:
    void report(const std::optional<ConfiguredPosition>& position) {
        if (!delegate) return;
        std::vector<LocationCoordinate> locations;
        if (position) locations.push_back(position->coordinate);
        delegate->locationManagerDidUpdateLocations(*this, locations);
    }

    detail::GeoClueRequest geoClue_;
};

detail::InstalledFactory<LocationManager>& installedFactory() {
    static detail::InstalledFactory<LocationManager> factory;
    return factory;
}

} // namespace

std::unique_ptr<LocationManager> LocationManager::make() { return installedFactory().make<DesktopLocationManager>(); }

void LocationManager::setFactory(Factory factory) { installedFactory().install(std::move(factory)); }

} // namespace tundo::platform
