#include "Platform/Location/LocationUpdates.h"

#include "Platform/Location/detail/DesktopManager.h"
#include "Platform/Location/detail/InstalledFactory.h"

namespace tundo::platform {

namespace {

// No location service on the desktop: permission is granted, but no position
// ever comes. A single request fails as the service fails when it has no fix.
class DesktopUpdatingLocationManager final : public detail::DesktopManager<UpdatingLocationManager> {
public:
    void requestLocation() override {
        answerLater([this] {
            if (!delegate) return;
            delegate->locationManagerDidFail(
                *this, std::make_exception_ptr(LocationServiceError(LocationServiceError::Code::locationUnknown,
                                                                    "The location could not be determined.")));
        });
    }
    void startUpdatingLocation() override {}
    void stopUpdatingLocation() override {}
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
