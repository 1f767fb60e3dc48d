#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tundo {

// The one error that wrapped server calls throw: a machine-readable code (the
// server's own, or one of the client's: "unauthorized", "forbidden",
// "not_found", "server_error", "http_<status>", "invalid_url", "decoding",
// "bad_response", "offline", "timeout", "cancelled", "unknown") and a text for
// the user. what() and errorDescription() are the message.
class ApiException : public std::exception {
public:
    ApiException(std::string code, std::string message) : code(std::move(code)), message(std::move(message)) {}

    const std::string code;
    const std::string message;

    const std::string& errorDescription() const noexcept { return message; }
    const char* what() const noexcept override { return message.c_str(); }

    // The ApiException for any failure of a wrapped call (the mapping table:
    // ApiException as it is, NetworkError, transport failures, anything else).
    static ApiException from(std::exception_ptr error);
    // The status rule: the code and message of an error body, else the
    // status's own code and localised text.
    static ApiException fromStatus(int statusCode, const std::optional<std::string>& body);
};

} // namespace tundo
