#pragma once

// One location fix for the listing area of the availability editor: asked
// for, read once, then stopped. Stands in for the people area's one-shot
// location until that is part of the app; the fix itself comes from a
// source the platform (or a test) installs. Without one, no location can be
// read on this device.

#include "Platform/Runtime/Task.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace tundo {

class ListingAreaLocator {
public:
    struct Coordinate {
        double latitude = 0;
        double longitude = 0;
    };
    enum class LocationError { permissionDenied, unavailable, busy };

    // Its what() is the localised description.
    class Failure : public std::runtime_error {
    public:
        explicit Failure(LocationError error);
        const LocationError error;
    };

    // Asks for permission when undecided, then for one fix; throws Failure
    // (or the source's own error).
    using Source = std::function<platform::Task<Coordinate>()>;
    static void setSource(Source source);

    // Failure(busy) while a request of this object is still waiting.
    platform::Task<Coordinate> requestOnce();

private:
    std::shared_ptr<bool> waiting_ = std::make_shared<bool>(false);
};

} // namespace tundo
