#pragma once

// One call of a helper list screen (saved or preferred helpers): its failure,
// unless a cancellation, becomes the screen's error line.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Components/FailureMessage.h"

#include <optional>
#include <string>

namespace tundo {

// True once the call has succeeded; false when it failed (the error line then
// holds why). A cancellation is thrown on.
template <class T>
platform::Task<bool> helperListCall(platform::Task<T> call, platform::Published<std::optional<std::string>>& errorMessage) {
    const auto context = co_await platform::currentContext();
    try {
        co_await std::move(call);
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
        errorMessage = failureMessage(std::current_exception(), context);
        co_return false;
    }
    co_return true;
}

} // namespace tundo
