#pragma once

// Our stand-in for the platform's location manager: the app's permission to
// read the device's position, asking for it, and one position on request.
// Answers reach the delegate on the main loop, never from inside the call
// that asked. The desktop's manager is allowed and finds the configured
// position (ConfiguredLocation.h), or none (an update without locations).
// Tests and other front-ends put their own managers in place through
// setFactory().

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tundo::platform {

struct LocationCoordinate {
    double latitude = 0;   // degrees
    double longitude = 0;  // degrees
    friend bool operator==(const LocationCoordinate&, const LocationCoordinate&) = default;
};

enum class LocationAuthorizationStatus { notDetermined, restricted, denied, authorizedWhenInUse, authorizedAlways };

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager) = 0;
    // Oldest first; may be empty.
    virtual void locationManagerDidUpdateLocations(LocationManager& manager,
                                                   const std::vector<LocationCoordinate>& locations) = 0;
    virtual void locationManagerDidFail(LocationManager& manager, std::exception_ptr error) = 0;
};

class LocationManager {
public:
    using Factory = std::function<std::unique_ptr<LocationManager>()>;

    virtual ~LocationManager() = default;

    // Not owned; must outlive the manager or be reset before it goes.
    LocationManagerDelegate* delegate = nullptr;

    virtual LocationAuthorizationStatus authorizationStatus() const = 0;
    // Asks the user once; the answer comes as a change of authorisation.
    virtual void requestWhenInUseAuthorization() = 0;
    // One position, as an update or a failure.
    virtual void requestLocation() = 0;

    // A new manager from the installed factory (the desktop's by default).
    static std::unique_ptr<LocationManager> make();
    // Empty puts the desktop's back.
    static void setFactory(Factory factory);
};

} // namespace tundo::platform
