#pragma once

#include "Platform/Runtime/MainLoop.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tundo::platform {

namespace detail {
class LoopCore;
}

// The real event loop: the thread that calls run() is the main thread.
class RealMainLoop final : public MainLoop {
public:
    RealMainLoop();
    ~RealMainLoop() override;

    void post(std::function<void()> work) override;
    TimerHandle postAfter(Duration delay, std::function<void()> work) override;
    void postWhenIdle(std::function<void()> work) override;
    TimePoint now() const override;
    std::chrono::system_clock::time_point wallNow() const override;

    // Runs until stop() is called (from any thread, or from posted work).
    void run();
    void stop();
    // Runs until `done()` holds or `timeout` passed; returns done().
    bool runUntil(const std::function<bool()>& done, Duration timeout);

    // For a front-end that waits on its own event queue on this thread
    // instead of run(): runs the posted work and the timers due now, then
    // the work for an idle loop, which ends the turn (what that posts runs
    // in the next), and gives when to come back: the next timer, or now.
    std::optional<TimePoint> runDue();
    // Called, from whichever thread posts, after work or a timer was added
    // and after stop(); none runs once setWakeHandler(nullptr) returned.
    // Installing one starts such a run, like run(): an earlier stop() no
    // longer counts.
    void setWakeHandler(std::function<void()> wake);
    bool stopRequested() const;

private:
    void runOnce(TimePoint deadline);
    bool runIdle();
    // Wakes a waiting run or front-end: something was added.
    void signal();
    void wakeLocked();

    std::unique_ptr<detail::LoopCore> core_;
    mutable std::mutex wakeMutex_;
    std::condition_variable wake_;
    bool signalled_ = false;
    bool stopRequested_ = false;
    std::function<void()> wakeHandler_;
};

// A loop on virtual time for tests: nothing runs until the test says so, and
// time moves only through advance().
class VirtualMainLoop final : public MainLoop {
public:
    explicit VirtualMainLoop(std::chrono::system_clock::time_point wallStart = defaultWallStart());
    ~VirtualMainLoop() override;

    void post(std::function<void()> work) override;
    TimerHandle postAfter(Duration delay, std::function<void()> work) override;
    void postWhenIdle(std::function<void()> work) override;
    TimePoint now() const override { return now_; }
    std::chrono::system_clock::time_point wallNow() const override;

    // Runs posted work and timers due now until nothing is left; returns how
    // many items ran. Throws if work keeps posting work without end.
    std::size_t runUntilIdle();
    // Moves time forward by `delay`, firing each timer at its own due time.
    void advance(Duration delay);
    // Jumps to the earliest pending timer and runs it; false when none is left.
    bool advanceToNextTimer();
    bool hasPendingTimers() const;
    void setWallTime(std::chrono::system_clock::time_point wall);

    // 2026-06-15T12:00:00Z.
    static std::chrono::system_clock::time_point defaultWallStart();

private:
    std::unique_ptr<detail::LoopCore> core_;
    TimePoint now_;
    TimePoint start_;
    std::chrono::system_clock::time_point wallStart_;
};

// A small pool of threads for work taken off the main loop.
class ThreadPool final : public Executor {
public:
    explicit ThreadPool(unsigned threads = 2);
    ~ThreadPool() override;
    void post(std::function<void()> work) override;
    // Whether posted work is waiting or running: what it does (a request
    // built or decoded, a picture scaled) may post back soon. From any
    // thread; a snapshot.
    bool busy() const { return outstanding_.load(std::memory_order_acquire) > 0; }
    // Called on the pool's thread each time its last work finishes (busy()
    // turns false); none runs once setIdleHandler(nullptr) returned.
    void setIdleHandler(std::function<void()> handler);

private:
    std::unique_ptr<detail::LoopCore> core_;
    // Posted and not yet finished.
    std::atomic<unsigned> outstanding_{0};
    std::mutex idleMutex_;
    std::function<void()> idleHandler_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A virtual loop installed as both main loop and background executor: all
// async work runs on the test's thread, in a deterministic order.
class VirtualRuntime {
public:
    VirtualRuntime() : scope_(loop_, loop_) {}
    VirtualMainLoop& loop() { return loop_; }
    std::size_t runUntilIdle() { return loop_.runUntilIdle(); }
    void advance(MainLoop::Duration delay) { loop_.advance(delay); }

private:
    VirtualMainLoop loop_;
    RuntimeScope scope_;
};

// The real loop with a thread pool behind it, for the app and real-I/O tests.
class RealRuntime {
public:
    explicit RealRuntime(unsigned backgroundThreads = 2) : pool_(backgroundThreads), scope_(loop_, pool_) {}
    RealMainLoop& loop() { return loop_; }
    ThreadPool& pool() { return pool_; }

private:
    RealMainLoop loop_;
    ThreadPool pool_;
    RuntimeScope scope_;
};

} // namespace tundo::platform
