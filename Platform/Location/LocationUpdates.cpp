#include "Platform/Location/LocationUpdates.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/GeoClueFixes.h"
#include "Platform/Location/detail/InstalledFactory.h"
#include "Platform/UI/Localization.h"

#include <optional>

namespace tundo::platform {

namespace {

// The configured position or the person's fixed place
// (Platform/Location/README.md), looked at again every few seconds while
// updating, else the desktop service's fixes (those less accurate than the
// desired accuracy left out); a move shorter than the distance filter is not
// reported. Without any, a single request fails, saying where to set a
// place, and updating never reports.
class DesktopUpdatingLocationManager final : public detail::DesktopManager<UpdatingLocationManager> {
public:
    ~DesktopUpdatingLocationManager() override { timer_.cancel(); }

    void requestLocation() override {
        if (auto position = detail::knownPosition(); position || !asksService()) {
            answerLater([this, position] { answer(position, detail::NoFix::none); });
            return;
        }
        single_.start(GeoClueLocation::levelFor(desiredAccuracy),
                      [this](std::optional<ConfiguredPosition> position, detail::NoFix why) { answer(position, why); });
    }
    void startUpdatingLocation() override {
        if (updating_) return;
        updating_ = true;
        lastReported_.reset();
        timer_ = mainLoop().postAfter(MainLoop::Duration::zero(), [this] { look(); });
        if (asksService())
            fixes_.start(GeoClueLocation::levelFor(desiredAccuracy), distanceFilter > 0 ? unsigned(distanceFilter) : 0,
                         [this](ConfiguredPosition fix) { serviceFix(fix); }, [](detail::NoFix) {});
    }
    void stopUpdatingLocation() override {
        updating_ = false;
        timer_.cancel();
        fixes_.stop();
    }

private:
    static bool asksService() { return detail::desktopServiceEnabled() && LocationSetting::usesDesktopService(); }

    // No position is a denial the person can mend: the platform's settings
    // page, where they set a place (or the desktop's own privacy settings).
    void answer(const std::optional<ConfiguredPosition>& position, detail::NoFix why) {
        if (!delegate) return;
        if (position) {
            delegate->locationManagerDidUpdateLocations(*this, {position->coordinate});
            return;
        }
        const std::string text =
            why == detail::NoFix::refused
                ? ui::L("location.desktop.refused",
                        "The desktop did not allow Tundo to use your position. Set one in Settings, under Location.")
                      .resolve()
                : ui::L("location.desktop.none_found", "Your position could not be found. Set one in Settings, under Location.")
                      .resolve();
        delegate->locationManagerDidFail(*this, std::make_exception_ptr(LocationServiceError(LocationServiceError::Code::denied, text)));
    }

    void look() {
        if (!updating_) return;
        // Scheduled first: the delegate may stop or destroy us.
        timer_ = mainLoop().postAfter(ConfiguredLocation::pollInterval, [this] { look(); });
        if (auto position = detail::knownPosition()) report(position->coordinate);
    }

    void serviceFix(const ConfiguredPosition& fix) {
        // A position known without the service comes first; a fix coarser than asked is none.
        if (!updating_ || detail::knownPosition()) return;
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
