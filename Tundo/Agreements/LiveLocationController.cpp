/*
 * Runs two separate flows for the agreement in progress: a cancellable loop polls the other
 * party's position, and the location manager's callbacks send the device's own, gated by the
 * privacy setting and a time limit. attach() and sync() may come in either order, as polling
 * starts once both services and an agreement are there. Tasks and posted closures hold alive_ and
 * test it before they touch the controller, because they can outlive it.
 */
#include "Tundo/Agreements/LiveLocationController.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/MainLoop.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;

namespace {

bool isAuthorized(LocationAuthorizationStatus status) {
    return status == LocationAuthorizationStatus::authorizedAlways || status == LocationAuthorizationStatus::authorizedWhenInUse;
}

} // namespace

LiveLocationController::LiveLocationController() : locationManager_(UpdatingLocationManager::make()) {
    locationManager_->delegate = this;
    locationManager_->desiredAccuracy = UpdatingLocationManager::accuracyHundredMeters;
    locationManager_->distanceFilter = 50;
}

// alive_ turns false first, so closures still queued on the main loop and tasks that resume later
// leave without touching the members.
LiveLocationController::~LiveLocationController() {
    *alive_ = false;
    if (pollTask_) pollTask_->cancel();
    if (isManagerActive_) locationManager_->stopUpdatingLocation();
    locationManager_->delegate = nullptr;
}

void LiveLocationController::attach(std::shared_ptr<AppServices> services) {
    // Only the first services start the flows; later ones are picked up by the running poll, which
    // reads services_ on each round. At the first attach the sharing setting is still unread, so
    // startSubmitting() does nothing yet and refreshLocationSharingPreference() starts the
    // sending.
    const bool wasAbsent = !services_;
    services_ = std::move(services);
    if (wasAbsent && agreementId_) {
        startPolling(*agreementId_);
        startSubmitting();
    }
    // This dereferences the services, so attach() needs a non-null pointer.
    refreshLocationSharingPreference();
}

void LiveLocationController::sync(const std::optional<AgreementDocument>& agreement) {
    if (agreement && agreement->status == "in_progress" && agreement->id) {
        // Returning for an agreement already tracked keeps repeated loads from restarting the poll
        // and fetching at once each time.
        if (agreementId_ == agreement->id) return;
        agreementId_ = agreement->id;
        if (!services_) return;
        startPolling(*agreementId_);
        startSubmitting();
        return;
    }
    stop();
}

// The services, the sharing setting and the time of the last sending stay, so a later sync() can
// start again without attach() and still keeps to the sending limit.
void LiveLocationController::stop() {
    if (pollTask_) {
        pollTask_->cancel();
        pollTask_.reset();
    }
    agreementId_.reset();
    location = std::nullopt;
    if (isManagerActive_) {
        locationManager_->stopUpdatingLocation();
        isManagerActive_ = false;
    }
}

void LiveLocationController::startPolling(const std::string& agreementId) {
    if (pollTask_) pollTask_->cancel();
    pollTask_ = spawn([this, alive = alive_, agreementId]() -> Task<void> {
        for (;;) {
            co_await checkCancellation();
            if (!*alive || !services_) co_return;
            // A poll cut by stop() or a newer poll reports nothing.
            std::optional<std::string> failure;
            // The message goes into a local first: the controller may be gone when the call ends,
            // so its own field is written only after alive is tested.
            auto answer = co_await screenCall(services_->agreementsApi->getLiveLocation(agreementId), {.failure = failure});
            if (!*alive) co_return;
            if (answer) location = std::move(*answer);
            if (failure) errorMessage = std::move(failure);
            // The pause begins after the answer, so a call of 2 seconds puts the requests about 32
            // seconds apart. A failed poll pauses and goes on as well, keeping the last position.
            co_await sleepFor(pollInterval);
        }
    });
}

void LiveLocationController::startSubmitting() {
    if (!shareLocationActive_ || isManagerActive_) return;
    // Set even before permission is given, because the authorization callback starts updates only
    // for a manager marked active.
    isManagerActive_ = true;
    startManagerForAuthorization();
}

// Starts the updates when allowed, asks when undecided; without permission
// the manager stays marked active without running.
void LiveLocationController::startManagerForAuthorization() {
    const LocationAuthorizationStatus status = locationManager_->authorizationStatus();
    if (isAuthorized(status)) locationManager_->startUpdatingLocation();
    else if (status == LocationAuthorizationStatus::notDetermined) locationManager_->requestWhenInUseAuthorization();
}

void LiveLocationController::refreshLocationSharingPreference() {
    std::shared_ptr<AppServices> services = services_;
    spawn([this, alive = alive_, services]() -> Task<void> {
        // An unreadable setting counts as sharing switched off.
        const auto answer = co_await screenCall(services->usersApi->getMe(), {.whenCancelled = WhenCancelled::carryOn});
        // A missing answer or missing privacy settings give false; only an explicit true shares
        // the position.
        const bool sharing = answer && answer->user.privacySettings && answer->user.privacySettings->shareLocationActive == true;
        if (!*alive) co_return;
        shareLocationActive_ = sharing;
        if (!sharing) {
            if (isManagerActive_) {
                locationManager_->stopUpdatingLocation();
                isManagerActive_ = false;
            }
        } else if (agreementId_ && !isManagerActive_) {
            // agreementId_ is read after the wait, so tracking that stopped in the meantime does
            // not start the manager.
            isManagerActive_ = true;
            startManagerForAuthorization();
        }
    });
}

void LiveLocationController::locationManagerDidChangeAuthorization(LocationManager& manager) {
    LocationManager* reporting = &manager;
    mainLoop().post([this, alive = alive_, reporting] {
        // The reporting pointer is only compared, never followed, and the status is read when this
        // closure runs, not when the callback came.
        if (!*alive || reporting != locationManager_.get()) return;
        if (isManagerActive_ && isAuthorized(locationManager_->authorizationStatus())) locationManager_->startUpdatingLocation();
    });
}

void LiveLocationController::locationManagerDidUpdateLocations(LocationManager&, const std::vector<LocationCoordinate>& locations) {
    if (locations.empty()) return;
    const LocationCoordinate fix = locations.back();
    spawn([this, alive = alive_, fix]() -> Task<void> {
        if (!*alive || !services_ || !shareLocationActive_) co_return;
        // The check and the stamp happen together, so two fixes arriving at
        // once cannot both be sent.
        const auto now = mainLoop().wallNow();
        // With the limit of 60 seconds, a fix 40 seconds after the last sending is dropped and one
        // at exactly 60 goes out. The stamp precedes the call, so a failed sending uses up its
        // interval too.
        if (lastGeoSubmit_ && now - *lastGeoSubmit_ < submitInterval) co_return;
        lastGeoSubmit_ = now;
        // A lost position is not retried: the next fix comes soon enough.
        co_await screenCall(services_->agreementsApi->updateGeo(GeoUpdateRequest{fix.latitude, fix.longitude}),
                            {.whenCancelled = WhenCancelled::carryOn});
    });
}

void LiveLocationController::locationManagerDidFail(LocationManager&, std::exception_ptr error) {
    std::optional<std::string> description = std::string();
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception&) {
        // This can come back without a text, which is how a cancelled fix leaves at the test
        // below.
        description = failureMessage(std::current_exception());
    } catch (...) {
        description = "The location service failed.";
    }
    if (!description) return;  // a cancelled fix has nothing to tell
    mainLoop().post([this, alive = alive_, description] {
        if (*alive) errorMessage = description;
    });
}

} // namespace tundo
