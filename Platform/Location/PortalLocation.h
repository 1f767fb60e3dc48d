#pragma once

// The device's position from the location portal
// (org.freedesktop.portal.Location: CreateSession, Start, then its
// LocationUpdated signals), where a portal runs: the way sandboxed and
// desktop programs are meant to ask, with the desktop's own permission
// question in front of GeoClue. Off until `configure` turns it on (`main`
// does), so headless tests never reach a real service.

#include "Platform/Location/GeoClueLocation.h"

#include <functional>
#include <memory>
#include <string>

namespace tundo::platform {

class InfoDictionary;

struct PortalLocationOptions {
    // "session" (the session bus), or a D-Bus address; empty: off.
    std::string bus;

    // The setting "TundoLocationPortalBus" (environment, else the config
    // file): unset is "session", "off" turns it off.
    static PortalLocationOptions fromSettings(const InfoDictionary& settings);
};

class PortalLocation {
public:
    static void configure(PortalLocationOptions options);
    static PortalLocationOptions options();
    static bool enabled() { return !options().bus.empty(); }

    // The portal's answer of this run: refused once the person said no
    // (until the app's settings page forgets it).
    static bool refused();
    static void forgetRefusal();

    enum class End {
        unavailable,  // no portal, or none with a location interface: ask GeoClue
        refused,      // the person (or the desktop) refused
        failed        // it ended without a position
    };

    // One portal session, started at once: each fix comes to `onFix`, its
    // end once to `onEnd`, both on a thread of its own. Closes the session
    // when destroyed.
    class Session {
    public:
        Session(PortalLocationOptions options, GeoClueAccuracyLevel level, unsigned distanceThreshold,
                std::function<void(ConfiguredPosition)> onFix, std::function<void(End)> onEnd);
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;

        struct Impl;

    private:
        std::unique_ptr<Impl> impl_;
    };
};

} // namespace tundo::platform
