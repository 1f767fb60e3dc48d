#pragma once

// The hourly work of one agreement: its billing view and running quote, the
// helper's check-in and check-out with one fresh position each, and the
// retry of a declined charge. Every failure becomes one message, and a flag
// tells when missing location permission caused it. Main loop only.

#include "Platform/Location/LocationUpdates.h"
#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Published.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

// The location failures of hourly work, in their own error domain.
class HourlyLocationError : public std::exception {
public:
    static constexpr const char* domain = "Tundo.Hourly";
    enum class Code { permissionRequired = 1, inProgress = 2 };

    explicit HourlyLocationError(Code code);
    const Code code;
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// One position per request, asking for permission first when the user has
// not decided yet. At most one request waits at a time.
class LocationCoordinator : private platform::LocationManagerDelegate {
public:
    LocationCoordinator() = default;
    ~LocationCoordinator() override;
    LocationCoordinator(const LocationCoordinator&) = delete;
    LocationCoordinator& operator=(const LocationCoordinator&) = delete;

    // Fails at once with `inProgress` while a request waits, and with
    // `permissionRequired` when location is refused; a failure of the
    // location service comes through unchanged.
    platform::Task<platform::LocationCoordinate> requestOnce();

private:
    void locationManagerDidChangeAuthorization(platform::LocationManager& manager) override;
    void locationManagerDidUpdateLocations(platform::LocationManager& manager,
                                           const std::vector<platform::LocationCoordinate>& locations) override;
    void locationManagerDidFail(platform::LocationManager& manager, std::exception_ptr error) override;
    void resolve(std::exception_ptr error, std::optional<platform::LocationCoordinate> coordinate);
    // Lets the manager go after its callback has returned.
    void releaseManager();

    std::unique_ptr<platform::UpdatingLocationManager> manager_;
    std::optional<platform::Completer<platform::LocationCoordinate>> continuation_;
};

class HourlyCheckInOutModel : public platform::ObservableObject {
public:
    HourlyCheckInOutModel();

    platform::Published<std::optional<AgreementBillingView>> agreement{this, std::nullopt};
    platform::Published<std::optional<FeeBreakdownPayload>> runningQuote{this, std::nullopt};
    platform::Published<bool> busy{this, false};
    platform::Published<std::optional<std::string>> errorMessage{this, std::nullopt};
    platform::Published<bool> locationDenied{this, false};

    // Loads the billing view, then the running quote; remembers the services
    // for check-in and check-out.
    platform::Task<void> refresh(std::string agreementId, std::shared_ptr<AppServices> services);
    platform::Task<void> checkin(std::string agreementId);
    // isFinal false pauses the session; true ends the work and charges the card.
    platform::Task<void> checkout(std::string agreementId, bool isFinal);
    platform::Task<void> retry(std::string agreementId, std::shared_ptr<AppServices> services);

private:
    void present(std::exception_ptr error);
    platform::Task<void> checkInOrOut(std::string agreementId, std::optional<bool> checkoutFinal);

    std::shared_ptr<AppServices> servicesRef_;
    std::unique_ptr<LocationCoordinator> locationDelegate_;
};

} // namespace tundo
