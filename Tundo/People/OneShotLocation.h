#pragma once

// One position of the device per request, asking for permission first when
// the user has not yet been asked. Each screen that needs a position (the
// neighbourhood screens, registration, availability, emergency) holds its own
// and keeps it alive while a request runs. Nothing is kept between requests.

#include "Platform/Location/LocationManager.h"
#include "Platform/Runtime/Task.h"

#include <exception>
#include <memory>
#include <string>

namespace tundo {

class OneShotLocation {
public:
    enum class LocationError { permissionDenied, unavailable, busy };

    // Thrown by requestOnce(); what() is the localised description.
    class Error : public std::exception {
    public:
        explicit Error(LocationError kind);
        const LocationError kind;
        const char* what() const noexcept override { return message_.c_str(); }

    private:
        std::string message_;
    };

    OneShotLocation();
    ~OneShotLocation();
    OneShotLocation(const OneShotLocation&) = delete;
    OneShotLocation& operator=(const OneShotLocation&) = delete;

    // One position: the last of the first update. Fails at once with `busy`
    // while a request of this object is pending (that one goes on), with
    // `permissionDenied` when the user refused (or refuses now), with
    // `unavailable` for an update without a location; a failure of the
    // manager is passed on as it is. No time limit. Main loop only.
    platform::Task<platform::LocationCoordinate> requestOnce();

    static std::string localizedDescription(LocationError kind);

private:
    struct Request;
    std::shared_ptr<Request> pending_;
};

} // namespace tundo
