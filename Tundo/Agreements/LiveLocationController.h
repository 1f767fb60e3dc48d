#pragma once

// While an agreement's work is in progress: fetches the other party's
// position every 30 seconds and publishes it, and, when the user's privacy
// setting allows it, sends the device's own position at most once a minute.
// The task detail screen owns one for its life and drives it with attach(),
// sync() after every load, and stop() when it goes away.

#include "Platform/Location/LocationUpdates.h"
#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreModel/AgreementActionRecords.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
struct AgreementDocument;

class LiveLocationController : public platform::ObservableObject, private platform::LocationManagerDelegate {
public:
    static constexpr std::chrono::seconds pollInterval{30};
    static constexpr std::chrono::seconds submitInterval{60};

    LiveLocationController();
    ~LiveLocationController() override;
    LiveLocationController(const LiveLocationController&) = delete;
    LiveLocationController& operator=(const LiveLocationController&) = delete;

    // The other party's position from the last successful poll.
    platform::Published<std::optional<LiveLocationEnvelope>> location{this, std::nullopt};
    // The last failure of a poll or of the location service; never cleared.
    platform::Published<std::optional<std::string>> errorMessage{this, std::nullopt};

    void attach(std::shared_ptr<AppServices> services);
    // Tracks the agreement while its status is "in_progress"; anything else stops.
    void sync(const std::optional<AgreementDocument>& agreement);
    void stop();

    // What the controller is doing, for its host and tests.
    const std::optional<std::string>& trackedAgreementId() const { return agreementId_; }
    bool isSendingPosition() const { return isManagerActive_; }

private:
    void startPolling(const std::string& agreementId);
    void startSubmitting();
    void startManagerForAuthorization();
    void refreshLocationSharingPreference();

    void locationManagerDidChangeAuthorization(platform::LocationManager& manager) override;
    void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                           const std::vector<platform::LocationCoordinate>& locations) override;
    void locationManagerDidFail(platform::LocationManager& manager, std::exception_ptr error) override;

    std::shared_ptr<AppServices> services_;
    std::optional<platform::TaskHandle> pollTask_;
    std::optional<std::string> agreementId_;
    std::unique_ptr<platform::UpdatingLocationManager> locationManager_;
    bool isManagerActive_ = false;
    std::optional<std::chrono::system_clock::time_point> lastGeoSubmit_;
    bool shareLocationActive_ = false;
    // The tasks' weak hold on the controller: false once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tundo
