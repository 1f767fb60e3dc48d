#pragma once

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreNetwork/ApiException.h"

#include <functional>

namespace tundo {

// Runs `call` once and returns the envelope's data, or throws ApiException:
// the envelope's error when it does not report success with data ("unknown"
// without one), or the mapping of whatever `call` threw.
template <class T>
platform::Task<T> safeApiCall(std::function<platform::Task<ApiEnvelope<T>>()> call) {
    std::optional<ApiEnvelope<T>> envelope;
    std::exception_ptr failure;
    try {
        envelope.emplace(co_await call());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) throw ApiException::from(failure);
    if (envelope->ok == true && envelope->data) co_return std::move(*envelope->data);
    if (envelope->error) throw ApiException(envelope->error->code, envelope->error->message);
    throw ApiException("unknown", "Unknown error");
}

} // namespace tundo
