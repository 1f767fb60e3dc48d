#include "Platform/Location/LocationUpdates.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/GeoClueFixes.h"
#include "Platform/Location/detail/InstalledFactory.h"

#include <optional>

namespace tundo::platform {

namespace {

// The configured position (Platform/Location/README.md), looked at again
// every few seconds while updating, else GeoClue's fixes where it runs
// (those less accurate than the desired accuracy left out); a move shorter
// than the distance filter is not reported. Without either, a single
// request fails as the service fails when it has no fix, and updating
// never reports.
class DesktopUpdatingLocationManager final : public detail::DesktopManager<UpdatingLocationManager> {
public:
    ~DesktopUpdatingLocationManager() override { timer_.cancel(); }

    void requestLocation() override {
        if (auto position = ConfiguredLocation::current(); position || !GeoClueLocation::enabled()) {
            answerLater([this, position] { answer(position); });
            return;
        }
        single_.start(GeoClueLocation::levelFor(desiredAccuracy), [this](std::optional<ConfiguredPosition> position) { answer(position); });
    }
    void startUpdatingLocation() override {
        if (updating_) return;
        updating_ = true;
        lastReported_.reset();
        timer_ = mainLoop().postAfter(MainLoop::Duration::zero(), [this] { look(); });
        if (GeoClueLocation::enabled())
            fixes_.start(GeoClueLocation::levelFor(desiredAccuracy), distanceFilter > 0 ? unsigned(distanceFilter) : 0,
                         [this](ConfiguredPosition fix) { geoClueFix(fix); }, [] {});
    }
    void stopUpdatingLocation() override {
        updating_ = false;
        timer_.cancel();
        fixes_.stop();
    }

private:
    void answer(const std::optional<ConfiguredPosition>& position) {
        if (!delegate) return;
        if (position) {
            delegate->locationManagerDidUpdateLocations(*this, {position->coordinate});
            return;
        }
        delegate->locationManagerDidFail(
            *this, std::make_exception_ptr(LocationServiceError(LocationServiceError::Code::locationUnknown,
                                                                "The location could not be determined.")));
    }

    void look() {
        if (!updating_) return;
        // Scheduled first: the delegate may stop or destroy us.
        timer_ = mainLoop().postAfter(ConfiguredLocation::pollInterval, [this] { look(); });
        if (auto position = ConfiguredLocation::current()) report(position->coordinate);
    }

    void geoClueFix(const ConfiguredPosition& fix) {
        // A configured position comes first; a fix coarser than asked is none.
        if (!updating_ || ConfiguredLocation::current()) return;
        if (desiredAccuracy > 0 && !(fix.accuracy <= desiredAccuracy)) return;
        report(fix.coordinate);
    }

    void report(const LocationCoordinate& coordinate) {
        if (lastReported_ && distanceFilter > 0 && ConfiguredLocation::distance(*lastReported_, coordinate) < distanceFilter)
            return;
        lastReported_ = coordinate;
        if (delegate) delegate->locationManagerDidUpdateLocations(*this, {coordinate});
    }

    bool updating_ = false;
    std::optional<LocationCoordinate> lastReported_;
    TimerHandle timer_;
    detail::GeoClueRequest single_;
    detail::GeoClueFixes fixes_;
};

detail::InstalledFactory<UpdatingLocationManager>& installedFactory() {
    static detail::InstalledFactory<UpdatingLocationManager> factory;
    return factory;
}

} // namespace

std::unique_ptr<UpdatingLocationManager> UpdatingLocationManager::make() {
    return installedFactory().make<DesktopUpdatingLocationManager>();
}

void UpdatingLocationManager::setFactory(Factory factory) { installedFactory().install(std::move(factory)); }

} // namespace tundo::platform
