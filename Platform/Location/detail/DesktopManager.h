#pragma once

// What the desktop's location managers share: the position known without
// asking a service (the configured one, else the person's fixed place), the
// permission (granted, unless the location portal refused this run while the
// person uses the desktop's service), and answers posted to the main loop,
// dropped when the manager is gone by then.

#include "Platform/Location/ConfiguredLocation.h"
#include "Platform/Location/LocationManager.h"
#include "Platform/Location/LocationSetting.h"
#include "Platform/Location/PortalLocation.h"
#include "Platform/Runtime/MainLoop.h"

#include <memory>
#include <optional>
#include <utility>

namespace tundo::platform::detail {

// A configured position is a deployment's explicit choice, so it comes
// first; then the place the person set, when they chose one.
inline std::optional<ConfiguredPosition> knownPosition() {
    if (auto configured = ConfiguredLocation::current()) return configured;
    return LocationSetting::chosenPosition();
}

template <class Base>
class DesktopManager : public Base {
public:
    ~DesktopManager() override { *alive_ = false; }

    LocationAuthorizationStatus authorizationStatus() const override {
        if (PortalLocation::refused() && LocationSetting::usesDesktopService() && !knownPosition())
            return LocationAuthorizationStatus::denied;
        return LocationAuthorizationStatus::authorizedWhenInUse;
    }
    void requestWhenInUseAuthorization() override {}

protected:
    // Runs `answer` on the main loop, unless the manager is gone by then.
    template <class F>
    void answerLater(F answer) {
        mainLoop().post([alive = alive_, answer = std::move(answer)] {
            if (*alive) answer();
        });
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tundo::platform::detail
