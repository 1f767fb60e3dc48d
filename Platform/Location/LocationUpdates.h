#pragma once

// Continuous position updates on top of the location manager, and the
// location service's own failures. A running manager reports a new position
// through its delegate each time the device has moved by the distance filter;
// requestLocation() still asks for a single one. The desktop's manager is
// allowed and reports the configured position (ConfiguredLocation.h); without
// one it never reports while updating and answers a single request with a
// `locationUnknown` failure. Tests and other front-ends install their own
// managers through setFactory().

#include "Platform/Location/LocationManager.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace tundo::platform {

// A failure of the location service, in its own error domain.
class LocationServiceError : public std::exception {
public:
    static constexpr const char* domain = "kCLErrorDomain";
    enum class Code { locationUnknown = 0, denied = 1, network = 2 };

    LocationServiceError(Code code, std::string message) : code(code), message(std::move(message)) {}

    const Code code;
    const std::string message;
    const char* what() const noexcept override { return message.c_str(); }
};

class UpdatingLocationManager : public LocationManager {
public:
    using Factory = std::function<std::unique_ptr<UpdatingLocationManager>()>;

    static constexpr double accuracyBest = -1;
    static constexpr double accuracyHundredMeters = 100;
    static constexpr double distanceFilterNone = -1;

    // Metres; what the service aims for and how far the device moves between reports.
    double desiredAccuracy = accuracyBest;
    double distanceFilter = distanceFilterNone;

    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;

    // A new manager from the installed factory (the desktop's by default).
    static std::unique_ptr<UpdatingLocationManager> make();
    // Empty puts the desktop's back.
    static void setFactory(Factory factory);
};

} // namespace tundo::platform
