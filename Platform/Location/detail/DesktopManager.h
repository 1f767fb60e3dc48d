#pragma once

// What the desktop's location managers share: there is no location service,
// so permission is granted at once, and an answer posted to the main loop is
// dropped when the manager is gone by then.

#include "Platform/Location/LocationManager.h"
#include "Platform/Runtime/MainLoop.h"

#include <memory>
#include <utility>

namespace tundo::platform::detail {

template <class Base>
class DesktopManager : public Base {
public:
    ~DesktopManager() override { *alive_ = false; }

    LocationAuthorizationStatus authorizationStatus() const override {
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
