/*
 * Decides which locale and time zone apply, then hands the formatting and calendar work to the
 * module's table. The short overloads fill in the current settings and call the explicit ones,
 * which read no shared setting. Numbers resolve their locale through LC_NUMERIC and dates through
 * LC_TIME, so one process can show the two in different locales. Overrides are process-wide and
 * can be changed from one thread while another formats.
 */
#include "Platform/Text/Formatting.h"

#include "Platform/Text/detail/FormattingLibrary.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <utility>

// Which locale and zone stay here; ICU's formatting half is a module
// (detail/FormattingLibrary.h), loaded with the first thing formatted.

namespace tundo::platform {

namespace {

// Guards the three settings below. Readers copy a value out under it and release it before calling
// into the module, so a slow load never holds up a setter.
std::mutex gOverrideMutex;
std::optional<std::string> gLocaleOverride;
std::optional<std::string> gZoneOverride;
std::optional<std::string> gInterfaceLocale;

// The first variable that is set and not empty decides; later ones are not consulted, whatever it
// holds.
std::optional<std::string> environmentLocale(const char* category) {
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        // "fr_CA.UTF-8@euro" -> "fr_CA"
        locale = locale.substr(0, locale.find_first_of(".@"));
        // Ends the search instead of trying the next name: LC_ALL=C.UTF-8 with LANG=fr_CA gives
        // none, which localeFor turns into "en_US".
        if (locale == "C" || locale == "POSIX" || locale.empty()) return std::nullopt;
        return locale;
    }
    return std::nullopt;
}

// "fr_CA" and "fr-CA" both give "fr"; a name without a separator is returned whole.
std::string languageOf(const std::string& locale) { return locale.substr(0, locale.find_first_of("_-")); }

// The environment's (or the US English it falls back to), unless the language
// chosen in the app is another: then the choice's. Choosing the language the
// desktop speaks keeps the desktop's own formats, as before any choice.
std::string localeFor(const char* category) {
    std::optional<std::string> chosen;
    {
        std::lock_guard lock(gOverrideMutex);
        if (gLocaleOverride) return *gLocaleOverride;
        chosen = gInterfaceLocale;
    }
    const std::string desktop = environmentLocale(category).value_or("en_US");
    // With "fr_CA" chosen, a "fr_FR" desktop keeps "fr_FR", while an "en_US" desktop yields
    // "fr_CA". With no usable environment the desktop counts as "en_US", so choosing "en_GB" there
    // still gives "en_US".
    if (chosen && languageOf(*chosen) != languageOf(desktop)) return *chosen;
    return desktop;
}

const detail::FormattingLibrary& formattingTable() { return detail::formattingLibrary(); }

} // namespace

std::string currentLocale() { return localeFor("LC_NUMERIC"); }

void setCurrentLocaleOverride(std::optional<std::string> locale) {
    std::lock_guard lock(gOverrideMutex);
    gLocaleOverride = std::move(locale);
}

void setInterfaceLocale(std::optional<std::string> locale) {
    // Brings "fr-CA" to the "fr_CA" form that environment names have. An empty choice counts as
    // none, so it can't replace the desktop's locale.
    if (locale) std::replace(locale->begin(), locale->end(), '-', '_');
    if (locale && locale->empty()) locale.reset();
    std::lock_guard lock(gOverrideMutex);
    gInterfaceLocale = std::move(locale);
}

std::string currentTimeZone() {
    {
        // Checked on each call, ahead of the cached zone, so setting or clearing the override
        // takes effect at once on every thread.
        std::lock_guard lock(gOverrideMutex);
        if (gZoneOverride) return *gZoneOverride;
    }
    // Reading the host's zone reads files; a change shows within seconds.
    thread_local std::string known;
    thread_local std::chrono::steady_clock::time_point readAt;
    // A steady clock, so that setting the system's time neither prolongs nor cuts short the five
    // seconds.
    const auto now = std::chrono::steady_clock::now();
    // An empty name is never treated as cached: it marks a thread's first call, and a read that
    // gave nothing is repeated on the next call. If the read throws, both cached values stay as
    // they were.
    if (known.empty() || now - readAt > std::chrono::seconds(5)) {
        known = formattingTable().hostTimeZone();
        readAt = now;
    }
    return known;
}

void setCurrentTimeZoneOverride(std::optional<std::string> zone) {
    std::lock_guard lock(gOverrideMutex);
    gZoneOverride = std::move(zone);
}

std::optional<std::string> formatNumber(double value, const NumberFormat& format) {
    return formatNumber(value, format, currentLocale());
}

std::optional<std::string> formatNumber(double value, const NumberFormat& format, const std::string& locale) {
    return formattingTable().formatNumber(value, format, locale);
}

std::string formatDate(TimePoint when, std::string_view pattern) {
    return formatDate(when, pattern, localeFor("LC_TIME"), currentTimeZone());
}

std::string formatDate(TimePoint when, std::string_view pattern, const std::string& locale, const std::string& timeZone) {
    return formattingTable().formatDatePattern(when, pattern, locale, timeZone);
}

std::string formatDate(TimePoint when, DateStyle date, DateStyle time) {
    return formatDate(when, date, time, localeFor("LC_TIME"), currentTimeZone());
}

std::string formatDate(TimePoint when, DateStyle date, DateStyle time, const std::string& locale,
                       const std::string& timeZone) {
    // Nothing to show, so the answer is empty without asking the module.
    if (date == DateStyle::none && time == DateStyle::none) return {};
    return formattingTable().formatDateStyles(when, date, time, locale, timeZone);
}

std::string formatDateFromTemplate(TimePoint when, std::string_view skeleton) {
    return formatDateFromTemplate(when, skeleton, localeFor("LC_TIME"), currentTimeZone());
}

std::string formatDateFromTemplate(TimePoint when, std::string_view skeleton, const std::string& locale,
                                   const std::string& timeZone) {
    return formattingTable().formatDateFromTemplate(when, skeleton, locale, timeZone);
}

std::string formatRelativeDateTime(TimePoint when, TimePoint now) {
    return formatRelativeDateTime(when, now, localeFor("LC_TIME"), currentTimeZone());
}

std::string formatRelativeDateTime(TimePoint when, TimePoint now, const std::string& locale, const std::string& timeZone) {
    return formattingTable().formatRelativeDateTime(when, now, locale, timeZone);
}

int firstWeekday() { return firstWeekday(currentLocale()); }

int firstWeekday(const std::string& locale) { return formattingTable().firstWeekday(locale); }

LocalDateFields localDateFields(TimePoint when) { return localDateFields(when, currentTimeZone()); }

LocalDateFields localDateFields(TimePoint when, const std::string& timeZone) { return formattingTable().localDateFields(when, timeZone); }

TimePoint startOfLocalDay(TimePoint when) { return startOfLocalDay(when, currentTimeZone()); }

TimePoint startOfLocalDay(TimePoint when, const std::string& timeZone) {
    // Goes through calendar fields rather than subtracting hours, as a day with a clock change
    // isn't 24 hours long. 14:30 on March 5 in Toronto becomes 0:00 on March 5 there; both steps
    // must use the same zone.
    auto fields = localDateFields(when, timeZone);
    return localDateTime(fields.year, fields.month, fields.day, 0, 0, 0, timeZone);
}

TimePoint localDateTime(int year, int month, int day, int hour, int minute, int second) {
    return localDateTime(year, month, day, hour, minute, second, currentTimeZone());
}

TimePoint localDateTime(int year, int month, int day, int hour, int minute, int second, const std::string& timeZone) {
    return formattingTable().localDateTime(year, month, day, hour, minute, second, timeZone);
}

void prepareFormatting() {
    static std::once_flag prepared;
    // Callers arriving meanwhile wait for the first to finish. The exception is caught inside,
    // since one leaving the lambda would make call_once run it again at the next call.
    std::call_once(prepared, [] {
        try {
            const auto& table = formattingTable();
            const std::string locale = currentLocale();
            const std::string dates = localeFor("LC_TIME");
            const std::string zone = currentTimeZone();
            const TimePoint now = std::chrono::system_clock::now();
            // The results of these calls are dropped; they are made for what they load. Numbers
            // and amounts use one locale and dates the other, matching what the short overloads
            // will ask for later.
            table.formatNumber(1.5, NumberFormat{}, locale);
            // Any currency: the locale's currency data is what takes long.
            table.formatCurrency(1.5, "XXX", 2, locale);
            table.formatDateStyles(now, DateStyle::medium, DateStyle::shortStyle, dates, zone);
            table.formatRelativeDateTime(now - std::chrono::hours(1), now, dates, zone);
            // Plurals are looked up by language alone: "fr_CA" is passed as "fr".
            table.pluralCategory(languageOf(locale), 2);
        } catch (const std::exception&) {
        }
    });
}

} // namespace tundo::platform
