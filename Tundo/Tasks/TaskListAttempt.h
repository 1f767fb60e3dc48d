#pragma once

// One call's outcome kept as a value, so that the history screens can run
// their calls side by side (whenAll) and decide afterwards what a failure of
// each means.

#include "Platform/Runtime/Task.h"

#include <exception>
#include <optional>

namespace tundo {

template <class T>
struct TaskListAttempt {
    std::optional<T> value;
    std::exception_ptr error;
};

// Takes the task by value: it is stored in whenAll before it runs.
template <class T>
platform::Task<TaskListAttempt<T>> attemptCall(platform::Task<T> call) {
    TaskListAttempt<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(call));
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

} // namespace tundo
