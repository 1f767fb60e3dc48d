/*
 * Turns a caught exception into display text by rethrowing it and letting the first matching
 * handler choose the words. No text means cancellation, which callers must tell apart from a
 * failure. The overloads taking a task context test it first, then pass the error on.
 */
#include "Tundo/Components/FailureMessage.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Localization.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/NetworkError.h"

namespace tundo {

using platform::ui::L;

std::optional<std::string> failureMessage(std::exception_ptr error) {
    try {
        // The pointer must hold an exception: rethrowing a null one is undefined behaviour.
        std::rethrow_exception(error);
    } catch (const platform::CancellationError&) {
        return std::nullopt;
    } catch (const NetworkError& e) {
        if (e.kind() == NetworkError::Kind::http) return ApiException::fromStatus(e.statusCode(), e.body()).message;
        // A broken answer or address says nothing a person could act on.
        return L("network.error.request_failed", "Something went wrong. Please try again.").resolve();
    } catch (const std::exception&) {
        // Still inside the handler, so current_exception() is the error being handled, passed on
        // with its real type.
        return ApiException::from(std::current_exception()).message;
    } catch (...) {
        return L("error.unknown", "An unknown error occurred.").resolve();
    }
}

std::optional<std::string> failureMessage(std::exception_ptr error, const platform::TaskContext& context) {
    if (context.isCancelled()) return std::nullopt;
    return failureMessage(error);
}

// Unlike the first overload, a NetworkError gets no wording of its own here and ends in
// `otherwise`.
std::optional<std::string> failureMessage(std::exception_ptr error, const platform::ui::LocalizedString& otherwise) {
    try {
        std::rethrow_exception(error);
    } catch (const platform::CancellationError&) {
        return std::nullopt;
    } catch (const ApiException& e) {
        return e.message;
    } catch (...) {
        return otherwise.resolve();
    }
}

std::optional<std::string> failureMessage(std::exception_ptr error, const platform::TaskContext& context,
                                          const platform::ui::LocalizedString& otherwise) {
    // Tested before the error's type, so even an ApiException gives no text once the task is
    // cancelled.
    if (context.isCancelled()) return std::nullopt;
    return failureMessage(error, otherwise);
}

} // namespace tundo
