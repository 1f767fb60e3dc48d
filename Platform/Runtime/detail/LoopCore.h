#pragma once

#include "Platform/Runtime/MainLoop.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace tundo::platform {

struct TimerHandle::State {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> fired{false};
};

namespace detail {

// The queue of posted work and timers shared by the real and the virtual loop.
// Thread-safe; the owner decides when and on which thread work runs.
class LoopCore {
public:
    using TimePoint = MainLoop::TimePoint;

    void post(std::function<void()> work);
    TimerHandle addTimer(TimePoint due, std::function<void()> work);

    // Work for when nothing else is due (MainLoop::postWhenIdle).
    void postIdle(std::function<void()> work);
    // Takes the oldest posted work item, if any.
    std::optional<std::function<void()>> takeWork();
    std::optional<std::function<void()>> takeIdle();
    // Takes the earliest live timer due at or before `now`, if any.
    std::optional<std::function<void()>> takeDueTimer(TimePoint now);
    // Due time of the earliest live timer.
    std::optional<TimePoint> nextTimerDue();
    bool hasWork();
    bool hasIdle();
    // Drops every pending item without running it.
    void clear();

private:
    struct Timer {
        std::shared_ptr<TimerHandle::State> state;
        std::function<void()> work;
    };
    void dropCancelledLocked();
    static std::optional<std::function<void()>> takeFront(std::deque<std::function<void()>>& queue);

    std::mutex mutex_;
    std::deque<std::function<void()>> work_;
    std::deque<std::function<void()>> idle_;
    // Ordered by due time, then by insertion so equal deadlines keep their order.
    std::map<std::pair<TimePoint, std::uint64_t>, Timer> timers_;
    std::uint64_t nextSeq_ = 0;
};

} // namespace detail
} // namespace tundo::platform
