#pragma once

// The device's position from GeoClue2 (org.freedesktop.GeoClue2 over D-Bus),
// where it runs. A configured position (ConfiguredLocation.h) comes first:
// whoever set one asked for it; GeoClue answers only without one.
//
// Off until `configure` turns it on (`main` does, from the settings), so the
// headless tests never reach a real location service.

#include "Platform/Location/ConfiguredLocation.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo::platform {

class InfoDictionary;

struct GeoClueOptions {
    // "system" (where GeoClue runs), "session" (the tests' fake), or a D-Bus
    // address; empty: off.
    std::string bus;
    // How long a single request waits for a first fix before it finds none.
    std::chrono::milliseconds firstFixTimeout{30000};

    // The setting "TundoGeoClueBus" (environment, else the config file):
    // unset is "system", "off" turns it off.
    static GeoClueOptions fromSettings(const InfoDictionary& settings);
};

// GeoClue's accuracy levels (GClueAccuracyLevel).
enum class GeoClueAccuracyLevel : unsigned { none = 0, country = 1, city = 4, neighborhood = 5, street = 6, exact = 8 };

class GeoClueLocation {
public:
    static void configure(GeoClueOptions options);
    static GeoClueOptions options();
    static bool enabled() { return !options().bus.empty(); }

    // The level that gives `metres` (a manager's desired accuracy; below 0
    // is the best there is).
    static GeoClueAccuracyLevel levelFor(double metres);

    // One GeoClue client, started at once: each fix GeoClue reports comes to
    // `onFix`, a failure (no GeoClue, refused, gone) once to `onFailure`,
    // both on a thread of its own. Stops the client when destroyed.
    class Session {
    public:
        Session(GeoClueOptions options, GeoClueAccuracyLevel level, unsigned distanceThreshold,
                std::function<void(ConfiguredPosition)> onFix, std::function<void(std::string)> onFailure);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        struct Impl;

    private:
        std::unique_ptr<Impl> impl_;
    };
};

} // namespace tundo::platform
