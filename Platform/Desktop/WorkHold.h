#pragma once

// A frame that work brought (an answer, a picture: not a person's input, an
// animation or the window's own change) waits while more work is coming
// (the background pool busy, a request on its way, posted work due), for at
// most `limit` from when it was first ready: the pictures its rows asked
// for, and the answers being fetched or decoded, come into it instead of a
// frame each after it. While it waits, what comes is rendered once it has
// all come, or half the limit after the last render, not once an answer:
// each render of a screen filling with data lays all of it out again, and
// the frame's time is the sum of them; but a render also begins what its
// rows ask for (requests, pictures), which would come later still if it
// waited to the end. A render that begins more work keeps the frame
// waiting, within the same limit.

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace tundo::platform::ui {
class ViewHost;
}

namespace tundo::platform::desktop {

// While `waits` says so, the renders `host` schedules on the main loop are
// left to its owner, who renders when it will; none: the host renders them.
void leaveScheduledRenders(ui::ViewHost& host, std::function<bool()> waits);

class WorkHold {
public:
    using Clock = std::chrono::steady_clock;

    // What a turn knows of the frame due now. `mayWait`: one was shown
    // already, and no input, resize, expose or animation came since it.
    // `workComing`: posted work or a timer is due, the background was busy
    // before the loop ran its work (what it posted as it ended may wait for
    // the next turn), or it is busy now.
    struct Turn {
        Clock::time_point now;
        bool mayWait = false;
        bool workComing = false;
    };

    void setLimit(Clock::duration limit) { limit_ = limit; }

    // Whether the frame due now waits for work; the first turn it does
    // begins the hold.
    bool holds(const Turn& t) {
        if (!t.mayWait || !t.workComing) return false;
        if (!since_) since_ = lastRender_ = t.now;
        return t.now - *since_ < limit_;
    }
    // Whether what came renders now, noted as the held frame's render: it
    // waits for the rest while the frame is held, within its limit and half
    // of it since its last render, and more is coming.
    bool rendersNow(const Turn& t) {
        if (!since_) return true;
        if (t.mayWait && t.workComing && t.now - *since_ < limit_ && t.now - lastRender_ < limit_ / 2) return false;
        lastRender_ = t.now;
        return true;
    }
    // When a render that waits is due at the latest.
    std::optional<Clock::time_point> renderDueAt() const {
        if (!since_) return std::nullopt;
        return std::min(*since_ + limit_, lastRender_ + limit_ / 2);
    }
    bool held() const { return since_.has_value(); }
    // When the wait ends at the latest.
    std::optional<Clock::time_point> endsAt() const {
        if (!since_) return std::nullopt;
        return *since_ + limit_;
    }
    // The frame was shown (or found to change nothing).
    void end() { since_.reset(); }

private:
    Clock::duration limit_ = std::chrono::milliseconds(33);
    std::optional<Clock::time_point> since_;
    Clock::time_point lastRender_;
};

} // namespace tundo::platform::desktop
