#pragma once

// The desktop managers' use of GeoClue: a session whose fixes and failure
// reach the main loop, and are dropped once it was stopped (or its owner
// is gone). Main loop only.

#include "Platform/Location/GeoClueLocation.h"
#include "Platform/Runtime/MainLoop.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tundo::platform::detail {

class GeoClueFixes {
public:
    ~GeoClueFixes() { stop(); }

    bool running() const { return session_ != nullptr; }

    // Starts a session; `onFix` gets each fix, `onFailure` the end of the
    // session when GeoClue fails. Stops any running one first.
    void start(GeoClueAccuracyLevel level, unsigned distanceThreshold, std::function<void(ConfiguredPosition)> onFix,
               std::function<void()> onFailure) {
        stop();
        auto live = std::make_shared<bool>(true);
        live_ = live;
        MainLoop& loop = mainLoop();
        auto fix = [live, onFix = std::move(onFix)](ConfiguredPosition position) {
            if (*live) onFix(position);
        };
        auto failure = [this, live, onFailure = std::move(onFailure)] {
            if (!*live) return;
            auto callback = onFailure;
            stop();
            callback();
        };
        session_ = std::make_unique<GeoClueLocation::Session>(
            GeoClueLocation::options(), level, distanceThreshold,
            [&loop, fix](ConfiguredPosition position) { loop.post([fix, position] { fix(position); }); },
            [&loop, failure](const std::string&) { loop.post(failure); });
    }

    // Ends the session; nothing more is reported.
    void stop() {
        if (live_) *live_ = false;
        live_.reset();
        session_.reset();
    }

private:
    std::shared_ptr<bool> live_;
    std::unique_ptr<GeoClueLocation::Session> session_;
};

// One fix for a single request: the first fix, or none when GeoClue fails
// or finds none within its first-fix timeout.
class GeoClueRequest {
public:
    ~GeoClueRequest() { cancel(); }

    void start(GeoClueAccuracyLevel level, std::function<void(std::optional<ConfiguredPosition>)> done) {
        cancel();
        auto finish = [this, done = std::move(done)](std::optional<ConfiguredPosition> position) {
            // Cancelling may destroy this very closure: the callback is kept first.
            auto callback = done;
            cancel();
            callback(position);
        };
        timer_ = mainLoop().postAfter(GeoClueLocation::options().firstFixTimeout, [finish] { finish(std::nullopt); });
        fixes_.start(level, 0, [finish](ConfiguredPosition position) { finish(position); }, [finish] { finish(std::nullopt); });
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
