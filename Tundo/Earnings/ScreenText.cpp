/*
 * Parses and formats the dates the money screens show. parsePlainDay and plainDayText mirror each
 * other: both work in local time, so a plain day survives the round trip.
 */
#include "Tundo/Earnings/ScreenText.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"

namespace tundo {

std::string mediumDateText(std::chrono::system_clock::time_point when) {
    return platform::formatDate(when, platform::DateStyle::medium, platform::DateStyle::none);
}

std::optional<std::string> mediumDateText(std::optional<std::string_view> iso) {
    auto parsed = parseISO8601Date(iso);
    if (!parsed) return std::nullopt;
    return mediumDateText(*parsed);
}

std::string firstTenCharacters(std::string_view text) { return std::string(firstCharacters(text, 10)); }

namespace {

// The caller guarantees that the range lies inside the text. On failure `out` may hold a partial
// number.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The month must be 1 to 12, as it indexes the table. 1900 gives 28 days for February, 2000 gives
// 29.
int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::optional<std::chrono::system_clock::time_point> parsePlainDay(std::string_view text) {
    int year = 0, month = 0, day = 0;
    // The length is tested first, which keeps the indexes after it in bounds.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(text, 0, 4, year) || !digits(text, 5, 2, month) ||
        !digits(text, 8, 2, day))
        return std::nullopt;
    // "2023-02-29" fails here, 29 being above 28.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return platform::localDateTime(year, month, day, 0, 0, 0);
}

std::string plainDayText(std::chrono::system_clock::time_point when) {
    // The fixed locale keeps the user's calendar and digits out.
    return platform::formatDate(when, "yyyy-MM-dd", "en_US_POSIX", platform::currentTimeZone());
}

} // namespace tundo
