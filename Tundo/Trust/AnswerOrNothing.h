#pragma once

// A server call whose failure, whatever it is, only means "no answer": for
// screens that load several things at once and show what arrived. A caller
// that may have been cancelled checks for it once the calls are done.

#include "Platform/Runtime/Task.h"

#include <optional>

namespace tundo {

template <class T>
platform::Task<std::optional<T>> answerOrNothing(platform::Task<T> call) {
    try {
        co_return co_await std::move(call);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace tundo
