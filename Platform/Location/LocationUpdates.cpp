#include "Platform/Location/LocationUpdates.h"

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/InstalledFactory.h"

#include <optional>

namespace tundo::platform {

namespace {

// The configured position (Platform/Location/README.md), looked at again
// every few seconds while updating; a move shorter than the distance filter
// is not reported. Without one, a single request fails as the service fails
// when it has no fix, and updating never reports.
class DesktopUpdatingLocationManager final : public detail::DesktopManager<UpdatingLocationManager> {
public:
    ~DesktopUpdatingLocationManager() override { timer_.cancel(); }

    void requestLocation() override {
        answerLater([this] {
            if (!delegate) return;
            if (auto position = ConfiguredLocation::current()) {
                delegate->locationManagerDidUpdateLocations(*this, {position->coordinate});
                return;
            }
            delegate->locationManagerDidFail(
                *this, std::make_exception_ptr(LocationServiceError(LocationServiceError::Code::locationUnknown,
                                                                    "The location could not be determined.")));
        });
    }
    void startUpdatingLocation() override {
        if (updating_) return;
        updating_ = true;
        lastReported_.reset();
        timer_ = mainLoop().postAfter(MainLoop::Duration::zero(), [this] { look(); });
    }
    void stopUpdatingLocation() override {
        updating_ = false;
        timer_.cancel();
    }

private:
    void look() {
        if (!updating_) return;
        // Scheduled first: the delegate may stop or destroy us.
        timer_ = mainLoop().postAfter(ConfiguredLocation::pollInterval, [this] { look(); });
        auto position = ConfiguredLocation::current();
        if (!position) return;
        if (lastReported_ && distanceFilter > 0 &&
            ConfiguredLocation::distance(*lastReported_, position->coordinate) < distanceFilter)
            return;
        lastReported_ = position->coordinate;
        if (delegate) delegate->locationManagerDidUpdateLocations(*this, {position->coordinate});
    }

    bool updating_ = false;
    std::optional<LocationCoordinate> lastReported_;
    TimerHandle timer_;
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
