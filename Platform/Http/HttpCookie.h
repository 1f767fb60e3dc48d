#pragma once

// Cookies read from an answer's Set-Cookie fields.

#include "Platform/Http/HttpTransport.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo::platform {

struct HttpCookie {
    using TimePoint = std::chrono::system_clock::time_point;

    std::string name;
    std::string value;
    // Absent for a cookie that lasts for the session.
    std::optional<TimePoint> expiresDate;

    // What the cookie rules let a cookie hold: its name and value together,
    // and each attribute's value (a longer attribute is skipped).
    static constexpr std::size_t maxNameAndValueBytes = 4096;
    static constexpr std::size_t maxAttributeValueBytes = 1024;

    // One Set-Cookie value: the name and value come before the first ";",
    // split at the first "="; Max-Age (seconds from `now`) wins over Expires
    // (RFC 1123, RFC 850 or asctime form). None for a line without "=", with
    // neither name nor value, a name and value over maxNameAndValueBytes, or
    // control characters in them.
    static std::optional<HttpCookie> parse(std::string_view setCookie, TimePoint now);
    // Every Set-Cookie field of an answer, in order; lines that do not parse
    // are left out.
    static std::vector<HttpCookie> cookies(const HttpHeaderFields& headers, TimePoint now);
    // An HTTP date in one of the three forms, read as GMT.
    static std::optional<TimePoint> parseDate(std::string_view text);
};

} // namespace tundo::platform
