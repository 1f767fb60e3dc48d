/*
 * Joins several child tasks into one co_await. Each whenAll overload makes a shared JoinState, and
 * join suspends the caller and starts the children with detail::startDetached. A child's
 * completion callback stores its value or its error first and then calls childDone, since the last
 * arrival lets the caller read both. The caller resumes through the executor, await_resume
 * rethrows a recorded error, and otherwise the overload moves the values out in argument order,
 * whatever order the children finished in.
 */
#pragma once

// Awaiting several tasks at once. All children run concurrently under the
// caller's token and executor; whenAll waits for every one of them, even when
// one fails or the caller is cancelled, then rethrows the first failure.

#include "Platform/Runtime/Spawn.h"

#include <tuple>
#include <vector>

namespace tundo::platform {

namespace detail {

struct JoinState {
    std::atomic<std::size_t> remaining;
    std::mutex mutex;
    std::exception_ptr firstError;
    std::coroutine_handle<> waiter;
    Executor* executor = nullptr;

    // The extra count belongs to the caller's own arrival in await_suspend, so children finishing
    // while others are still being started cannot resume it early. With two children the count
    // runs 3, 2, 1, and whoever finds 1 is last.
    explicit JoinState(std::size_t children) : remaining(children + 1) {}
    // True for the last arrival.
    bool arrive() { return remaining.fetch_sub(1, std::memory_order_acq_rel) == 1; }
    void fail(std::exception_ptr error) {
        // Children may fail on different threads at once; later errors are dropped.
        std::lock_guard lock(mutex);
        if (!firstError) firstError = error;
    }
    void childDone() {
        if (arrive()) {
            // Copied out so that the posted work holds the handle alone and needs no JoinState.
            auto handle = waiter;
            executor->post([handle] { handle.resume(); });
        }
    }
};

// Suspends the caller, starts the children through `startAll(executor, token)`
// and resumes when the last one has finished.
template <class StartAll>
struct JoinAwaiter {
    std::shared_ptr<JoinState> state;
    StartAll startAll;

    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> handle) {
        CancellationToken token;
        if constexpr (isTaskPromise<P>) {
            state->executor = handle.promise().executor;
            token = handle.promise().cancellation;
        }
        // A caller that is not a task, or has no executor, gets its children run and itself
        // resumed on the main loop.
        if (!state->executor) state->executor = &mainLoop();
        state->waiter = handle;
        // Once the caller has arrived below, a child may resume it on another thread and destroy
        // this awaiter, so the state is held from the stack.
        auto keep = state;
        startAll(*keep->executor, token);
        // False resumes the caller at once without a post: every child has finished already, or
        // there were none (the count started at 1).
        return !keep->arrive();
    }
    void await_resume() const {
        // Needs no lock: every child has arrived by now, and the acquire-release countdown makes
        // their writes visible here.
        if (state->firstError) std::rethrow_exception(state->firstError);
    }
};

template <class StartAll>
JoinAwaiter<StartAll> join(std::shared_ptr<JoinState> state, StartAll startAll) {
    return JoinAwaiter<StartAll>{std::move(state), std::move(startAll)};
}

} // namespace detail

template <class T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> whenAll(std::vector<Task<T>> tasks) {
    auto state = std::make_shared<detail::JoinState>(tasks.size());
    // Optional slots spare T a default constructor. Each child writes only its own slot, so the
    // writes need no lock.
    auto values = std::make_shared<std::vector<std::optional<T>>>(tasks.size());
    co_await detail::join(state, [&](Executor& executor, CancellationToken token) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            detail::startDetached<T>(
                std::move(tasks[i]), executor, token,
                [state, values, i](std::optional<T> value, std::exception_ptr error) {
                    if (error) state->fail(error);
                    else (*values)[i] = std::move(value);
                    state->childDone();
                },
                true);
        }
    });
    std::vector<T> result;
    result.reserve(values->size());
    // Reached only when no child reported an error, as the co_await above throws otherwise.
    for (auto& value : *values) result.push_back(std::move(*value));
    co_return result;
}

inline Task<void> whenAll(std::vector<Task<void>> tasks) {
    auto state = std::make_shared<detail::JoinState>(tasks.size());
    co_await detail::join(state, [&](Executor& executor, CancellationToken token) {
        for (auto& task : tasks) {
            detail::startDetached<void>(
                std::move(task), executor, token,
                [state](std::optional<std::monostate>, std::exception_ptr error) {
                    if (error) state->fail(error);
                    state->childDone();
                },
                true);
        }
    });
}

// whenAll(taskA, taskB, ...) -> tuple of their values; void results are std::monostate.
template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<std::tuple<detail::Outcome<Ts>...>> whenAll(Task<Ts>... tasks) {
    auto state = std::make_shared<detail::JoinState>(sizeof...(Ts));
    auto values = std::make_shared<std::tuple<std::optional<detail::Outcome<Ts>>...>>();
    // Keeps the tasks in this coroutine's frame, where the lambda can move each out by its index;
    // the comma fold starts them from left to right.
    auto taskTuple = std::make_tuple(std::move(tasks)...);
    co_await detail::join(state, [&](Executor& executor, CancellationToken token) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (detail::startDetached<Ts>(
                 std::move(std::get<I>(taskTuple)), executor, token,
                 [state, values](std::optional<detail::Outcome<Ts>> value, std::exception_ptr error) {
                     if (error) state->fail(error);
                     else std::get<I>(*values) = std::move(value);
                     state->childDone();
                 },
                 true),
             ...);
        }(std::index_sequence_for<Ts...>{});
    });
    co_return std::apply([](auto&... v) { return std::tuple<detail::Outcome<Ts>...>(std::move(*v)...); }, *values);
}

} // namespace tundo::platform
