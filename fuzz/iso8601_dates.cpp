// The server's ISO-8601 timestamps. Oracles: nothing throws; a timestamp
// that reads writes back as a UTC timestamp with nine fraction digits that
// reads as the same instant; the fields it came from agree with the instant
// (the calendar date and time, less the offset); text around a timestamp
// refuses it.

#include "fuzz/FuzzSupport.h"
#include "Tundo/Components/ISO8601DateParsing.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::system_clock;

std::optional<Clock::time_point> parsed(std::string_view text) {
    try {
        return tundo::parseISO8601Date(text);
    } catch (const std::exception& e) {
        tundo::fuzz::fail("timestamp parsing never throws", __FILE__, __LINE__, e.what());
    }
}

std::optional<std::string> utcText(Clock::time_point when) {
    using namespace std::chrono;
    // In seconds: the day of the clock's first instant starts before the clock.
    const auto second = floor<seconds>(when);
    const auto day = floor<days>(second);
    const year_month_day date{day};
    const int year = int(date.year());
    if (year < 0 || year > 9999) return std::nullopt;
    const hh_mm_ss time{second - day};
    const auto nanos = duration_cast<nanoseconds>(when - second).count();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%09lldZ", year, unsigned(date.month()),
                  unsigned(date.day()), int(time.hours().count()), int(time.minutes().count()),
                  int(time.seconds().count()), static_cast<long long>(nanos));
    return std::string(text);
}

// The instant the leading fields of a timestamp name, from the text alone.
std::optional<Clock::time_point> fromFields(std::string_view text) {
    using namespace std::chrono;
    int y, mo, d, h, mi, s;
    if (text.size() < 19 || std::sscanf(std::string(text.substr(0, 19)).c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo,
                                        &d, &h, &mi, &s) != 6)
        return std::nullopt;
    std::string_view rest = text.substr(19);
    std::int64_t nanos = 0;
    if (!rest.empty() && rest.front() == '.') {
        rest.remove_prefix(1);
        int count = 0;
        while (!rest.empty() && rest.front() >= '0' && rest.front() <= '9') {
            if (count++ < 9) nanos = nanos * 10 + (rest.front() - '0');
            rest.remove_prefix(1);
        }
        for (; count < 9; ++count) nanos *= 10;
    }
    int offsetMinutes = 0;
    if (rest.size() == 6 && (rest[0] == '+' || rest[0] == '-'))
        offsetMinutes = (rest[0] == '-' ? -1 : 1) * ((rest[1] - '0') * 600 + (rest[2] - '0') * 60 + (rest[4] - '0') * 10 +
                                                     (rest[5] - '0'));
    const auto day = sys_days(year(y) / month(unsigned(mo)) / std::chrono::day(unsigned(d)));
    return time_point_cast<Clock::duration>(day + hours(h) + minutes(mi) + seconds(s) - minutes(offsetMinutes) +
                                            nanoseconds(nanos));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(tundo::fuzz::asText(data, size));
    const auto when = parsed(text);
    FUZZ_REQUIRE(!parsed(" " + text) && !parsed(text + " "));
    if (!when) return 0;
    FUZZ_REQUIRE(fromFields(text) == when);
    if (const auto written = utcText(*when)) FUZZ_REQUIRE_MSG(parsed(*written) == when, *written);
    return 0;
}
