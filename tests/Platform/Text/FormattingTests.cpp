// Numbers and dates in a given locale and time zone.

#include "Platform/Text/CurrencyFormatting.h"
#include "Platform/Text/Formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

using namespace tundo::platform;
using namespace std::chrono;

namespace {

// 2024-03-10 14:05:09 UTC, a Sunday.
const TimePoint instant = sys_days(year(2024) / March / 10) + hours(14) + minutes(5) + seconds(9);

} // namespace

// Locale, digits and style are passed in, so the results do not depend on the machine's settings.
TEST(Formatting, Numbers) {
    EXPECT_EQ(formatNumber(1234.5, {.minFractionDigits = 2, .maxFractionDigits = 2}, "en_US"), "1,234.50");
    EXPECT_EQ(formatNumber(1234.5, {.minFractionDigits = 2, .maxFractionDigits = 2}, "de_DE"), "1.234,50");
    // 1234.5 lies halfway between two whole numbers and goes to the even one, 1234, not 1235.
    // Turning grouping off removes the comma seen above.
    EXPECT_EQ(formatNumber(1234.5, {.maxFractionDigits = 0, .grouping = false}, "en_US"), "1234");
    EXPECT_EQ(formatNumber(0.125, {.style = NumberFormat::Style::percent, .maxFractionDigits = 1}, "en_US"), "12.5%");
    // A value that is not a number gives no text at all, so callers have to handle the empty
    // optional.
    EXPECT_EQ(formatNumber(std::nan(""), {}, "en_US"), std::nullopt);
}

TEST(Formatting, DatesByPatternStyleAndTemplate) {
    EXPECT_EQ(formatDate(instant, "yyyy-MM-dd HH:mm", "en_US", "UTC"), "2024-03-10 14:05");
    // Toronto is four hours behind UTC at this instant, so 14:05 reads 10:05 AM; the winter offset
    // of five hours would give 9:05.
    EXPECT_EQ(formatDate(instant, "MMM d, h:mm a", "en_US", "America/Toronto"), "Mar 10, 10:05 AM");
    EXPECT_EQ(formatDate(instant, "EEEE", "fr_FR", "UTC"), "dimanche");
    EXPECT_EQ(formatDate(instant, DateStyle::medium, DateStyle::none, "en_US", "UTC"), "Mar 10, 2024");
    // A template only names the fields wanted; the space in "Mar 10" comes from the locale, not
    // from "MMMd".
    EXPECT_EQ(formatDateFromTemplate(instant, "MMMd", "en_US", "UTC"), "Mar 10");
}

TEST(Formatting, LocalCalendarAcrossAClockChange) {
    // Toronto moved to daylight time at 02:00 on that Sunday.
    auto fields = localDateFields(instant, "America/Toronto");
    // The weekday counts from Sunday as 1.
    EXPECT_EQ((std::vector<int>{fields.year, fields.month, fields.day, fields.hour, fields.weekday}),
              (std::vector<int>{2024, 3, 10, 10, 1}));
    // Midnight came before the change, when Toronto was five hours behind, so the day starts at
    // 05:00 UTC. Noon came after it, at four hours behind, hence 16:00 UTC below: eleven hours
    // apart, not twelve.
    auto start = startOfLocalDay(instant, "America/Toronto");
    EXPECT_EQ(start, sys_days(year(2024) / March / 10) + hours(5));
    EXPECT_EQ(localDateTime(2024, 3, 10, 12, 0, 0, "America/Toronto"), sys_days(year(2024) / March / 10) + hours(16));
}

TEST(Formatting, RelativeTimesInTheLargestUnitThatDiffers) {
    // Units are cut, not rounded: 3 minutes 59 seconds stays 3 minutes and 15 days are 2 weeks.
    // Past and future differ below a minute: 3 seconds ago is told in seconds, while up to 59
    // seconds ahead reads as now.
    const std::vector<std::pair<TimePoint, std::string>> cases = {
        {instant - seconds(42), "42 sec. ago"},
        {instant - minutes(3) - seconds(59), "3 min. ago"},
        {instant - hours(2), "2 hr. ago"},
        {instant + hours(5), "in 5 hr."},
        {instant - days(1), "1 day ago"},
        {instant - days(15), "2 wk. ago"},
        {instant - days(40), "1 mo. ago"},
        {instant - days(800), "2 yr. ago"},
        // The present, and a clock a little ahead of ours, read as now.
        {instant, "now"},
        {instant - milliseconds(400), "now"},
        {instant + seconds(3), "now"},
        {instant + seconds(59), "now"},
        {instant + seconds(60), "in 1 min."},
        {instant - seconds(3), "3 sec. ago"},
    };
    for (const auto& [when, text] : cases) EXPECT_EQ(formatRelativeDateTime(when, instant, "en_US", "UTC"), text);
    EXPECT_EQ(formatRelativeDateTime(instant - hours(2), instant, "fr_FR", "UTC"), "il y a 2\u00A0h");
    EXPECT_EQ(formatRelativeDateTime(instant + seconds(3), instant, "fr_FR", "UTC"), "maintenant");
}

// Months and minutes never share an abbreviation: where the locale's short
// months read as its minutes ("il y a 1 m." beside "il y a 1 min") they are
// written out; where they do not, they stay short.
TEST(Formatting, RelativeMonthsNeverReadAsMinutes) {
    // Counted back from 10 March 2024, 40 days reach 30 January, one full month, and 95 days reach
    // 6 December, three.
    const struct {
        const char* locale;
        TimePoint when;
        std::string text;
    } cases[] = {
        {"fr_CA", instant - days(40), "il y a 1 mois"},
        {"fr_CA", instant - days(95), "il y a 3 mois"},
        {"fr_CA", instant - minutes(3), "il y a 3\u00A0min"},
        {"fr_CA", instant + days(40), "dans 1 mois"},
        {"es_ES", instant - days(40), "hace 1 mes"},
        {"en_US", instant - days(40), "1 mo. ago"},
        {"en_US", instant - minutes(1), "1 min. ago"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatRelativeDateTime(c.when, instant, c.locale, "UTC"), c.text) << c.locale;
}

// The locale follows the environment; the C locale names no one's region,
// and its POSIX formats ("$ 45.84", no grouping) are not for people.
TEST(Formatting, TheEnvironmentsLocaleAndTheCLocaleReadAsUSEnglish) {
    struct Case {
        const char* lcAll;
        const char* lang;
        const char* locale;
    };
    // An empty LC_ALL falls through to LANG, and one that is set wins over it. The encoding and
    // the modifier are cut off, so "de_DE.UTF-8@euro" gives de_DE.
    const Case cases[] = {
        {"", "fr_CA.UTF-8", "fr_CA"},
        {"de_DE.UTF-8@euro", "fr_CA.UTF-8", "de_DE"},
        {"", "C.UTF-8", "en_US"},
        {"POSIX", "", "en_US"},
        {"", "", "en_US"},
    };
    // Copies the value, since the pointer from getenv may not outlive a later setenv. The empty
    // optional keeps an unset variable apart from one set to nothing.
    const auto keep = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto lcAll = keep("LC_ALL"), lcNumeric = keep("LC_NUMERIC"), lang = keep("LANG");
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    };
    // Cleared for the whole test, so that a value from the developer's shell cannot influence the
    // results.
    unsetenv("LC_NUMERIC");
    for (const auto& c : cases) {
        setenv("LC_ALL", c.lcAll, 1);
        setenv("LANG", c.lang, 1);
        EXPECT_EQ(currentLocale(), c.locale) << c.lcAll << " / " << c.lang;
    }
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(formatCurrency(45.84, "USD", 2), "$45.84");
    // The checks above are EXPECT, which carry on after a failure, so the environment is put back
    // for later tests in this process either way.
    restore("LC_ALL", lcAll);
    restore("LC_NUMERIC", lcNumeric);
    restore("LANG", lang);
}
