#include "Tundo/People/OneShotLocation.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/UI/Localization.h"

namespace tundo {

using platform::LocationAuthorizationStatus;
using platform::LocationCoordinate;
using platform::LocationManager;
using platform::ui::L;

// One request: the manager, and the completer the answer goes to. It is its
// manager's delegate, so it lives until the outcome releases the manager.
struct OneShotLocation::Request final : platform::LocationManagerDelegate {
    std::unique_ptr<LocationManager> manager;
    std::optional<platform::Completer<LocationCoordinate>> completer;

    void start() {
        manager = LocationManager::make();
        manager->delegate = this;
        switch (manager->authorizationStatus()) {
        case LocationAuthorizationStatus::denied:
        case LocationAuthorizationStatus::restricted: fail(LocationError::permissionDenied); break;
        case LocationAuthorizationStatus::notDetermined: manager->requestWhenInUseAuthorization(); break;
        case LocationAuthorizationStatus::authorizedWhenInUse:
        case LocationAuthorizationStatus::authorizedAlways: manager->requestLocation(); break;
        }
    }

    // Also when the position was asked for already: the first answer ends
    // the request, a second one finds it over.
    void locationManagerDidChangeAuthorization(LocationManager& m) override {
        switch (m.authorizationStatus()) {
        case LocationAuthorizationStatus::notDetermined: return;  // not answered yet
        case LocationAuthorizationStatus::denied:
        case LocationAuthorizationStatus::restricted: fail(LocationError::permissionDenied); return;
        case LocationAuthorizationStatus::authorizedWhenInUse:
        case LocationAuthorizationStatus::authorizedAlways: m.requestLocation(); return;
        }
    }
    // Every outcome ends the request: the manager goes also when nothing
    // was waiting any more.
    void locationManagerDidUpdateLocations(LocationManager&, const std::vector<LocationCoordinate>& locations) override {
        if (locations.empty()) return fail(LocationError::unavailable);
        auto done = completer;
        finish();
        if (done) done->resolve(locations.back());
    }
    void locationManagerDidFail(LocationManager&, std::exception_ptr error) override {
        auto done = completer;
        finish();
        if (done) done->fail(error);
    }

    void fail(LocationError kind) {
        auto done = completer;
        finish();
        if (done) done->fail(std::make_exception_ptr(Error(kind)));
    }
    // The manager is released after each outcome (later, not from inside
    // its own callback).
    void finish() {
        completer.reset();
        if (manager) {
            manager->delegate = nullptr;
            auto released = std::shared_ptr<LocationManager>(std::move(manager));
            platform::mainLoop().post([released] {});
        }
    }
};

OneShotLocation::Error::Error(LocationError kind) : kind(kind), message_(localizedDescription(kind)) {}

std::string OneShotLocation::localizedDescription(LocationError kind) {
    switch (kind) {
    case LocationError::permissionDenied: return L("location.permission_denied", "Location permission denied.").resolve();
    case LocationError::unavailable: return L("location.unavailable", "Could not read your location.").resolve();
    case LocationError::busy: return L("location.busy", "Already getting your location, hang tight…").resolve();
    }
    return {};
}

OneShotLocation::OneShotLocation() = default;

OneShotLocation::~OneShotLocation() {
    if (pending_) pending_->finish();
}

platform::Task<LocationCoordinate> OneShotLocation::requestOnce() {
    if (pending_ && pending_->completer) throw Error(LocationError::busy);
    auto request = std::make_shared<Request>();
    pending_ = request;
    try {
        auto coordinate = co_await platform::awaitCompletion<LocationCoordinate>(
            [request](platform::Completer<LocationCoordinate> completer) {
                request->completer = completer;
                request->start();
            });
        if (pending_ == request) pending_.reset();
        co_return coordinate;
    } catch (...) {
        // A cancelled wait leaves no manager behind either.
        request->finish();
        if (pending_ == request) pending_.reset();
        throw;
    }
}

} // namespace tundo
