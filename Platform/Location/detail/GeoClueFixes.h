#pragma once

// The desktop managers' use of the desktop's location service: the location
// portal where it runs, else GeoClue (where it is turned on). A session
// whose fixes and end reach the main loop, and are dropped once it was
// stopped (or its owner is gone). Main loop only.

#include "Platform/Location/GeoClueLocation.h"
#include "Platform/Location/PortalLocation.h"
#include "Platform/Runtime/MainLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tundo::platform::detail {

// How a session ended without a position.
enum class NoFix { none, refused };

// Whether the desktop offers a location service to ask at all.
inline bool desktopServiceEnabled() { return PortalLocation::enabled() || GeoClueLocation::enabled(); }

class GeoClueFixes {
public:
    ~GeoClueFixes() { stop(); }

    bool running() const { return portal_ || geoClue_; }

    // Starts a session, the portal's first; `onFix` gets each fix,
    // `onFailure` the end of the session when the service fails or refuses.
    // Stops any running one first.
    void start(GeoClueAccuracyLevel level, unsigned distanceThreshold, std::function<void(ConfiguredPosition)> onFix,
               std::function<void(NoFix)> onFailure) {
        stop();
        auto live = std::make_shared<bool>(true);
        live_ = live;
        level_ = level;
        threshold_ = distanceThreshold;
        onFix_ = [live, onFix = std::move(onFix)](ConfiguredPosition position) {
            if (*live) onFix(position);
        };
        onFailure_ = std::move(onFailure);
        if (PortalLocation::enabled()) startPortal(live);
        else startGeoClue(live);
    }

    // Ends the session; nothing more is reported.
    void stop() {
        if (live_) *live_ = false;
        live_.reset();
        portal_.reset();
        geoClue_.reset();
    }

private:
    void fail(const std::shared_ptr<bool>& live, NoFix why) {
        if (!*live) return;
        auto callback = onFailure_;
        stop();
        if (callback) callback(why);
    }

    void startPortal(const std::shared_ptr<bool>& live) {
        MainLoop& loop = mainLoop();
        auto fix = onFix_;
        portal_ = std::make_unique<PortalLocation::Session>(
            PortalLocation::options(), level_, threshold_,
            [&loop, fix](ConfiguredPosition position) { loop.post([fix, position] { fix(position); }); },
            [this, &loop, live](PortalLocation::End end) {
                loop.post([this, live, end] {
                    if (!*live) return;
                    if (end == PortalLocation::End::unavailable && GeoClueLocation::enabled()) {
                        portal_.reset();
                        startGeoClue(live);
                        return;
                    }
                    fail(live, end == PortalLocation::End::refused ? NoFix::refused : NoFix::none);
                });
            });
    }

    void startGeoClue(const std::shared_ptr<bool>& live) {
        if (!GeoClueLocation::enabled()) {
            mainLoop().post([this, live] { fail(live, NoFix::none); });
            return;
        }
        MainLoop& loop = mainLoop();
        auto fix = onFix_;
        geoClue_ = std::make_unique<GeoClueLocation::Session>(
            GeoClueLocation::options(), level_, threshold_,
            [&loop, fix](ConfiguredPosition position) { loop.post([fix, position] { fix(position); }); },
            [this, &loop, live](const std::string&) { loop.post([this, live] { fail(live, NoFix::none); }); });
    }

    std::shared_ptr<bool> live_;
    GeoClueAccuracyLevel level_ = GeoClueAccuracyLevel::exact;
    unsigned threshold_ = 0;
    std::function<void(ConfiguredPosition)> onFix_;
    std::function<void(NoFix)> onFailure_;
    std::unique_ptr<PortalLocation::Session> portal_;
    std::unique_ptr<GeoClueLocation::Session> geoClue_;
};

// One fix for a single request: the first fix, or none when the service
// fails, refuses or finds none within GeoClue's first-fix timeout.
class GeoClueRequest {
public:
    ~GeoClueRequest() { cancel(); }

    void start(GeoClueAccuracyLevel level, std::function<void(std::optional<ConfiguredPosition>, NoFix)> done) {
        cancel();
        auto finish = [this, done = std::move(done)](std::optional<ConfiguredPosition> position, NoFix why) {
            // Cancelling may destroy this very closure: the callback is kept first.
            auto callback = done;
            cancel();
            callback(position, why);
        };
        timer_ = mainLoop().postAfter(GeoClueLocation::options().firstFixTimeout, [finish] { finish(std::nullopt, NoFix::none); });
        fixes_.start(level, 0, [finish](ConfiguredPosition position) { finish(position, NoFix::none); },
                     [finish](NoFix why) { finish(std::nullopt, why); });
    }

    void cancel() {
        timer_.cancel();
        fixes_.stop();
    }

private:
    GeoClueFixes fixes_;
    TimerHandle timer_;
};

} // namespace tundo::platform::detail
