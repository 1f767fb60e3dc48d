#pragma once

// One read that two parts of the signed-in app each make as it starts: Home
// and the side drawer ask for the profile and then its neighbourhood, the
// bell and the badge for the unread count, a few milliseconds apart. The
// first of the two to ask sends the request; the other's first ask takes
// that answer (waiting for it while it is on its way) instead of asking
// again. A side's later asks (which also end the other's chance to take the
// first answer), an ask for another key, and an ask after a failure or more
// than `keptFor` after the answer all go out afresh, so nothing shows an
// answer from before what made it ask again. Main loop only.

#include "Platform/Runtime/Completion.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

template <class T>
class FirstLookPair {
public:
    // Long enough for a start's two asks, short enough that the badge of a
    // window first focused later asks for itself.
    static constexpr std::chrono::seconds keptFor{2};

    // `side` is 0 or 1: one for each of the two parts.
    platform::Task<T> ask(int side, std::string key, std::function<platform::Task<T>()> send) {
        return run(state_, side, std::move(key), std::move(send));
    }

private:
    struct Answer {
        std::string key;
        bool settled = false;
        std::optional<T> value;
        platform::MainLoop::TimePoint at;
        std::vector<platform::Completer<void>> waiting;
    };
    struct State {
        bool asked[2] = {false, false};
        std::shared_ptr<Answer> first;  // the first side's, until the other's first ask
    };

    static void settle(Answer& answer) {
        answer.settled = true;
        answer.at = platform::mainLoop().now();
        for (auto& waiter : std::exchange(answer.waiting, {})) waiter.resolve();
    }

    static platform::Task<T> run(std::shared_ptr<State> state, int side, std::string key,
                                 std::function<platform::Task<T>()> send) {
        if (std::exchange(state->asked[side], true)) {
            // Asked again for a reason of its own: the other side, too, is
            // to see an answer from after it.
            state->first = nullptr;
            co_return co_await send();
        }
        if (!state->first && !state->asked[1 - side]) {
            auto answer = state->first = std::make_shared<Answer>();
            answer->key = key;
            try {
                T value = co_await send();
                answer->value = value;
                settle(*answer);
                co_return value;
            } catch (...) {
                settle(*answer);
                throw;
            }
        }
        if (state->first) {
            auto answer = std::exchange(state->first, nullptr);
            if (answer->key == key) {
                if (!answer->settled)
                    co_await platform::awaitCompletion<void>(
                        [answer](platform::Completer<void> done) { answer->waiting.push_back(std::move(done)); });
                if (answer->value && platform::mainLoop().now() - answer->at <= keptFor) co_return *answer->value;
            }
        }
        co_return co_await send();
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tundo
