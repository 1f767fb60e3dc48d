#pragma once

// Shared by the files of the task detail model's actions.

#include "Platform/Runtime/Task.h"

#include <utility>

namespace tundo::taskdetail {

// Awaits a call and drops its answer.
template <class T>
platform::Task<void> discardAnswer(platform::Task<T> call) {
    co_await std::move(call);
}

} // namespace tundo::taskdetail
