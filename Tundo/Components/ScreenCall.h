#pragma once

// The one way a screen or a view model runs a server call:
//
//   auto answer = co_await screenCall(services->usersApi->listConnectedApps(),
//                                     {.busy = isLoading, .failure = errorMessage});
//   if (!answer) co_return;
//   apps = answer->connectedApps.value_or(std::vector<ConnectedAppDoc>{});
//
// `busy` is set while the call runs and cleared once it ended, however it
// ended; a failure puts its text (failureMessage: the server's message or
// the client's fallback) into `failure` and gives back nothing; a success
// leaves `failure` as it was, for the screen to clear where its rule says.
// Cancellation follows the screen's rule (WhenCancelled).

#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tundo {

// What a call does once its task is cancelled; either way its failure line
// stays as it was, a cancelled call having no outcome to tell. A load that
// came with its screen (`.task`, cancelled when the screen goes away) ends
// with it: the cancellation is thrown on and nothing after the call runs. An
// action (what a press started, which outlives the screen) carries on, so
// what follows the call (a guard let go, a reload) still runs.
enum class WhenCancelled { endTheTask, carryOn };

// A flag the call sets: a screen's State<bool>, a model's Published<bool>, a
// local bool; nothing when none is given.
class CallFlag {
public:
    CallFlag() = default;
    template <class Flag>
        requires(!std::is_same_v<std::remove_cvref_t<Flag>, CallFlag>)
    CallFlag(Flag& flag) : set_([&flag](bool on) { flag = on; }) {}
    void set(bool on) const {
        if (set_) set_(on);
    }

private:
    std::function<void(bool)> set_;
};

// The line a failure's text goes to: a State or Published optional text, or
// a local one; nothing when none is given.
class CallMessage {
public:
    CallMessage() = default;
    template <class Line>
        requires(!std::is_same_v<std::remove_cvref_t<Line>, CallMessage>)
    CallMessage(Line& line) : set_([&line](std::optional<std::string> text) { line = std::move(text); }) {}
    void set(std::optional<std::string> text) const {
        if (set_) set_(std::move(text));
    }

private:
    std::function<void(std::optional<std::string>)> set_;
};

struct ScreenCallRules {
    CallFlag busy;
    CallMessage failure;
    WhenCancelled whenCancelled = WhenCancelled::endTheTask;
    // The screen's own text for every failure but an ApiException, where its
    // rule words them so.
    std::optional<platform::ui::LocalizedString> otherwise;
    // Or the screen's own wording of every failure (a cancellation never
    // reaches it).
    std::function<std::optional<std::string>(std::exception_ptr)> wording;
    // The screen's own step after a failure (never after a cancellation),
    // once its text is in the line: reading the server's code, a flag.
    std::function<void(std::exception_ptr)> onFailure;
};

namespace detail {
// After a failed call: the cancellation thrown on, or the failure's text set.
void screenCallFailed(std::exception_ptr failure, const platform::TaskContext& context, const ScreenCallRules& rules);
} // namespace detail

// The call's answer, or nothing once it failed or was cancelled.
template <class T>
platform::Task<std::optional<T>> screenCall(platform::Task<T> call, ScreenCallRules rules = {}) {
    const auto context = co_await platform::currentContext();
    rules.busy.set(true);
    std::optional<T> answer;
    std::exception_ptr failure;
    try {
        answer.emplace(co_await std::move(call));
    } catch (...) {
        failure = std::current_exception();
    }
    rules.busy.set(false);
    if (failure) ::tundo::detail::screenCallFailed(failure, context, rules);
    co_return answer;
}

// A call without an answer: whether it succeeded.
platform::Task<bool> screenCall(platform::Task<void> call, ScreenCallRules rules = {});

} // namespace tundo
