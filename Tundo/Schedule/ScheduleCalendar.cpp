/*
 * Turns moments into local calendar dates and back, and builds the date and hour texts of the
 * schedule screens. Day arithmetic runs on a plain day count: a date becomes a number of days, is
 * shifted, and becomes a date again, so a clock change can't move it to another day. The
 * platform's local time functions are used just at the edges, to read a moment's date or to build
 * a moment from one. Text parsing goes through the same day count to reject dates that don't
 * exist. The code keeps no state of its own.
 */
#include "Tundo/Schedule/ScheduleCalendar.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace tundo {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long daysFromCivil(int y, int m, int d) {
    // January and February count as months of the previous year, which puts the leap day at the
    // end of the counted year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
    // 135080, and the result is 0.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted first to round down; yoe then
    // stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(long long z) {
    z += 719468;
    // Rounds down for negative day counts too, as in daysFromCivil, which keeps doe within 0 to
    // 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 belong to the next calendar year, undoing the shift made in daysFromCivil.
    return {int(yoe + era * 400 + (m <= 2)), m, d};
}

bool isRealDate(int y, int m, int d) {
    // Keeps the month formula within its range; days too large for their month are caught by the
    // round trip below.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // A day that doesn't exist comes back as another date: 2026-02-30 returns as 2026-03-02, so
    // the comparison fails.
    return civilFromDays(daysFromCivil(y, m, d)) == CivilDate{y, m, d};
}

std::optional<int> readInt(std::string_view piece) {
    // Nine digits at most, so the largest value, 999999999, fits an int and from_chars can't
    // overflow.
    if (piece.empty() || piece.size() > 9) return std::nullopt;
    // Digits only: a sign, a space or a time suffix makes the piece no number.
    for (char c : piece)
        if (c < '0' || c > '9') return std::nullopt;
    int value = 0;
    std::from_chars(piece.data(), piece.data() + piece.size(), value);
    return value;
}

std::vector<std::string_view> splitDashes(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // With <=, a trailing dash still yields a last empty piece, and an empty text yields one empty
    // piece. The pieces are views into the caller's text and must not outlive it.
    while (start <= text.size()) {
        const auto dash = text.find('-', start);
        const auto end = dash == std::string_view::npos ? text.size() : dash;
        pieces.push_back(text.substr(start, end - start));
        if (dash == std::string_view::npos) break;
        start = dash + 1;
    }
    return pieces;
}

} // namespace

ScheduleCalendar::TimePoint ScheduleCalendar::now() { return platform::mainLoop().wallNow(); }

std::string ScheduleCalendar::timeZoneIdentifier() { return platform::currentTimeZone(); }

std::string ScheduleCalendar::dayKey(TimePoint when) { return dayKey(localDate(when)); }

std::string ScheduleCalendar::dayKey(CivilDate date) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", date.year, date.month, date.day);
    return buffer;
}

std::optional<CivilDate> ScheduleCalendar::parseDayKey(std::string_view text) {
    const auto pieces = splitDashes(text);
    if (pieces.size() != 3) return std::nullopt;
    const auto y = readInt(pieces[0]), m = readInt(pieces[1]), d = readInt(pieces[2]);
    if (!y || !m || !d || !isRealDate(*y, *m, *d)) return std::nullopt;
    return CivilDate{*y, *m, *d};
}

std::optional<CivilDate> ScheduleCalendar::bookingDate(std::string_view text) {
    std::vector<int> numbers;
    // Pieces that are no numbers are skipped here, where parseDayKey would fail: "x-2026-3-5"
    // gives 5 March. "2026-03-15T02:00:00Z" gives nothing, as its last piece is no number and two
    // numbers remain.
    for (auto piece : splitDashes(text))
        if (auto n = readInt(piece)) numbers.push_back(*n);
    if (numbers.size() != 3 || !isRealDate(numbers[0], numbers[1], numbers[2])) return std::nullopt;
    return CivilDate{numbers[0], numbers[1], numbers[2]};
}

CivilDate ScheduleCalendar::addingDays(CivilDate date, int days) {
    return civilFromDays(daysFromCivil(date.year, date.month, date.day) + days);
}

int ScheduleCalendar::weekdayIndex(CivilDate date) {
    // 1970-01-01 was a Thursday (index 3).
    const long long days = daysFromCivil(date.year, date.month, date.day);
    // The remainder is negative before 1970, hence the added 7: for 1969-12-31, days is -1 and (-1
    // + 7 + 3) % 7 is 2, a Wednesday.
    return int(((days % 7) + 7 + 3) % 7);
}

CivilDate ScheduleCalendar::localDate(TimePoint when) {
    const auto f = platform::localDateFields(when);
    return {f.year, f.month, f.day};
}

ScheduleCalendar::TimePoint ScheduleCalendar::localMoment(CivilDate date, int hour, const std::string& timeZone) {
    return platform::localDateTime(date.year, date.month, date.day, hour, 0, 0, timeZone);
}

ScheduleCalendar::TimePoint ScheduleCalendar::startOfWeek(TimePoint when) {
    const CivilDate today = localDate(when);
    // Steps back by the index: none on a Monday, six days on a Sunday.
    const CivilDate monday = addingDays(today, -weekdayIndex(today));
    return platform::localDateTime(monday.year, monday.month, monday.day, 0, 0, 0);
}

ScheduleCalendar::TimePoint ScheduleCalendar::addingLocalDays(TimePoint when, int days) {
    const auto f = platform::localDateFields(when);
    // Moves the date and keeps the clock fields, as adding multiples of 24 hours would shift the
    // time of day across a clock change.
    const CivilDate date = addingDays({f.year, f.month, f.day}, days);
    return platform::localDateTime(date.year, date.month, date.day, f.hour, f.minute, f.second);
}

std::string ScheduleCalendar::internetDateTime(TimePoint when) {
    // The Z in the pattern is literal text and holds because the zone passed is UTC. Flooring
    // drops the fraction towards the earlier second, before 1970 as well.
    return platform::formatDate(std::chrono::floor<std::chrono::seconds>(when), "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC");
}

std::string ScheduleCalendar::formatHourShort(int hour) {
    // The second modulo brings negative hours into range: -1 becomes 23, and 24 becomes 0.
    const int h = ((hour % 24) + 24) % 24;
    const CivilDate today = localDate(now());
    const auto moment = platform::localDateTime(today.year, today.month, today.day, h, 0, 0);
    std::string label = platform::formatDate(moment, platform::DateStyle::none, platform::DateStyle::shortStyle);
    return label.empty() ? std::to_string(hour) : label;
}

std::string ScheduleCalendar::amountInput(double amount) {
    platform::NumberFormat format;
    format.minFractionDigits = 0;
    format.maxFractionDigits = 2;
    format.grouping = false;
    // When no formatted text comes back, the fallback has two fixed decimals, so 62.5 becomes
    // "62.50".
    if (auto text = platform::formatNumber(amount, format)) return *text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

} // namespace tundo
