#pragma once

// Numbers and dates in the user's locale and time zone, in place of the
// platform's number and date formatters. ICU stays inside the .cpp.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

// The locale numbers and dates are shown in, as an ICU/POSIX name ("en_US",
// "fr_CA"): the override when set; else LC_ALL, LC_NUMERIC (numbers) or
// LC_TIME (dates), else LANG, "en_US" when none names one (the C locale too:
// it is no one's region, and its POSIX formats such as "$ 45.84" are for
// machines, not people); but the interface locale instead where its
// language is not that one's (French chosen on an English desktop: "fr_CA").
std::string currentLocale();
// Tests; absent follows the interface locale or the environment.
void setCurrentLocaleOverride(std::optional<std::string> locale);
// The language the user chose in the app ("fr-CA" or "fr_CA"), so that
// numbers and dates match the texts; absent follows the environment.
void setInterfaceLocale(std::optional<std::string> locale);
// The time zone dates are shown in (an IANA name, "America/Toronto"): the
// override, else the system's.
std::string currentTimeZone();
void setCurrentTimeZoneOverride(std::optional<std::string> zone);

struct NumberFormat {
    enum class Style { decimal, percent };
    Style style = Style::decimal;
    int minFractionDigits = 0;
    int maxFractionDigits = 3;
    bool grouping = true;
};

// None when the value cannot be formatted (not finite, or the formatter
// fails). A percent style formats value × 100 ("0.125" -> "12.5%").
std::optional<std::string> formatNumber(double value, const NumberFormat& format);
std::optional<std::string> formatNumber(double value, const NumberFormat& format, const std::string& locale);

enum class DateStyle { none, shortStyle, medium, longStyle, full };

using TimePoint = std::chrono::system_clock::time_point;

// A fixed pattern in ICU/Unicode syntax ("MMM d, h:mm a", "yyyy-MM-dd").
// Literal text goes in single quotes.
std::string formatDate(TimePoint when, std::string_view pattern);
std::string formatDate(TimePoint when, std::string_view pattern, const std::string& locale, const std::string& timeZone);
// The locale's own date and time styles (either may be none).
std::string formatDate(TimePoint when, DateStyle date, DateStyle time);
std::string formatDate(TimePoint when, DateStyle date, DateStyle time, const std::string& locale,
                       const std::string& timeZone);
// The locale's best pattern for a skeleton of fields ("MMMd", "jm", "EEEE").
std::string formatDateFromTemplate(TimePoint when, std::string_view skeleton);
std::string formatDateFromTemplate(TimePoint when, std::string_view skeleton, const std::string& locale,
                                   const std::string& timeZone);

// `when` relative to `now` in abbreviated units ("2 hr. ago", "in 3 min."):
// the largest calendar unit (years, months, weeks, days, hours, minutes,
// seconds) in which the two differ, counted in the current time zone. Less
// than a second apart, or less than a minute ahead (a clock a little ahead
// of ours), it is the present: "now".
std::string formatRelativeDateTime(TimePoint when, TimePoint now);
std::string formatRelativeDateTime(TimePoint when, TimePoint now, const std::string& locale, const std::string& timeZone);

// The weekday a week starts on in the locale (1 = Sunday ... 7 = Saturday).
int firstWeekday();
int firstWeekday(const std::string& locale);

// Calendar arithmetic in the current time zone: the start of the local day
// holding `when`, and the local calendar fields of `when`.
struct LocalDateFields {
    int year, month, day, hour, minute, second;
    int weekday;  // 1 = Sunday ... 7 = Saturday
};
LocalDateFields localDateFields(TimePoint when);
LocalDateFields localDateFields(TimePoint when, const std::string& timeZone);
TimePoint startOfLocalDay(TimePoint when);
TimePoint startOfLocalDay(TimePoint when, const std::string& timeZone);
// The instant of local wall-clock time in the zone (a gap or overlap of a
// clock change resolves as the platform's calendar does: later for a gap).
TimePoint localDateTime(int year, int month, int day, int hour, int minute, int second);
TimePoint localDateTime(int year, int month, int day, int hour, int minute, int second, const std::string& timeZone);

// Loads ICU's formatting half and the current locale's data for numbers,
// amounts, dates and plurals, and makes this thread's formatters of them:
// what the first screen with data would otherwise do in its first frame
// with it (the window does this while it waits for data). Once; a module
// that cannot be loaded is left for the first formatting to report.
void prepareFormatting();

} // namespace tundo::platform
