#pragma once

// Lazy coroutine tasks with cooperative cancellation.
//
// A Task<T> starts when awaited. The awaited child inherits its parent's
// cancellation token and executor; when the child finishes on a different
// executor than the one the parent was on (it hopped to the background), the
// parent is resumed by posting to its own executor, so a caller on the main
// loop always continues on the main loop.

#include "Platform/Runtime/MainLoop.h"

#include <atomic>
#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace tundo::platform {

// Thrown into a task that was cancelled, at its next cancellation point.
class CancellationError : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};

// The cancellation flag shared by a spawned task and everything it awaits.
class CancellationState {
public:
    using CallbackId = std::uint64_t;

    bool isCancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }
    // Sets the flag and runs the registered callbacks once, on this thread.
    void cancel();
    // Runs `callback` when cancelled (at once, if already cancelled; then 0 is
    // returned). The callback must not call removeCallback on itself.
    CallbackId addCallback(std::function<void()> callback);
    void removeCallback(CallbackId id);

private:
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::map<CallbackId, std::function<void()>> callbacks_;
    CallbackId nextId_ = 1;
};

using CancellationToken = std::shared_ptr<CancellationState>;

// Keeps a cancellation callback registered for its lifetime.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(CancellationToken token, std::function<void()> callback);
    ~CancellationRegistration() { reset(); }
    CancellationRegistration(CancellationRegistration&& other) noexcept
        : token_(std::move(other.token_)), id_(std::exchange(other.id_, 0)) {}
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept {
        if (this != &other) {
            reset();
            token_ = std::move(other.token_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    void reset();

private:
    CancellationToken token_;
    CancellationState::CallbackId id_ = 0;
};

namespace detail {

// What every task coroutine knows about where and under which token it runs.
struct PromiseBase {
    std::coroutine_handle<> continuation;
    // The executor this coroutine is running on now; changed by hops.
    Executor* executor = nullptr;
    // The executor the awaiting parent was on when it awaited this task.
    Executor* continuationExecutor = nullptr;
    CancellationToken cancellation;
    std::exception_ptr exception;

    void inheritFrom(const PromiseBase& parent) {
        executor = parent.executor;
        continuationExecutor = parent.executor;
        cancellation = parent.cancellation;
    }
};

template <class P>
constexpr bool isTaskPromise = std::is_base_of_v<PromiseBase, P>;

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        PromiseBase& promise = self.promise();
        if (!promise.continuation) return std::noop_coroutine();
        if (promise.continuationExecutor && promise.continuationExecutor != promise.executor) {
            auto continuation = promise.continuation;
            promise.continuationExecutor->post([continuation] { continuation.resume(); });
            return std::noop_coroutine();
        }
        return promise.continuation;
    }
    void await_resume() const noexcept {}
};

} // namespace detail

template <class T = void>
class [[nodiscard]] Task;

namespace detail {

template <class T>
struct TaskPromise : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
    template <class U>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
    T take() {
        if (exception) std::rethrow_exception(exception);
        assert(value.has_value());
        return std::move(*value);
    }
};

template <>
struct TaskPromise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { exception = std::current_exception(); }
    void return_void() const noexcept {}
    void take() {
        if (exception) std::rethrow_exception(exception);
    }
};

template <class T>
struct TaskAwaiter {
    std::coroutine_handle<TaskPromise<T>> child;
    bool await_ready() const noexcept { return !child; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto& promise = child.promise();
        if constexpr (isTaskPromise<P>) promise.inheritFrom(parent.promise());
        promise.continuation = parent;
        return child;
    }
    T await_resume() {
        if (!child) throw std::logic_error("awaiting an empty task");
        return child.promise().take();
    }
};

} // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }

    auto operator co_await() && noexcept { return detail::TaskAwaiter<T>{handle_}; }

    // For the runtime's own starters (spawn, whenAll): hands over the frame.
    std::coroutine_handle<promise_type> release() noexcept { return std::exchange(handle_, {}); }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
}
} // namespace detail

// Where the awaiting coroutine runs and under which token.
struct TaskContext {
    Executor* executor = nullptr;
    CancellationToken cancellation;

    bool isCancelled() const { return cancellation && cancellation->isCancelled(); }
    // The executor to resume on: the coroutine's own, else the main loop.
    Executor& resumeExecutor() const;
};

namespace detail {

struct ContextAwaiter {
    TaskContext context;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept {
        if constexpr (isTaskPromise<P>) {
            context.executor = handle.promise().executor;
            context.cancellation = handle.promise().cancellation;
        }
        return false;
    }
    TaskContext await_resume() noexcept { return std::move(context); }
};

struct CancellationCheckAwaiter {
    bool cancelled = false;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) noexcept {
        if constexpr (isTaskPromise<P>) {
            auto& token = handle.promise().cancellation;
            cancelled = token && token->isCancelled();
        }
        return false;
    }
    void await_resume() const {
        if (cancelled) throw CancellationError();
    }
};

struct HopAwaiter {
    Executor* target;
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) {
        if constexpr (isTaskPromise<P>) handle.promise().executor = target;
        target->post([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// Obtained without suspending: `auto context = co_await currentContext();`.
inline detail::ContextAwaiter currentContext() noexcept { return {}; }

// Throws CancellationError when the current task was cancelled.
inline detail::CancellationCheckAwaiter checkCancellation() noexcept { return {}; }

// Moves the awaiting coroutine onto `executor`; it stays there until it hops
// again (its caller is brought back to its own executor when it returns).
inline detail::HopAwaiter resumeOn(Executor& executor) noexcept { return {&executor}; }

inline auto onBackground() { return resumeOn(backgroundExecutor()); }
inline auto onMain() { return resumeOn(mainLoop()); }

} // namespace tundo::platform
