#pragma once

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ApiEnvelope.h"
#include "TundoCoreNetwork/ApiException.h"

#include <functional>

namespace tundo {

// Throws the ApiException of an envelope that does not report success with
// data: its error, else "unknown" with "Unknown error".
[[noreturn]] void throwEnvelopeRefusal(const std::optional<ApiError>& error);

// The envelope's data when `ok` is true and data is present, whatever
// `error` holds; else throwEnvelopeRefusal.
template <class T>
T envelopeData(ApiEnvelope<T>&& envelope) {
    if (envelope.ok == true && envelope.data) return std::move(*envelope.data);
    throwEnvelopeRefusal(envelope.error);
}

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
    co_return envelopeData(std::move(*envelope));
}

} // namespace tundo
