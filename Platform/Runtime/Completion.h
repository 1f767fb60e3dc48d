#pragma once

// Bridges callback-style operations (timers, I/O threads) into tasks.

#include "Platform/Runtime/Task.h"

#include <variant>

namespace tundo::platform {

namespace detail {

template <class T>
using CompletionValue = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct CompletionState {
    std::atomic<bool> completed{false};
    std::optional<CompletionValue<T>> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    Executor* executor = nullptr;
    CancellationToken cancellation;
    CancellationRegistration registration;

    // The first completion wins; the waiter resumes on its executor, never inline.
    template <class Fill>
    bool complete(Fill&& fill) {
        if (completed.exchange(true, std::memory_order_acq_rel)) return false;
        fill(*this);
        auto handle = waiter;
        executor->post([handle] { handle.resume(); });
        return true;
    }
};

} // namespace detail

// Handed to the starter of an operation; completes the awaiting task once.
// Copies share one completion. Safe to use from any thread.
template <class T>
class Completer {
public:
    explicit Completer(std::shared_ptr<detail::CompletionState<T>> state) : state_(std::move(state)) {}

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool resolve(U value) const {
        return state_->complete([&](auto& s) { s.value.emplace(std::move(value)); });
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool resolve() const {
        return state_->complete([](auto& s) { s.value.emplace(); });
    }
    bool fail(std::exception_ptr error) const {
        return state_->complete([&](auto& s) { s.error = std::move(error); });
    }
    bool isCompleted() const { return state_->completed.load(); }
    // The awaiting task's token (may be null), for starters that abort work.
    const CancellationToken& cancellation() const { return state_->cancellation; }

private:
    std::shared_ptr<detail::CompletionState<T>> state_;
};

namespace detail {

template <class T, class Start>
struct CompletionAwaiter {
    Start start;
    std::shared_ptr<CompletionState<T>> state = std::make_shared<CompletionState<T>>();

    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        if constexpr (isTaskPromise<P>) {
            state->executor = handle.promise().executor;
            state->cancellation = handle.promise().cancellation;
        }
        if (!state->executor) state->executor = &mainLoop();
        if (state->cancellation && state->cancellation->isCancelled()) {
            state->completed = true;
            state->error = std::make_exception_ptr(CancellationError());
            return false;
        }
        state->waiter = handle;
        // Keep our own reference: once started, this awaiter may be gone.
        auto shared = state;
        if (shared->cancellation) {
            std::weak_ptr<CompletionState<T>> weak = shared;
            shared->registration = CancellationRegistration(shared->cancellation, [weak] {
                if (auto s = weak.lock())
                    s->complete([](auto& st) { st.error = std::make_exception_ptr(CancellationError()); });
            });
        }
        start(Completer<T>(shared));
        return true;
    }
    T await_resume() {
        state->registration.reset();
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return std::move(*state->value);
    }
};

} // namespace detail

// Awaits an operation started by `start(completer)`. Cancelling the awaiting
// task completes it at once with CancellationError; a later result is dropped.
template <class T, class Start>
detail::CompletionAwaiter<T, Start> awaitCompletion(Start start) {
    return {std::move(start)};
}

// Suspends the current task for `delay` on the main loop's clock. Throws
// CancellationError when the task is (or gets) cancelled.
Task<void> sleepFor(MainLoop::Duration delay);

} // namespace tundo::platform
