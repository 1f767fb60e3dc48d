#pragma once

// Calendar pieces of the booking and availability screens: day keys
// ("yyyy-MM-dd" in the device's time zone, whatever its language), weekdays,
// weeks from Monday, booking moments in UTC and the one hour label of every
// hour grid.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct CivilDate {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct ScheduleCalendar {
    using TimePoint = std::chrono::system_clock::time_point;
    ScheduleCalendar() = delete;

    // The wall clock of the main loop (virtual in tests).
    static TimePoint now();
    // The device's time zone as an IANA name ("America/Toronto").
    static std::string timeZoneIdentifier();

    // "yyyy-MM-dd" of the day holding `when`, in the device's time zone.
    static std::string dayKey(TimePoint when);
    // A day key read back: three dash-separated numbers forming a real date
    // ("2026-3-5" is 5 March); nothing for any other text.
    static std::optional<CivilDate> parseDayKey(std::string_view text);
    // The year, month and day of a booking's date: the numeric pieces of the
    // text split at "-", exactly three of them, forming a real date.
    static std::optional<CivilDate> bookingDate(std::string_view text);
    static std::string dayKey(CivilDate date);

    static CivilDate addingDays(CivilDate date, int days);
    // 0 = Monday ... 6 = Sunday.
    static int weekdayIndex(CivilDate date);
    static CivilDate localDate(TimePoint when);
    // The moment of that local wall-clock time in the zone.
    static TimePoint localMoment(CivilDate date, int hour, const std::string& timeZone);

    // Monday 00:00 of the week holding `when`, local time.
    static TimePoint startOfWeek(TimePoint when);
    // `days` calendar days later at the same local time of day.
    static TimePoint addingLocalDays(TimePoint when, int days);

    // ISO 8601 in UTC with "Z" and whole seconds: 2026-03-15T02:00:00Z.
    static std::string internetDateTime(TimePoint when);

    // The label of hour h (taken modulo 24): today's h:00 in the locale's
    // short time style ("9:00 AM").
    static std::string formatHourShort(int hour);
    // An amount field's proposed text: locale decimal separator, no grouping,
    // at most two decimals (62.5, or 62,5 in French).
    static std::string amountInput(double amount);
};

} // namespace tundo
