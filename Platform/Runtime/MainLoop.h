#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace tundo::platform {

// Something that runs posted work, in the order it was posted.
class Executor {
public:
    virtual ~Executor() = default;
    // Safe to call from any thread.
    virtual void post(std::function<void()> work) = 0;
};

// A timer scheduled on a main loop. Cancelling is idempotent and may race with
// firing: the work runs at most once and never after cancel() returned on the
// loop's own thread.
class TimerHandle {
public:
    struct State;
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    void cancel();
    bool isPending() const;

private:
    std::shared_ptr<State> state_;
};

// The loop every screen and view model lives on (the platform's main thread).
class MainLoop : public Executor {
public:
    using Clock = std::chrono::steady_clock;
    using TimePoint = Clock::time_point;
    using Duration = std::chrono::nanoseconds;

    virtual TimePoint now() const = 0;
    // Wall-clock time; under the virtual loop it moves with virtual time.
    virtual std::chrono::system_clock::time_point wallNow() const = 0;
    virtual TimerHandle postAfter(Duration delay, std::function<void()> work) = 0;
    // Runs `work` once the work due now has run, before the loop waits: the
    // point where the platform commits its view updates, so changes made in
    // one turn show in one render. From the loop's own thread.
    virtual void postWhenIdle(std::function<void()> work) { post(std::move(work)); }
};

// The loop and the background executor the app's async code runs on. Set once
// by the app entry, or per test by a runtime scope.
MainLoop& mainLoop();
Executor& backgroundExecutor();
bool hasMainLoop();

// Installs a main loop and background executor for the scope's lifetime and
// restores the previous ones afterwards.
class RuntimeScope {
public:
    RuntimeScope(MainLoop& loop, Executor& background);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

private:
    MainLoop* previousLoop_;
    Executor* previousBackground_;
};

// Fires `work` on the main loop every `interval` until stopped or destroyed.
class RepeatingTimer {
public:
    RepeatingTimer() = default;
    RepeatingTimer(MainLoop::Duration interval, std::function<void()> work, MainLoop& loop = mainLoop());
    ~RepeatingTimer();
    RepeatingTimer(RepeatingTimer&&) noexcept;
    RepeatingTimer& operator=(RepeatingTimer&&) noexcept;

    void stop();
    bool isRunning() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace tundo::platform
