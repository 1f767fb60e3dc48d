#pragma once

// The desktop's position, from the deployment settings (Platform/Config):
// the key "TundoLocation", {"latitude": …, "longitude": …, "accuracy": …}
// (degrees, metres), as an environment variable or in the config file. The
// file is read afresh on each request, so editing it moves the device.

#include "Platform/Location/LocationManager.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace tundo::platform {

struct ConfiguredPosition {
    LocationCoordinate coordinate;
    double accuracy = 0; // metres
};

class ConfiguredLocation {
public:
    static constexpr const char* key = "TundoLocation";
    // How often a running manager looks again.
    static constexpr std::chrono::seconds pollInterval{5};

    // None when malformed or out of range.
    static std::optional<ConfiguredPosition> parse(std::string_view json);
    // The position configured now; none when there is none.
    static std::optional<ConfiguredPosition> current();

    using Source = std::function<std::optional<ConfiguredPosition>()>;
    // Tests; empty reads the settings again.
    static void setSource(Source source);

    // Metres along the earth's surface.
    static double distance(LocationCoordinate a, LocationCoordinate b);
};

} // namespace tundo::platform
