#pragma once

// The position the person gives on the app's settings page: the desktop's
// location service (the default), or a fixed place of their own, typed as
// coordinates and named, where the app can, by the server's look-up of the
// area it lies in. Kept in the user's preferences (defaults.json):
// "TundoLocationSource" ("desktop" or "fixed") and "TundoFixedPlace".

#include "Platform/Location/ConfiguredLocation.h"

#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

struct FixedPlace {
    LocationCoordinate coordinate;
    // What the look-up called it (a city, a neighbourhood); may be empty.
    std::string name;
};

class LocationSetting {
public:
    static constexpr const char* sourceKey = "TundoLocationSource";
    static constexpr const char* placeKey = "TundoFixedPlace";

    static bool usesDesktopService();
    static std::optional<FixedPlace> fixedPlace();
    // The person's own position: the fixed place, when they chose one.
    static std::optional<ConfiguredPosition> chosenPosition();

    static void useDesktopService(bool on);
    static void setFixedPlace(const FixedPlace& place);

    // "45.5017, -73.5673", "45.5017 -73.5673" or "45.5017;-73.5673" (degrees,
    // latitude first); none unless both are numbers on the earth.
    static std::optional<LocationCoordinate> parseCoordinates(std::string_view text);
    // "45.5017, -73.5673", as the page shows a place without a name.
    static std::string formatCoordinates(LocationCoordinate coordinate);
};

} // namespace tundo::platform
