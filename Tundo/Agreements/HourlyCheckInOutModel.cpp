/*
 * Runs the hourly work of an agreement: a refresh loads the billing view and the quote, a check-in
 * or check-out first waits for one position and then sends it, and a retry asks for the charge
 * again and reloads. The coordinator turns the location manager's callbacks into a single awaited
 * result; a request gets its own manager, and the stored completer ties callback to waiter. The
 * model's published fields carry the outcome. refresh() has to come before check-in or check-out,
 * because it leaves the services they use.
 */
#include "Tundo/Agreements/HourlyCheckInOutModel.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/ScreenCall.h"

namespace tundo {

using namespace platform;
using platform::ui::L;

namespace {

bool isRefused(LocationAuthorizationStatus status) {
    return status == LocationAuthorizationStatus::denied || status == LocationAuthorizationStatus::restricted;
}

std::exception_ptr permissionError() {
    return std::make_exception_ptr(HourlyLocationError(HourlyLocationError::Code::permissionRequired));
}

} // namespace

// The text is looked up here and kept, so what(), which may not throw, only hands out a pointer
// that lasts as long as the error.
HourlyLocationError::HourlyLocationError(Code code) : code(code) {
    message_ = code == Code::permissionRequired
                   ? L("hourly.location_permission_required", "Location permission is required to check in.").resolve()
                   : L("hourly.location_in_progress", "Already getting your location, hang tight…").resolve();
}

// ---- one position -----------------------------------------------------------------

LocationCoordinator::~LocationCoordinator() {
    // Detaches first, since the manager has this object as its delegate and must not call into it
    // during destruction.
    if (manager_) manager_->delegate = nullptr;
}

Task<LocationCoordinate> LocationCoordinator::requestOnce() {
    // A request whose waiter was cancelled no longer counts as pending.
    if (continuation_ && !continuation_->isCompleted()) throw HourlyLocationError(HourlyLocationError::Code::inProgress);
    co_return co_await awaitCompletion<LocationCoordinate>([this](Completer<LocationCoordinate> completer) {
        // Stored before the delegate is set, because the callbacks settle the request through
        // continuation_.
        continuation_ = completer;
        // A refused or cancelled request leaves its manager behind; detaching it here keeps its
        // late callbacks from settling the new request.
        releaseManager();
        manager_ = UpdatingLocationManager::make();
        manager_->delegate = this;
        const LocationAuthorizationStatus status = manager_->authorizationStatus();
        if (isRefused(status)) {
            // The manager stays until the next request replaces it.
            auto pending = *continuation_;
            continuation_.reset();
            pending.fail(permissionError());
        } else if (status == LocationAuthorizationStatus::notDetermined) {
            // The user's decision comes back through locationManagerDidChangeAuthorization, which
            // fails the request on a refusal and asks for the position again on a grant.
            manager_->requestWhenInUseAuthorization();
            manager_->requestLocation();
        } else {
            manager_->requestLocation();
        }
    });
}

// Settles the waiting request at most once: the completer is taken out before it is completed, so
// a later callback finds none and only releases the manager. Without an error the coordinate must
// hold a value, as it is dereferenced unchecked.
void LocationCoordinator::resolve(std::exception_ptr error, std::optional<LocationCoordinate> coordinate) {
    if (continuation_) {
        auto pending = *continuation_;
        continuation_.reset();
        if (error) pending.fail(error);
        else pending.resolve(*coordinate);
    }
    releaseManager();
}

void LocationCoordinator::releaseManager() {
    if (!manager_) return;
    manager_->delegate = nullptr;
    // resolve() runs inside the manager's own callback, so destroying the manager here would pull
    // it from under its caller. The posted closure does nothing but hold it until the main loop
    // gets there; shared ownership makes that closure copyable.
    auto released = std::shared_ptr<UpdatingLocationManager>(std::move(manager_));
    mainLoop().post([released] {});
}

void LocationCoordinator::locationManagerDidChangeAuthorization(LocationManager& manager) {
    const LocationAuthorizationStatus status = manager.authorizationStatus();
    // notDetermined matches neither branch: the request goes on waiting until the user decides.
    if (isRefused(status)) resolve(permissionError(), std::nullopt);
    else if (status != LocationAuthorizationStatus::notDetermined) manager.requestLocation();
}

void LocationCoordinator::locationManagerDidUpdateLocations(LocationManager&, const std::vector<LocationCoordinate>& locations) {
    if (locations.empty()) return;  // still waiting for a position
    // Of several positions the last is taken: with three in the list, the third answers the
    // request.
    resolve(nullptr, locations.back());
}

void LocationCoordinator::locationManagerDidFail(LocationManager&, std::exception_ptr error) { resolve(error, std::nullopt); }

// ---- the model ----------------------------------------------------------------------

HourlyCheckInOutModel::HourlyCheckInOutModel() : locationDelegate_(std::make_unique<LocationCoordinator>()) {}

Task<void> HourlyCheckInOutModel::refresh(std::string agreementId, std::shared_ptr<AppServices> services) {
    // Kept before the first wait, so check-in and check-out have their services even when the
    // loading below fails.
    servicesRef_ = services;
    auto api = services->paymentsApi;
    // A refresh cut short (the section went away) reports nothing.
    if (auto answer = co_await screenCall(api->agreementBillingView(agreementId), {.failure = errorMessage});
        answer && answer->agreement)
        agreement = std::move(answer->agreement);
    // Without a quote the last one stays; a missing quote is not worth a message.
    if (auto quote = co_await screenCall(api->hourlyQuote(agreementId), {.whenCancelled = WhenCancelled::carryOn}))
        runningQuote = std::move(quote->feeBreakdown);
}


Task<void> HourlyCheckInOutModel::checkin(std::string agreementId) { co_await checkInOrOut(std::move(agreementId), std::nullopt); }

Task<void> HourlyCheckInOutModel::checkout(std::string agreementId, bool isFinal) {
    co_await checkInOrOut(std::move(agreementId), isFinal);
}

// checkoutFinal carries both the choice of call and its argument: no value is a check-in, false a
// pausing check-out, true a final one. The branch below asks whether a value is there, not what it
// is, so checkout(id, false) still checks out.
Task<void> HourlyCheckInOutModel::checkInOrOut(std::string agreementId, std::optional<bool> checkoutFinal) {
    if (!servicesRef_) co_return;
    // This copy keeps the services alive across the waits, even if a refresh replaces servicesRef_
    // meanwhile.
    std::shared_ptr<AppServices> services = servicesRef_;
    errorMessage = std::nullopt;
    locationDenied = false;
    // Where the user stands, then the check-in or check-out there: a failure
    // of either is told the same way.
    auto checkHere = [this, services, agreementId, checkoutFinal]() -> Task<void> {
        const LocationCoordinate position = co_await locationDelegate_->requestOnce();
        auto api = services->paymentsApi;
        std::optional<AgreementBillingView> updated;
        if (checkoutFinal) {
            CheckoutResponse answer = co_await api->checkout(
                agreementId, CheckoutRequest::make(position.latitude, position.longitude, *checkoutFinal, std::nullopt, std::nullopt));
            updated = std::move(answer.agreement);
        } else {
            CheckinResponse answer =
                co_await api->checkin(agreementId, CheckinRequest{position.latitude, position.longitude, std::nullopt, std::nullopt});
            updated = std::move(answer.agreement);
        }
        // An answer without an agreement leaves the billing view as it was.
        if (updated) agreement = std::move(updated);
    };
    // checkHere is a coroutine that reads its captures from the closure object, not from its own
    // frame, so the closure has to stay a local that outlives this wait.
    co_await screenCall(checkHere(), {.busy = busy,
                                      .whenCancelled = WhenCancelled::carryOn,
                                      .onFailure = [this](std::exception_ptr error) { present(error); }});
}


Task<void> HourlyCheckInOutModel::retry(std::string agreementId, std::shared_ptr<AppServices> services) {
    // Set by hand rather than through screenCall, so that the flag spans both the charge and the
    // reload after it; the early return has to clear it as well.
    busy = true;
    auto answer = co_await screenCall(services->paymentsApi->retryCharge(agreementId),
                                      {.whenCancelled = WhenCancelled::carryOn,
                                       .onFailure = [this](std::exception_ptr error) { present(error); }});
    if (!answer) {
        busy = false;
        co_return;
    }
    errorMessage = std::nullopt;
    // The reload can write errorMessage itself, so the message for the outcome is set after it;
    // the other way round, a failed reload could replace it. Outcomes other than the two below add
    // no message.
    co_await refresh(agreementId, services);
    if (answer->outcome == "requires_action") {
        errorMessage = L("hourly.retry_requires_action",
                         "Your bank needs to confirm this payment before it can go through. A plain retry won't clear it — please "
                         "contact support to finish the charge.")
                           .resolve();
    } else if (answer->outcome == "payment_pending") {
        // With the code "expired_card" the text begins "The card was declined (expired_card)."; an
        // empty code gets the plain text, as it would leave bare parentheses.
        if (answer->declineCode && !answer->declineCode->empty())
            errorMessage = L("hourly.retry_declined_code", "The card was declined (%@). Update your payment method and try again.",
                             *answer->declineCode)
                               .resolve();
        else errorMessage = L("hourly.retry_declined", "The card was declined. Update your payment method and try again.").resolve();
    }
    busy = false;
}


void HourlyCheckInOutModel::present(std::exception_ptr error) {
    // Rethrowing lets the catch clauses sort the error by type. HourlyLocationError derives from
    // std::exception, so its clause has to stand before the general one, or locationDenied would
    // not be set.
    try {
        std::rethrow_exception(error);
    } catch (const HourlyLocationError& e) {
        if (e.code == HourlyLocationError::Code::permissionRequired) locationDenied = true;
        errorMessage = std::string(e.what());
    } catch (const LocationServiceError& e) {
        if (e.code == LocationServiceError::Code::denied) locationDenied = true;
        errorMessage = std::string(e.what());
    } catch (const std::exception&) {
        errorMessage = failureMessage(std::current_exception());
    } catch (...) {
        errorMessage = L("hourly.error_generic", "Something went wrong. Please try again.").resolve();
    }
}


} // namespace tundo
