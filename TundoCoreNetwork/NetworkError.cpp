/*
 * Builds the client's failures through one factory per kind, each fixing the what() text at
 * construction and then filling only the fields that kind uses.
 */
#include "TundoCoreNetwork/NetworkError.h"

#include "Platform/Text/Utf8.h"

namespace tundo {

NetworkError NetworkError::invalidURL(std::string path) {
    // The message copies the path here, before the next line moves it away.
    NetworkError error(Kind::invalidURL, "invalid request URL for path " + path);
    error.path_ = std::move(path);
    return error;
}

NetworkError NetworkError::http(int statusCode, std::optional<std::string> body) {
    // A 404 reads "HTTP status 404"; the answer's text stays out of what().
    NetworkError error(Kind::http, "HTTP status " + std::to_string(statusCode));
    error.statusCode_ = statusCode;
    error.body_ = std::move(body);
    return error;
}

NetworkError NetworkError::decoding(std::exception_ptr underlying, std::optional<std::string> body) {
    std::string description = "the answer could not be decoded";
    try {
        // Rethrowing is the way to read a held exception's text; a null pointer or a non-standard
        // exception keeps the default description.
        if (underlying) std::rethrow_exception(underlying);
    } catch (const std::exception& e) {
        description = e.what();
    } catch (...) {
    }
    NetworkError error(Kind::decoding, "decoding failed: " + description);
    error.underlying_ = std::move(underlying);
    error.underlyingDescription_ = std::move(description);
    error.body_ = std::move(body);
    return error;
}

NetworkError NetworkError::nonHTTPResponse() { return NetworkError(Kind::nonHTTPResponse, "the answer was not HTTP"); }

std::optional<std::string> NetworkError::bodyText(const std::string& bytes) {
    // A single byte 0xFF, for instance, gives no text.
    if (!platform::isValidUtf8(bytes)) return std::nullopt;
    return bytes;
}

} // namespace tundo
