/*
 * Turns Set-Cookie lines into a name, a value and an expiry, with relative lifetimes resolved
 * against a moment the caller passes in, so nothing here reads the clock. cookies() hands each
 * line to parse(), which checks the pair before the first ";" and then walks the attributes,
 * sending dates through parseDate() and makeTime(). A bad pair rejects the whole line, while an
 * unreadable attribute is merely skipped. Attributes other than Max-Age and Expires leave no trace
 * in the result.
 */
#include "Platform/Http/HttpCookie.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <strings.h>

#include "Platform/Http/detail/CaseInsensitive.h"

namespace tundo::platform {

namespace {

// Returns a view into the caller's text, so the result lives no longer than that text.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool hasControlCharacters(std::string_view s) {
    // Bytes are read as unsigned, since a signed char would make UTF-8 bytes negative and so below
    // 0x20.
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

int monthNumber(const char* name) {
    static constexpr std::array<const char*, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t i = 0; i < months.size(); ++i)
        if (strcasecmp(name, months[i]) == 0) return static_cast<int>(i) + 1;
    // No month has this number, so makeTime() refuses the date.
    return 0;
}

std::optional<HttpCookie::TimePoint> makeTime(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    // Hours, minutes and seconds need their own check, because chrono would carry 25 hours into
    // the next day. Second 60, a leap second, passes and lands on the next minute.
    if (month < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60) return std::nullopt;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years: 29 Feb 2024 passes, 29 Feb 2023 does not.
    if (day < 1 || !date.ok()) return std::nullopt;
    const sys_seconds when = sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
    // The clock counts nanoseconds and ends in 2262; "31 Dec 9999", a common
    // "never", would wrap around into the past and expire the cookie at once.
    // Dates beyond it are held at its ends.
    constexpr auto earliest = ceil<seconds>(HttpCookie::TimePoint::min());
    // Rounded down here, and up for the earliest, so that either bound still fits the clock's
    // nanoseconds.
    constexpr auto latest = floor<seconds>(HttpCookie::TimePoint::max());
    if (when.time_since_epoch() < earliest.time_since_epoch()) return earliest;
    if (when.time_since_epoch() > latest.time_since_epoch()) return latest;
    return when;
}

// Max-Age: an optional "-" and digits only; anything else ignores the attribute.
std::optional<long long> parseMaxAge(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const bool negative = text.front() == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    long long value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars leaves the value untouched on overflow, so without this a huge Max-Age would stay
    // 0 and expire the cookie at once. The maximum can be negated without overflow.
    if (error == std::errc::result_out_of_range) value = std::numeric_limits<long long>::max();
    (void)end;
    return negative ? -value : value;
}

} // namespace

std::optional<HttpCookie::TimePoint> HttpCookie::parseDate(std::string_view text) {
    // A copy, because sscanf needs a terminating NUL and a view does not promise one.
    const std::string s(trim(text));
    char month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    auto comma = s.find(',');
    if (comma != std::string::npos) {
        // The weekday before the comma is skipped unread. In the formats below, %n stores how far
        // the match got without counting as a conversion, so 6 means that every field was read.
        const char* rest = s.c_str() + comma + 1;
        // RFC 1123 "Sun, 06 Nov 1994 08:49:37 GMT" (also with dashes in the date).
        if (std::sscanf(rest, " %2d %3[A-Za-z] %4d %2d:%2d:%2d%n", &day, month, &year, &hour, &minute, &second,
                        &consumed) == 6 ||
            std::sscanf(rest, " %2d-%3[A-Za-z]-%4d %2d:%2d:%2d%n", &day, month, &year, &hour, &minute, &second,
                        &consumed) == 6) {
            // RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT": a two-digit year.
            if (year < 100) year += year < 70 ? 2000 : 1900;
            // By now 94 has become 1994 and 25 has become 2025. A missing zone passes as GMT; one
            // such as "EST" rejects the date rather than leaving it hours off.
            std::string_view zone = trim(std::string_view(rest + consumed));
            if (!zone.empty() && !detail::sameIgnoringCase(zone, "GMT") && !detail::sameIgnoringCase(zone, "UTC")) return std::nullopt;
            return makeTime(year, monthNumber(month), day, hour, minute, second);
        }
        return std::nullopt;
    }
    // asctime "Sun Nov  6 08:49:37 1994".
    char weekday[4] = {};
    if (std::sscanf(s.c_str(), "%3[A-Za-z] %3[A-Za-z] %2d %2d:%2d:%2d %4d%n", weekday, month, &day, &hour, &minute,
                    &second, &year, &consumed) == 7 &&
        trim(std::string_view(s).substr(static_cast<std::size_t>(consumed))).empty())
        return makeTime(year, monthNumber(month), day, hour, minute, second);
    return std::nullopt;
}

std::optional<HttpCookie> HttpCookie::parse(std::string_view setCookie, TimePoint now) {
    const auto firstSemicolon = setCookie.find(';');
    // Without a ";" the position is npos, and substr() then takes the whole line.
    const std::string_view pair = setCookie.substr(0, firstSemicolon);
    const auto equals = pair.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    HttpCookie cookie;
    cookie.name = std::string(trim(pair.substr(0, equals)));
    cookie.value = std::string(trim(pair.substr(equals + 1)));
    if (hasControlCharacters(cookie.name) || hasControlCharacters(cookie.value)) return std::nullopt;
    // One of the two may be empty: "=x" and "x=" both pass.
    if (cookie.name.empty() && cookie.value.empty()) return std::nullopt;
    if (cookie.name.size() + cookie.value.size() > maxNameAndValueBytes) return std::nullopt;

    std::optional<TimePoint> expires;
    std::optional<long long> maxAge;
    std::string_view attributes =
        firstSemicolon == std::string_view::npos ? std::string_view() : setCookie.substr(firstSemicolon + 1);
    while (!attributes.empty()) {
        const auto end = attributes.find(';');
        const std::string_view attribute = attributes.substr(0, end);
        // Moved on before anything is examined, so the `continue` below cannot loop on the same
        // attribute.
        attributes = end == std::string_view::npos ? std::string_view() : attributes.substr(end + 1);
        const auto eq = attribute.find('=');
        const std::string_view key = trim(attribute.substr(0, eq));
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : trim(attribute.substr(eq + 1));
        if (value.size() > maxAttributeValueBytes) continue;
        if (detail::sameIgnoringCase(key, "Max-Age")) {
            // The last readable one wins: "Max-Age=60; Max-Age=x" keeps 60.
            if (auto parsed = parseMaxAge(value)) maxAge = parsed;
        } else if (detail::sameIgnoringCase(key, "Expires")) {
            if (auto parsed = parseDate(value)) expires = parsed;
        }
    }
    if (maxAge) {
        using namespace std::chrono;
        // Far beyond any real cookie's life; keeps the arithmetic in range.
        constexpr long long limit = 100LL * 365 * 86400;
        // Zero or less expires the cookie at `now` instead of leaving the date absent, which would
        // make it a session cookie.
        cookie.expiresDate = *maxAge <= 0 ? now : now + seconds(std::min(*maxAge, limit));
    } else {
        cookie.expiresDate = expires;
    }
    return cookie;
}

// Cookies of the same name are all kept; choosing between them is left to the caller.
std::vector<HttpCookie> HttpCookie::cookies(const HttpHeaderFields& headers, TimePoint now) {
    std::vector<HttpCookie> out;
    for (const auto& line : headers.values("Set-Cookie"))
        if (auto cookie = parse(line, now)) out.push_back(std::move(*cookie));
    return out;
}

} // namespace tundo::platform
