/*
 * Turns failures of a server call into the code and message of an ApiException. ApiException::from
 * rethrows the captured error and sorts it by type; transport and client errors go through the two
 * helpers below, and an HTTP error goes on to fromStatus, which prefers what the server's body
 * says. throwEnvelopeRefusal handles the other way a call can fail, an error carried as data. No
 * state is kept here.
 */
#include "TundoCoreNetwork/ApiException.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Text/Localization.h"
#include "TundoCoreNetwork/NetworkError.h"
#include "TundoCoreNetwork/ParsedApiErrorBody.h"
#include "TundoCoreNetwork/SafeApiCall.h"

namespace tundo {

namespace {

// The text for a status whose error body gave no message. 503 gets the server text, 429 the busy
// text, and 404 the general one.
std::string genericHTTPErrorMessage(int status) {
    if (status >= 500 && status <= 599)
        return platform::localized("network.error.server",
                                   "The server ran into a problem. Please try again in a moment.");
    if (status == 408 || status == 429)
        return platform::localized("network.error.busy",
                                   "The service is busy right now. Please try again in a moment.");
    return platform::localized("network.error.request_failed", "Something went wrong. Please try again.");
}

// The code for a status whose error body gave none: 404 gives "not_found", 502 "server_error", and
// 409, which has no name here, "http_409".
std::string statusCodeName(int status) {
    if (status == 401) return "unauthorized";
    if (status == 403) return "forbidden";
    if (status == 404) return "not_found";
    if (status >= 500 && status <= 599) return "server_error";
    return "http_" + std::to_string(status);
}

// Offline and timeout get a localised sentence; the other kinds carry the transport's own text, so
// callers should go by the code for "cancelled".
ApiException fromTransport(const platform::TransportError& error) {
    using Kind = platform::TransportError::Kind;
    switch (error.kind()) {
    case Kind::offline:
        return ApiException("offline", platform::localized("network.error.offline",
                                                           "You appear to be offline. Check your connection and "
                                                           "try again."));
    case Kind::timeout:
        return ApiException("timeout",
                            platform::localized("network.error.timeout", "The request timed out. Please try again."));
    case Kind::cancelled:
        return ApiException("cancelled", error.what());
    // Leaves the switch for the "unknown" return below. There is no default label, so a compiler
    // can warn when a new kind is not handled.
    case Kind::other:
        break;
    }
    return ApiException("unknown", error.what());
}

ApiException fromNetworkError(const NetworkError& error) {
    switch (error.kind()) {
    case NetworkError::Kind::invalidURL:
        // The message here is the path that was refused, not a sentence for the user.
        return ApiException("invalid_url", error.path());
    case NetworkError::Kind::http:
        return ApiException::fromStatus(error.statusCode(), error.body());
    case NetworkError::Kind::decoding:
        // The decoder's own text names JSON internals; the user is told in words.
        return ApiException("decoding", platform::localized("network.error.decoding",
                                                            "The server sent an answer the app could not read. "
                                                            "Please try again."));
    case NetworkError::Kind::nonHTTPResponse:
        break;
    }
    return ApiException("bad_response", "Non-HTTP response");
}

} // namespace

ApiException ApiException::fromStatus(int statusCode, const std::optional<std::string>& body) {
    auto parsed = ParsedApiErrorBody::parse(body);
    // Code and message are chosen separately. A 409 body that holds only the code "task_closed"
    // keeps that code and gets the general text; one that holds only a message gets "http_409"
    // with it.
    std::string code = parsed && parsed->code ? *parsed->code : statusCodeName(statusCode);
    std::string message = parsed && parsed->message ? *parsed->message : genericHTTPErrorMessage(statusCode);
    return ApiException(std::move(code), std::move(message));
}

// Needs a non-null pointer, as std::rethrow_exception does. The specific types must be caught
// before std::exception: an ApiException is one too, and would otherwise lose its code and become
// "unknown".
ApiException ApiException::from(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& e) {
        return e;
    } catch (const NetworkError& e) {
        return fromNetworkError(e);
    } catch (const platform::TransportError& e) {
        return fromTransport(e);
    } catch (const std::exception& e) {
        // The task system's cancellation and a body that did not encode land here.
        return ApiException("unknown", e.what());
    } catch (...) {
        return ApiException("unknown", "An unknown error occurred.");
    }
}

// Always throws, so a caller needs no path for its return. Without an error record the code is
// "unknown".
void throwEnvelopeRefusal(const std::optional<ApiError>& error) {
    if (error) throw ApiException(error->code, error->message);
    throw ApiException("unknown", "Unknown error");
}

} // namespace tundo
