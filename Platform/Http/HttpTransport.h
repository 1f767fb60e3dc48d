#pragma once

// The seam through which the HTTP client sends: one request in, one answer out.

#include "Platform/Runtime/Task.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tundo::platform {

// A header value or name that would split or end the header block.
class InvalidHeaderError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Throws InvalidHeaderError when `value` holds CR, LF or NUL; `what` names
// the header or the part it belongs to in the message.
void requireSafeHeaderValue(std::string_view what, std::string_view value);

// Header fields in order; names compare without regard to letter case.
class HttpHeaderFields {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name (keeping the first one's place), or
    // appends. Throws InvalidHeaderError for an unsafe name or value.
    void set(std::string_view name, std::string_view value);
    // Appends another field of the same name (answers with several Set-Cookie).
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    std::optional<std::string> value(std::string_view name) const;
    std::vector<std::string> values(std::string_view name) const;
    bool contains(std::string_view name) const { return value(name).has_value(); }
    const std::vector<Field>& fields() const { return fields_; }
    std::size_t size() const { return fields_.size(); }

private:
    std::vector<Field> fields_;
};

struct HttpRequest {
    std::string url;
    std::string method = "GET";
    HttpHeaderFields headers;
    // Absent: the request carries no body at all.
    std::optional<std::string> body;
    // The longest the whole exchange may take.
    std::chrono::milliseconds timeout{60'000};
    // When it was asked for: requests waiting together (for a connection,
    // for the HTTP library to load) go out in this order, not in the order
    // the threads that built them happened to hand them over.
    std::chrono::steady_clock::time_point askedAt = std::chrono::steady_clock::now();
};

struct HttpResponse {
    // False when the peer answered with something that is not HTTP.
    bool isHTTP = true;
    int statusCode = 0;
    HttpHeaderFields headers;
    std::string body;
};

// A failed exchange: no answer arrived.
class TransportError : public std::runtime_error {
public:
    enum class Kind {
        offline,   // no route, refused, host not found, connection lost
        timeout,   // no data for too long, or the whole exchange took too long
        cancelled, // the awaiting task was cancelled, or the pinned host was refused
        other,
    };
    TransportError(Kind kind, const std::string& description) : std::runtime_error(description), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends `request` and collects the whole answer. Throws TransportError.
    // The caller resumes on the executor it awaited from.
    virtual Task<HttpResponse> perform(HttpRequest request) = 0;
};

} // namespace tundo::platform
