/*
 * Keeps the process-wide main loop and background executor, and the queues and timers that loops
 * draw from. A RuntimeScope installs both pointers and puts the earlier ones back. LoopCore only
 * stores work and hands it out under its mutex; the loop that takes an item runs it after the lock
 * is released, so work may post more. RepeatingTimer is built on single timers, each run
 * scheduling the next.
 */
#include "Platform/Runtime/MainLoop.h"

#include "Platform/Runtime/detail/LoopCore.h"

#include <stdexcept>

namespace tundo::platform {

void TimerHandle::cancel() {
    // Only marks the timer: its entry stays queued until it reaches the front, where LoopCore
    // drops it.
    if (state_) state_->cancelled.store(true);
}

bool TimerHandle::isPending() const {
    return state_ && !state_->cancelled.load() && !state_->fired.load();
}

namespace {
std::atomic<MainLoop*> gMainLoop{nullptr};
std::atomic<Executor*> gBackground{nullptr};
} // namespace

MainLoop& mainLoop() {
    MainLoop* loop = gMainLoop.load();
    if (!loop) throw std::logic_error("no main loop is installed");
    return *loop;
}

Executor& backgroundExecutor() {
    Executor* executor = gBackground.load();
    if (!executor) throw std::logic_error("no background executor is installed");
    return *executor;
}

bool hasMainLoop() { return gMainLoop.load() != nullptr; }

RuntimeScope::RuntimeScope(MainLoop& loop, Executor& background)
    : previousLoop_(gMainLoop.exchange(&loop)), previousBackground_(gBackground.exchange(&background)) {}

// Scopes must end in the reverse order of their start, or a pointer to an ended scope's loop is
// put back.
RuntimeScope::~RuntimeScope() {
    gMainLoop.store(previousLoop_);
    gBackground.store(previousBackground_);
}

// Shared by the timer and, weakly, by its queued callback. The fields have no lock, so stop or
// destroy the timer on the loop's thread.
struct RepeatingTimer::State {
    MainLoop* loop = nullptr;
    MainLoop::Duration interval{};
    std::function<void()> work;
    MainLoop::TimePoint nextDue{};
    TimerHandle timer;
    bool running = false;
};

namespace {
// Counts from the previous due time, not from now, so delays do not add up: with a 100 ms
// interval, a run due at 100 but made at 130 sets the next for 200, a delay of 70. When whole
// intervals were missed the delay is cut to zero, and the missed runs follow one after another.
void scheduleNext(const std::shared_ptr<RepeatingTimer::State>& state) {
    state->nextDue += state->interval;
    auto delay = state->nextDue - state->loop->now();
    if (delay < MainLoop::Duration::zero()) delay = MainLoop::Duration::zero();
    std::weak_ptr<RepeatingTimer::State> weak = state;
    state->timer = state->loop->postAfter(delay, [weak] {
        auto s = weak.lock();
        if (!s || !s->running) return;
        // Before the work, so that a stop() inside it cancels the timer just set.
        scheduleNext(s);
        // Copy: the work may stop or destroy the timer.
        auto work = s->work;
        work();
    });
}
} // namespace

RepeatingTimer::RepeatingTimer(MainLoop::Duration interval, std::function<void()> work, MainLoop& loop)
    : state_(std::make_shared<State>()) {
    // With a zero interval the next run would be due at the same instant without end.
    if (interval <= MainLoop::Duration::zero()) throw std::invalid_argument("timer interval must be positive");
    state_->loop = &loop;
    state_->interval = interval;
    state_->work = std::move(work);
    state_->nextDue = loop.now();
    state_->running = true;
    scheduleNext(state_);
}

RepeatingTimer::~RepeatingTimer() { stop(); }
RepeatingTimer::RepeatingTimer(RepeatingTimer&&) noexcept = default;
RepeatingTimer& RepeatingTimer::operator=(RepeatingTimer&& other) noexcept {
    if (this != &other) {
        stop();
        // Leaves `other` with no state, which stop() and isRunning() accept.
        state_ = std::move(other.state_);
    }
    return *this;
}

void RepeatingTimer::stop() {
    if (!state_) return;
    state_->running = false;
    state_->timer.cancel();
}

bool RepeatingTimer::isRunning() const { return state_ && state_->running; }

namespace detail {

void LoopCore::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
}

void LoopCore::postIdle(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(work));
}

std::optional<std::function<void()>> LoopCore::takeIdle() {
    std::lock_guard lock(mutex_);
    return takeFront(idle_);
}

TimerHandle LoopCore::addTimer(TimePoint due, std::function<void()> work) {
    auto state = std::make_shared<TimerHandle::State>();
    std::lock_guard lock(mutex_);
    // The sequence number keeps keys unique and lets timers due at the same time fire in the order
    // they were added.
    timers_.emplace(std::pair{due, nextSeq_++}, Timer{state, std::move(work)});
    return TimerHandle(state);
}

std::optional<std::function<void()>> LoopCore::takeWork() {
    std::lock_guard lock(mutex_);
    return takeFront(work_);
}

std::optional<std::function<void()>> LoopCore::takeFront(std::deque<std::function<void()>>& queue) {
    if (queue.empty()) return std::nullopt;
    auto work = std::move(queue.front());
    queue.pop_front();
    return work;
}

// Needs mutex_ held. Stops at the first live timer; cancelled ones behind it wait their turn,
// which is enough because callers look only at the front.
void LoopCore::dropCancelledLocked() {
    while (!timers_.empty() && timers_.begin()->second.state->cancelled.load()) timers_.erase(timers_.begin());
}

std::optional<std::function<void()>> LoopCore::takeDueTimer(TimePoint now) {
    std::lock_guard lock(mutex_);
    dropCancelledLocked();
    if (timers_.empty() || timers_.begin()->first.first > now) return std::nullopt;
    auto timer = std::move(timers_.begin()->second);
    timers_.erase(timers_.begin());
    // Checked again when it runs: it may be cancelled by earlier work of the same turn.
    return [timer = std::move(timer)] {
        if (timer.state->cancelled.load()) return;
        // Set before the work runs, so isPending() is already false inside it.
        timer.state->fired.store(true);
        timer.work();
    };
}

std::optional<LoopCore::TimePoint> LoopCore::nextTimerDue() {
    std::lock_guard lock(mutex_);
    // Otherwise a loop would wake for a timer that no longer has anything to run.
    dropCancelledLocked();
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

bool LoopCore::hasWork() {
    std::lock_guard lock(mutex_);
    return !work_.empty();
}

bool LoopCore::hasIdle() {
    std::lock_guard lock(mutex_);
    return !idle_.empty();
}

// Anything those destructors post lands in the emptied queues and is not run here.
void LoopCore::clear() {
    std::deque<std::function<void()>> work, idle;
    std::map<std::pair<TimePoint, std::uint64_t>, Timer> timers;
    {
        std::lock_guard lock(mutex_);
        work.swap(work_);
        idle.swap(idle_);
        timers.swap(timers_);
    }
    // Destroyed outside the lock: destructors may post.
}

} // namespace detail
} // namespace tundo::platform
