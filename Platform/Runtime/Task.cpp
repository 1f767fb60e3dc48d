/*
 * Cancels, sleeps, spawns and drives the lazy tasks. A spawned task gets a fresh cancellation
 * token, a number in a process-wide running set and a start posted to its executor; its completion
 * callback records the outcome and takes the number out. Blocking callers instead drive the
 * installed loop until their task reports done. The running set and each token's callback map have
 * their own mutex.
 */
#include "Platform/Runtime/Task.h"

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Runtime/detail/SpawnedTasks.h"

#include <mutex>
#include <set>
#include <stdexcept>
#include <vector>

namespace tundo::platform {

void CancellationState::cancel() {
    std::map<CallbackId, std::function<void()>> callbacks;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex that addCallback holds while testing the flag, so a callback is
        // either in the map swapped out below or run by addCallback itself, never lost.
        if (cancelled_.exchange(true, std::memory_order_acq_rel)) return;
        callbacks.swap(callbacks_);
    }
    // Run unlocked: a callback that registers another on this token would otherwise block on the
    // mutex.
    for (auto& [id, callback] : callbacks) callback();
}

CancellationState::CallbackId CancellationState::addCallback(std::function<void()> callback) {
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_.load(std::memory_order_acquire)) {
            CallbackId id = nextId_++;
            callbacks_.emplace(id, std::move(callback));
            return id;
        }
    }
    callback();
    return 0;
}

void CancellationState::removeCallback(CallbackId id) {
    if (id == 0) return;
    std::lock_guard lock(mutex_);
    callbacks_.erase(id);
}

CancellationRegistration::CancellationRegistration(CancellationToken token, std::function<void()> callback)
    : token_(std::move(token)) {
    if (token_) id_ = token_->addCallback(std::move(callback));
}

void CancellationRegistration::reset() {
    if (token_) token_->removeCallback(id_);
    token_.reset();
    id_ = 0;
}

Executor& TaskContext::resumeExecutor() const { return executor ? *executor : mainLoop(); }

Task<void> sleepFor(MainLoop::Duration delay) {
    // An already cancelled task throws here, before any timer is scheduled.
    co_await checkCancellation();
    MainLoop& loop = mainLoop();
    TimerHandle timer;
    try {
        co_await awaitCompletion<void>([&](Completer<void> done) {
            timer = loop.postAfter(delay, [done] { done.resolve(); });
        });
    } catch (...) {
        // Cancelled: the timer has nothing left to wake.
        timer.cancel();
        throw;
    }
}

namespace {

struct SpawnedTasks {
    std::mutex mutex;
    std::uint64_t next = 1;
    std::set<std::uint64_t> running;
};
SpawnedTasks& spawnedTasks() {
    static SpawnedTasks tasks;
    return tasks;
}

} // namespace

std::uint64_t detail::nextSpawnedTask() {
    auto& t = spawnedTasks();
    std::lock_guard lock(t.mutex);
    return t.next;
}

bool detail::spawnedTasksRunningFrom(std::uint64_t from) {
    auto& t = spawnedTasks();
    std::lock_guard lock(t.mutex);
    // Numbers only grow, so with from = 5 a task 3 that is still running is ignored, while 5 or 7
    // counts.
    return t.running.lower_bound(from) != t.running.end();
}

TaskHandle spawnOn(Executor& executor, Task<void> task) {
    auto state = std::make_shared<TaskHandle::State>();
    std::uint64_t number = 0;
    {
        auto& t = spawnedTasks();
        std::lock_guard lock(t.mutex);
        number = t.next++;
        // Entered before the start is posted, so the task counts as running while it still waits
        // in the executor's queue.
        t.running.insert(number);
    }
    detail::startDetached<void>(
        std::move(task), executor, state->token,
        [state, number](std::optional<std::monostate>, std::exception_ptr error) {
            // Written before done, so a thread that sees isDone() return true can read the error.
            // The number is erased last: a task gone from the running set is already done.
            state->error = error;
            state->done.store(true);
            auto& t = spawnedTasks();
            std::lock_guard lock(t.mutex);
            t.running.erase(number);
        },
        false);
    return TaskHandle(state);
}

TaskHandle spawn(Task<void> task) { return spawnOn(mainLoop(), std::move(task)); }

namespace detail {

void driveUntil(const std::function<bool()>& done) {
    MainLoop& loop = mainLoop();
    if (auto* virtualLoop = dynamic_cast<VirtualMainLoop*>(&loop)) {
        virtualLoop->runUntilIdle();
        // Testing done between timer steps stops virtual time from advancing once the task has
        // finished.
        while (!done()) {
            if (!virtualLoop->advanceToNextTimer())
                throw std::logic_error("the task cannot finish: nothing is left to run on the virtual loop");
        }
        return;
    }
    if (auto* realLoop = dynamic_cast<RealMainLoop*>(&loop)) {
        realLoop->runUntil(done, std::chrono::hours(24 * 365));
        if (!done()) throw std::logic_error("the main loop stopped before the task finished");
        return;
    }
    throw std::logic_error("runBlocking needs a real or virtual main loop");
}

} // namespace detail
} // namespace tundo::platform
