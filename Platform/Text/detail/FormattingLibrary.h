#pragma once

// ICU's formatting half (libicui18n: numbers, currencies, dates, calendars,
// plural rules) is a module of its own, tundo-formatting.so among the
// program's modules (AppResources::modulesDirectory), loaded with the first
// number, date or plural formatted: a start that shows none, Welcome's, runs
// without it. Which locale and zone to use stays with the program
// (Formatting.h); the module takes them as arguments.

#include "Platform/Text/Formatting.h"

#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform::detail {

struct FormattingLibrary {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // The host's zone, as read now ("UTC" when none).
    std::string (*hostTimeZone)() = nullptr;
    std::optional<std::string> (*formatNumber)(double value, const NumberFormat& format, const std::string& locale) = nullptr;
    std::optional<std::string> (*formatCurrency)(double amount, std::string_view currencyCode, int fractionDigits,
                                                 const std::string& locale) = nullptr;
    std::string (*formatDatePattern)(TimePoint when, std::string_view pattern, const std::string& locale, const std::string& timeZone) = nullptr;
    std::string (*formatDateStyles)(TimePoint when, DateStyle date, DateStyle time, const std::string& locale,
                                    const std::string& timeZone) = nullptr;
    std::string (*formatDateFromTemplate)(TimePoint when, std::string_view skeleton, const std::string& locale,
                                          const std::string& timeZone) = nullptr;
    std::string (*formatRelativeDateTime)(TimePoint when, TimePoint now, const std::string& locale, const std::string& timeZone) = nullptr;
    int (*firstWeekday)(const std::string& locale) = nullptr;
    LocalDateFields (*localDateFields)(TimePoint when, const std::string& timeZone) = nullptr;
    TimePoint (*localDateTime)(int year, int month, int day, int hour, int minute, int second, const std::string& timeZone) = nullptr;
    // The plural category of `count` in `language` ("one", "other"...).
    std::string (*pluralCategory)(const std::string& language, double count) = nullptr;
};

// The module's entry point, by this name.
inline constexpr const char* formattingLibraryEntry = "tundo_formatting_library";
inline constexpr const char* formattingLibraryModule = "tundo-formatting.so";

// The module's table, loaded once (from any thread). Throws when it cannot be
// loaded (said on standard error too).
const FormattingLibrary& formattingLibrary();

} // namespace tundo::platform::detail
