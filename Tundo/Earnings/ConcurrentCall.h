#pragma once

// A server call started now and awaited later, so that a screen's load can
// send several requests at once and still apply their answers in a fixed
// order, each as soon as its turn comes:
//
//   auto tiers = co_await ConcurrentCall<TiersEnvelope>::start(api->getTiers());
//   auto status = co_await ConcurrentCall<StatusEnvelope>::start(api->getStatus());
//   apply(co_await tiers.value());   // the status may already have arrived
//
// The call runs on the starting task's executor and is cancelled with that
// task, or on its own by cancel().

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/Spawn.h"

#include <memory>
#include <optional>

namespace tundo {

template <class T>
class ConcurrentCall {
public:
    static platform::Task<ConcurrentCall> start(platform::Task<T> task) {
        auto context = co_await platform::currentContext();
        ConcurrentCall call;
        auto state = call.state_;
        if (context.cancellation) {
            auto token = state->token;
            state->parentLink = platform::CancellationRegistration(context.cancellation, [token] { token->cancel(); });
        }
        platform::detail::startDetached<T>(
            std::move(task), context.resumeExecutor(), state->token,
            [state](std::optional<T> value, std::exception_ptr error) { state->finish(std::move(value), error); }, false);
        co_return call;
    }

    void cancel() const { state_->token->cancel(); }

    // The answer, or the call's failure rethrown; waits while it runs. Once.
    platform::Task<T> value() {
        auto state = state_;
        co_return co_await platform::awaitCompletion<T>([state](platform::Completer<T> completer) {
            if (state->done) state->hand(completer);
            else state->waiter = completer;
        });
    }

private:
    ConcurrentCall() : state_(std::make_shared<State>()) {}

    struct State {
        platform::CancellationToken token = std::make_shared<platform::CancellationState>();
        platform::CancellationRegistration parentLink;
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        std::optional<platform::Completer<T>> waiter;

        void finish(std::optional<T> value, std::exception_ptr failure) {
            result = std::move(value);
            error = failure;
            done = true;
            if (waiter) {
                auto w = std::move(*waiter);
                waiter.reset();
                hand(w);
            }
        }
        void hand(const platform::Completer<T>& completer) {
            if (error) completer.fail(error);
            else completer.resolve(std::move(*result));
        }
    };

    std::shared_ptr<State> state_;
};

} // namespace tundo
