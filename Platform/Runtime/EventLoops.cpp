#include "Platform/Runtime/EventLoops.h"

#include "Platform/Runtime/detail/LoopCore.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tundo::platform {

// --- RealMainLoop ---------------------------------------------------------

RealMainLoop::RealMainLoop() : core_(std::make_unique<detail::LoopCore>()) {}

RealMainLoop::~RealMainLoop() { core_->clear(); }

void RealMainLoop::post(std::function<void()> work) {
    core_->post(std::move(work));
    signal();
}

TimerHandle RealMainLoop::postAfter(Duration delay, std::function<void()> work) {
    auto handle = core_->addTimer(now() + delay, std::move(work));
    signal();
    return handle;
}

void RealMainLoop::postWhenIdle(std::function<void()> work) {
    core_->postIdle(std::move(work));
    signal();
}

void RealMainLoop::signal() {
    {
        std::lock_guard lock(wakeMutex_);
        signalled_ = true;
        wakeLocked();
    }
    wake_.notify_one();
}

void RealMainLoop::wakeLocked() {
    if (wakeHandler_) wakeHandler_();
}

void RealMainLoop::setWakeHandler(std::function<void()> wake) {
    std::lock_guard lock(wakeMutex_);
    if (wake) stopRequested_ = false;
    wakeHandler_ = std::move(wake);
}

bool RealMainLoop::stopRequested() const {
    std::lock_guard lock(wakeMutex_);
    return stopRequested_;
}

std::optional<MainLoop::TimePoint> RealMainLoop::runDue() {
    // Work that keeps posting work must not starve the front-end's events.
    const TimePoint until = now() + std::chrono::milliseconds(50);
    for (;;) {
        if (now() >= until && core_->hasWork()) return now();
        bool ran = false;
        while (auto work = core_->takeWork()) {
            (*work)();
            ran = true;
        }
        if (auto timer = core_->takeDueTimer(now())) {
            (*timer)();
            ran = true;
        }
        bool idled = false;
        if (!ran) ran = idled = runIdle();
        {
            std::lock_guard lock(wakeMutex_);
            signalled_ = false;
            if (stopRequested_) break;
        }
        if (!ran) break;
        // The work for an idle loop (a render) ends the turn: the front-end
        // shows what it made before the work it began runs, so that no two
        // renders go to one frame.
        if (idled) return core_->hasWork() || core_->hasIdle() ? std::optional(now()) : core_->nextTimerDue();
    }
    return core_->nextTimerDue();
}

// The work waiting for the loop to go idle, as it was when it went idle;
// what that posts waits for the next time.
bool RealMainLoop::runIdle() {
    std::vector<std::function<void()>> idle;
    while (auto work = core_->takeIdle()) idle.push_back(std::move(*work));
    for (auto& work : idle) work();
    return !idle.empty();
}

MainLoop::TimePoint RealMainLoop::now() const { return Clock::now(); }

std::chrono::system_clock::time_point RealMainLoop::wallNow() const { return std::chrono::system_clock::now(); }

void RealMainLoop::runOnce(TimePoint deadline) {
    // Everything due now, posted work first, in order.
    bool ranSomething = true;
    while (ranSomething) {
        ranSomething = false;
        while (auto work = core_->takeWork()) {
            (*work)();
            ranSomething = true;
        }
        if (auto timer = core_->takeDueTimer(now())) {
            (*timer)();
            ranSomething = true;
        }
        if (!ranSomething) ranSomething = runIdle();
        std::lock_guard lock(wakeMutex_);
        if (stopRequested_) return;
    }
    std::unique_lock lock(wakeMutex_);
    TimePoint until = deadline;
    if (auto due = core_->nextTimerDue(); due && *due < until) until = *due;
    wake_.wait_until(lock, until, [this] { return signalled_ || stopRequested_; });
    signalled_ = false;
}

void RealMainLoop::run() {
    {
        std::lock_guard lock(wakeMutex_);
        stopRequested_ = false;
    }
    for (;;) {
        runOnce(now() + std::chrono::hours(1));
        std::lock_guard lock(wakeMutex_);
        if (stopRequested_) return;
    }
}

void RealMainLoop::stop() {
    {
        std::lock_guard lock(wakeMutex_);
        stopRequested_ = true;
        wakeLocked();
    }
    wake_.notify_all();
}

bool RealMainLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
    const TimePoint deadline = now() + timeout;
    {
        std::lock_guard lock(wakeMutex_);
        stopRequested_ = false;
    }
    while (!done()) {
        if (now() >= deadline) return false;
        // Wake at least every 10 ms so `done` is polled even without new work.
        runOnce(std::min(deadline, now() + std::chrono::milliseconds(10)));
        std::lock_guard lock(wakeMutex_);
        if (stopRequested_) break;
    }
    return done();
}

// --- VirtualMainLoop ------------------------------------------------------

VirtualMainLoop::VirtualMainLoop(std::chrono::system_clock::time_point wallStart)
    : core_(std::make_unique<detail::LoopCore>()),
      now_(TimePoint{} + std::chrono::hours(24)),
      start_(now_),
      wallStart_(wallStart) {}

VirtualMainLoop::~VirtualMainLoop() { core_->clear(); }

std::chrono::system_clock::time_point VirtualMainLoop::defaultWallStart() {
    using namespace std::chrono;
    return sys_days{year{2026} / June / 15} + hours(12);
}

void VirtualMainLoop::post(std::function<void()> work) { core_->post(std::move(work)); }

void VirtualMainLoop::postWhenIdle(std::function<void()> work) { core_->postIdle(std::move(work)); }

TimerHandle VirtualMainLoop::postAfter(Duration delay, std::function<void()> work) {
    if (delay < Duration::zero()) delay = Duration::zero();
    return core_->addTimer(now_ + delay, std::move(work));
}

std::chrono::system_clock::time_point VirtualMainLoop::wallNow() const {
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(now_ - start_);
}

void VirtualMainLoop::setWallTime(std::chrono::system_clock::time_point wall) {
    wallStart_ = wall - std::chrono::duration_cast<std::chrono::system_clock::duration>(now_ - start_);
}

std::size_t VirtualMainLoop::runUntilIdle() {
    constexpr std::size_t limit = 10'000'000;
    std::size_t ran = 0;
    for (;;) {
        if (auto work = core_->takeWork()) {
            (*work)();
        } else if (auto timer = core_->takeDueTimer(now_)) {
            (*timer)();
        } else if (auto idle = core_->takeIdle()) {
            (*idle)();
        } else {
            return ran;
        }
        if (++ran > limit) throw std::runtime_error("virtual loop never became idle: work keeps posting work");
    }
}

void VirtualMainLoop::advance(Duration delay) {
    const TimePoint target = now_ + delay;
    runUntilIdle();
    while (auto due = core_->nextTimerDue()) {
        if (*due > target) break;
        if (*due > now_) now_ = *due;
        runUntilIdle();
    }
    now_ = target;
    runUntilIdle();
}

bool VirtualMainLoop::advanceToNextTimer() {
    runUntilIdle();
    auto due = core_->nextTimerDue();
    if (!due) return false;
    if (*due > now_) now_ = *due;
    runUntilIdle();
    return true;
}

bool VirtualMainLoop::hasPendingTimers() const { return core_->nextTimerDue().has_value(); }

// --- ThreadPool -----------------------------------------------------------

namespace {

// A pool's thread runs at a lower priority than the process's main thread
// (on Linux a thread's nice value is its own, and threads it starts take
// it): where it shares a core with the main loop, a frame's work comes
// first. Pictures decoded while a screen opened (libvips' workers with
// them) took half the window thread's core otherwise.
void yieldToMainLoop() {
#ifdef __linux__
    errno = 0;
    const int main = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    if (errno == 0) setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), std::min(19, main + 10));
#endif
}

} // namespace

// A thread starts as work first needs it: when more work is posted and not
// yet finished than threads have started, up to the pool's size. A pool no
// work has come to yet (the background pool at a signed-out start) keeps no
// thread, and one piece at a time keeps one. `threads_` holds a slot for
// each; a slot not started is not joinable.
ThreadPool::ThreadPool(unsigned threads) : core_(std::make_unique<detail::LoopCore>()) { threads_.resize(std::max(1u, threads)); }

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    core_->clear();
}

void ThreadPool::setIdleHandler(std::function<void()> handler) {
    std::lock_guard lock(idleMutex_);
    idleHandler_ = std::move(handler);
}

void ThreadPool::post(std::function<void()> work) {
    const unsigned unfinished = outstanding_.fetch_add(1, std::memory_order_acq_rel) + 1;
    {
        std::lock_guard lock(mutex_);
        core_->post(std::move(work));
        const auto started = unsigned(std::count_if(threads_.begin(), threads_.end(), [](const std::thread& t) { return t.joinable(); }));
        if (!stopping_ && started < threads_.size() && unfinished > started) {
            threads_[started] = std::thread([this] {
                yieldToMainLoop();
                for (;;) {
                    std::optional<std::function<void()>> next;
                    {
                        std::unique_lock lock(mutex_);
                        wake_.wait(lock, [&] {
                            next = core_->takeWork();
                            return next.has_value() || stopping_;
                        });
                    }
                    if (!next) return;
                    (*next)();
                    // Its captures go first: what they keep alive is part of it.
                    next.reset();
                    if (outstanding_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                        std::lock_guard lock(idleMutex_);
                        if (idleHandler_) idleHandler_();
                    }
                }
            });
        }
    }
    wake_.notify_one();
}

} // namespace tundo::platform
