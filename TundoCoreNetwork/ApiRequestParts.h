#pragma once

// The pieces of an operation's request (the rows of ApiOperation.h): its
// path, built from a template with one "{}" per argument, and its query
// items, built from typed values.
//
//   NetworkClient::Request call("POST", apiPath("/api/notifications/{}/read", notificationId));
//   addQuery(call, "limit", limit);

#include "TundoCoreNetwork/NetworkClient.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// A path literal under "/api/" with one "{}" for each argument; a wrong count
// or a path outside "/api/" does not compile.
template <std::size_t ArgumentCount>
class ApiPathTemplate {
public:
    template <std::size_t Size>
    consteval ApiPathTemplate(const char (&literal)[Size]) : text_(literal, Size - 1) {
        if (!text_.starts_with("/api/")) throw "an API path begins with /api/";
        std::size_t placeholders = 0;
        for (std::size_t at = text_.find("{}"); at != std::string_view::npos; at = text_.find("{}", at + 2))
            ++placeholders;
        if (placeholders != ArgumentCount) throw "the path has another number of {} than arguments";
    }
    std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

namespace detail {
std::string fillApiPath(std::string_view pathTemplate, std::initializer_list<std::string_view> arguments);
}

// The path with each argument as exactly one percent-encoded segment
// (pathSegment), so that no argument adds, removes or climbs a segment.
template <std::convertible_to<std::string_view>... Arguments>
std::string apiPath(ApiPathTemplate<sizeof...(Arguments)> pathTemplate, const Arguments&... arguments) {
    return tundo::detail::fillApiPath(pathTemplate.text(), {std::string_view(arguments)...});
}

// Query value texts as the server reads them.
// Integers in decimal ("-5").
std::string queryText(std::int64_t value);
// "true" or "false".
std::string queryText(bool value);
// The shortest decimal text that reads back as the same double, a whole
// value keeping ".0" (50.0, 45.5017, -73.0), exponent form below 1e-4 and
// above 2^54 in magnitude (1e-05, 2e+20); "nan", "inf" and "-inf" as such.
std::string queryText(double value);
// A flag sent as "true" only when set; otherwise the key is left out.
std::optional<std::string> trueOrAbsent(bool flag);
// A text left out when it is empty.
std::optional<std::string> absentIfEmpty(std::optional<std::string> text);

// One query value: a text, a number or a flag, possibly absent (then the key
// is left out of the request).
class QueryValue {
public:
    QueryValue(std::string text) : text_(std::move(text)) {}
    QueryValue(const char* text) : text_(std::string(text)) {}
    QueryValue(std::optional<std::string> text) : text_(std::move(text)) {}
    QueryValue(bool flag) : text_(queryText(flag)) {}
    QueryValue(std::optional<bool> flag) {
        if (flag) text_ = queryText(*flag);
    }
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    QueryValue(I value) : text_(queryText(static_cast<std::int64_t>(value))) {}
    QueryValue(std::optional<std::int64_t> value) {
        if (value) text_ = queryText(*value);
    }
    QueryValue(double value) : text_(queryText(value)) {}
    QueryValue(std::optional<double> value) {
        if (value) text_ = queryText(*value);
    }

    const std::optional<std::string>& text() const& { return text_; }
    std::optional<std::string>&& text() && { return std::move(text_); }

private:
    std::optional<std::string> text_;
};

// One query item of a row of the operations table (ApiOperation.h).
void addQuery(NetworkClient::Request& request, std::string_view key, QueryValue value);

}  // namespace tundo
