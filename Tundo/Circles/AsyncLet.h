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
#include <optional>

namespace tundo {

template <class T>
class AsyncLet {
public:
    // Starts `task` on the caller's executor; the caller goes on at once.
    static platform::Task<AsyncLet> start(platform::Task<T> task) {
        auto context = co_await platform::currentContext();
        AsyncLet child;
        child.state_ = std::make_shared<State>();
        child.handle_ = platform::spawnOn(context.resumeExecutor(), run(std::move(task), child.state_));
        if (context.cancellation) {
            auto handle = child.handle_;
            child.parentLink_ = platform::CancellationRegistration(context.cancellation, [handle] { handle.cancel(); });
        }
        co_return child;
    }

    AsyncLet(AsyncLet&&) noexcept = default;
    AsyncLet& operator=(AsyncLet&&) noexcept = default;
    ~AsyncLet() { cancel(); }

    void cancel() const { handle_.cancel(); }

    // The child's value, or its failure rethrown; waits while it runs. Once.
    platform::Task<T> value() {
        auto state = state_;
        co_return co_await platform::awaitCompletion<T>([state](platform::Completer<T> completer) {
            if (state->done) state->hand(completer);
            else state->waiter = completer;
        });
    }

    // Waits for the child to end, whatever its outcome.
    platform::Task<void> finish() {
        try {
            co_await value();
        } catch (...) {
        }
    }

private:
    AsyncLet() = default;

    struct State {
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        std::optional<platform::Completer<T>> waiter;

        void hand(const platform::Completer<T>& completer) {
            if (error) completer.fail(error);
            else completer.resolve(std::move(*result));
        }
    };

    static platform::Task<void> run(platform::Task<T> task, std::shared_ptr<State> state) {
        try {
            state->result.emplace(co_await std::move(task));
        } catch (...) {
            state->error = std::current_exception();
        }
        state->done = true;
        if (state->waiter) {
            auto waiter = std::move(*state->waiter);
            state->waiter.reset();
            state->hand(waiter);
        }
    }

    std::shared_ptr<State> state_;
    platform::TaskHandle handle_;
    platform::CancellationRegistration parentLink_;
};

} // namespace tundo
