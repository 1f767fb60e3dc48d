// Set-Cookie values of the server's answers. Input: NUL-separated fields
// (Set-Cookie value, HTTP date). Oracles: nothing throws; a cookie's name and
// value are trimmed and free of controls, and "name=value" alone reads back
// the same cookie for the session; a Max-Age added last decides the expiry;
// an Expires attribute gives what the date reader gives; a date that reads
// writes back in the RFC 1123 form and reads again as the same instant.

#include "fuzz/FuzzSupport.h"
#include "Platform/Http/HttpCookie.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using tundo::platform::HttpCookie;
using TimePoint = HttpCookie::TimePoint;

bool isTrimmedClean(const std::string& text) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' || text.back() == '\t'))
        return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::optional<std::string> rfc1123(TimePoint when) {
    using namespace std::chrono;
    // In seconds: the day of the clock's first instant starts before the clock.
    const auto second = floor<seconds>(when);
    const auto day = floor<days>(second);
    const year_month_day date{day};
    const hh_mm_ss time{second - day};
    const int year = int(date.year());
    if (year < 100 || year > 9999) return std::nullopt;  // two-digit years read as 19xx/20xx
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "Thu, %02u %s %04d %02d:%02d:%02d GMT", unsigned(date.day()),
                  months[unsigned(date.month()) - 1], year, int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()));
    return std::string(text);
}

void checkDate(std::string_view text) {
    const auto date = HttpCookie::parseDate(text);
    if (!date) return;
    FUZZ_REQUIRE(*date == std::chrono::floor<std::chrono::seconds>(*date));
    if (const auto written = rfc1123(*date)) {
        FUZZ_REQUIRE_MSG(HttpCookie::parseDate(*written) == date, *written);
        const auto cookie = HttpCookie::parse("a=b; Expires=" + *written, TimePoint{});
        FUZZ_REQUIRE(cookie && cookie->expiresDate == date);
    }
}

void checkCookie(std::string_view line) {
    const TimePoint now = std::chrono::sys_days(std::chrono::year(2026) / 12 / 17) + std::chrono::hours(5);
    const auto cookie = HttpCookie::parse(line, now);
    if (!cookie) return;
    FUZZ_REQUIRE(isTrimmedClean(cookie->name) && isTrimmedClean(cookie->value));
    FUZZ_REQUIRE(cookie->name.find('=') == std::string::npos && cookie->name.find(';') == std::string::npos);
    FUZZ_REQUIRE(cookie->value.find(';') == std::string::npos);

    const auto bare = HttpCookie::parse(cookie->name + "=" + cookie->value, now);
    FUZZ_REQUIRE(bare && bare->name == cookie->name && bare->value == cookie->value && !bare->expiresDate);

    const std::string text(line);
    const auto expired = HttpCookie::parse(text + "; Max-Age=0", now);
    FUZZ_REQUIRE(expired && expired->expiresDate == now);
    const auto hour = HttpCookie::parse(text + "; max-age=3600", now);
    FUZZ_REQUIRE(hour && hour->expiresDate == now + std::chrono::hours(1));
    const auto far = HttpCookie::parse(text + "; Max-Age=99999999999999999999999", now);
    FUZZ_REQUIRE(far && far->expiresDate && *far->expiresDate > now);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto f = tundo::fuzz::fields(tundo::fuzz::asText(data, size), 2);
    try {
        checkCookie(f[0]);
        checkDate(f[1]);
        checkDate(f[0]);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("Set-Cookie parsing never throws", __FILE__, __LINE__, e.what());
    }
    return 0;
}
