#pragma once

// Starting tasks that nobody awaits: the equivalent of an unstructured task.

#include "Platform/Runtime/Task.h"

#include <concepts>
#include <variant>

namespace tundo::platform {

namespace detail {

// A coroutine that runs eagerly once resumed and frees itself at the end.
struct Detached {
    struct promise_type : PromiseBase {
        Detached get_return_object() noexcept {
            return Detached{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        // The body catches everything; reaching this is a runtime bug.
        void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

template <class T>
using Outcome = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

// Awaits `task` and hands its value (or its exception) to `onDone`.
template <class T, class OnDone>
Detached runDetached(Task<T> task, OnDone onDone) {
    std::exception_ptr error;
    std::optional<Outcome<T>> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            value.emplace();
        } else {
            value.emplace(co_await std::move(task));
        }
    } catch (...) {
        error = std::current_exception();
    }
    onDone(std::move(value), error);
}

// Starts `task` on `executor` under `token`. With `inlineStart` the task runs
// on the calling thread up to its first suspension; otherwise it is posted.
template <class T, class OnDone>
void startDetached(Task<T> task, Executor& executor, CancellationToken token, OnDone onDone, bool inlineStart) {
    auto detached = runDetached<T>(std::move(task), std::move(onDone));
    auto& promise = detached.handle.promise();
    promise.executor = &executor;
    promise.cancellation = std::move(token);
    if (inlineStart) {
        detached.handle.resume();
    } else {
        auto handle = detached.handle;
        executor.post([handle] { handle.resume(); });
    }
}

template <class F>
Task<void> invokeKeepingCallable(F f) {
    // The callable lives in this frame for as long as its task runs, so a
    // lambda's captures stay valid.
    co_await f();
}

} // namespace detail

// The handle of a spawned task. Dropping it does not cancel the task.
class TaskHandle {
public:
    struct State {
        CancellationToken token = std::make_shared<CancellationState>();
        std::atomic<bool> done{false};
        std::exception_ptr error;
    };

    TaskHandle() = default;
    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

    // Cooperative: the task stops at its next cancellation point.
    void cancel() const {
        if (state_) state_->token->cancel();
    }
    bool isCancelled() const { return state_ && state_->token->isCancelled(); }
    bool isDone() const { return state_ && state_->done.load(); }
    // The exception the task ended with, if any (CancellationError included).
    std::exception_ptr error() const { return state_ ? state_->error : nullptr; }
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    std::shared_ptr<State> state_;
};

// Starts `task` on the main loop on its next turn.
TaskHandle spawn(Task<void> task);
TaskHandle spawnOn(Executor& executor, Task<void> task);

// Starts the task that `makeTask()` returns, keeping the callable alive while
// it runs: spawn([this]() -> Task<void> { co_await load(); }).
template <class F>
    requires std::invocable<F&> && std::same_as<std::invoke_result_t<F&>, Task<void>>
TaskHandle spawn(F makeTask) {
    return spawn(detail::invokeKeepingCallable(std::move(makeTask)));
}

// Runs `task` to its end on the installed main loop and returns its value or
// rethrows its exception. For entry points and tests; drives the loop itself.
template <class T>
T runBlocking(Task<T> task);

namespace detail {
// Drives the installed loop until `done` holds; throws when it cannot finish.
void driveUntil(const std::function<bool()>& done);
} // namespace detail

template <class T>
T runBlocking(Task<T> task) {
    struct Result {
        bool done = false;
        std::optional<detail::Outcome<T>> value;
        std::exception_ptr error;
    };
    auto result = std::make_shared<Result>();
    detail::startDetached<T>(
        std::move(task), mainLoop(), std::make_shared<CancellationState>(),
        [result](std::optional<detail::Outcome<T>> value, std::exception_ptr error) {
            result->value = std::move(value);
            result->error = error;
            result->done = true;
        },
        false);
    detail::driveUntil([result] { return result->done; });
    if (result->error) std::rethrow_exception(result->error);
    if constexpr (!std::is_void_v<T>) return std::move(*result->value);
}

} // namespace tundo::platform
