#pragma once

// One position of the device per request, asking for permission first when
// the user has not yet been asked. The registration form owns one. (The
// neighbourhood screens are meant to share this object; it lives with the
// sign-in screens until they exist.)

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

    // One position. Fails at once with `busy` while a request of this object
    // is pending, with `permissionDenied` when the user refused (or refuses
    // now), with `unavailable` for an update without a location; a failure
    // of the manager is passed on as it is. Main loop only.
    platform::Task<platform::LocationCoordinate> requestOnce();

    static std::string localizedDescription(LocationError kind);

private:
    struct Request;
    std::shared_ptr<Request> pending_;
};

} // namespace tundo
