#pragma once

// A call started now and awaited later, beside the code that started it: the
// child runs on its parent's executor, is cancelled with its parent, can be
// cancelled on its own, and is cancelled when dropped without being awaited.
//
//   auto members = co_await AsyncLet<CircleMembersEnvelope>::start(api.listCircleMembers(id));
//   auto circle = co_await api.getCircle(id);     // both requests are in flight
//   auto list = co_await members.value();

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tundo::platform {

template <class T>
class AsyncLet {
public:
    // Starts `task` on the caller's executor; the caller goes on at once.
    static Task<AsyncLet> start(Task<T> task) {
        auto context = co_await currentContext();
        AsyncLet child;
        child.state_ = std::make_shared<State>();
        child.handle_ = spawnOn(context.resumeExecutor(), run(std::move(task), child.state_));
        if (context.cancellation) {
            auto handle = child.handle_;
            child.parentLink_ = CancellationRegistration(context.cancellation, [handle] { handle.cancel(); });
        }
        co_return child;
    }

    AsyncLet(AsyncLet&&) noexcept = default;
    AsyncLet& operator=(AsyncLet&&) noexcept = default;
    ~AsyncLet() { cancel(); }

    void cancel() const { handle_.cancel(); }

    // The child's value, or its failure rethrown; waits while it runs. Once:
    // the value is handed over, not copied. A wait that is cancelled throws
    // CancellationError and leaves the value for a later one.
    Task<T> value() {
        auto state = state_;
        co_await awaitCompletion<void>([state](Completer<void> ended) {
            std::unique_lock lock(state->mutex);
            if (!state->done) {
                state->waiter = ended;
                return;
            }
            lock.unlock();
            ended.resolve();
        });
        std::optional<T> result;
        std::exception_ptr error;
        {
            std::lock_guard lock(state->mutex);
            error = state->error;
            if (!error) result = std::move(state->result);
        }
        if (error) std::rethrow_exception(error);
        co_return std::move(*result);
    }

    // Waits for the child to end, whatever its outcome; the value is dropped.
    Task<void> finish() {
        try {
            co_await value();
        } catch (...) {
        }
    }

private:
    AsyncLet() = default;

    // The child's outcome, written by the child and read by the wait; the
    // two may run on different threads of a pool.
    struct State {
        std::mutex mutex;
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        std::optional<Completer<void>> waiter;
    };

    static Task<void> run(Task<T> task, std::shared_ptr<State> state) {
        std::optional<T> result;
        std::exception_ptr error;
        try {
            result.emplace(co_await std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        std::optional<Completer<void>> waiter;
        {
            std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->error = error;
            state->done = true;
            waiter = std::move(state->waiter);
        }
        // A wait cancelled meanwhile is completed already; this does nothing.
        if (waiter) waiter->resolve();
    }

    std::shared_ptr<State> state_;
    TaskHandle handle_;
    CancellationRegistration parentLink_;
};

} // namespace tundo::platform
