#pragma once

// Date pickers: the value in a box; tapped, a menu with a calendar of the
// month (the date) and a time field that is typed or stepped (the time).

#include "Platform/UI/detail/Tree.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo::platform::ui::detail {

using TimePoint = std::chrono::system_clock::time_point;

struct DatePickerData {
    Binding<TimePoint> selection;
    DatePickerOptions options;
};

// What an open date picker keeps while its menu shows: the month its
// calendar shows, and the time field's text with the value it was last
// shown or typed for.
struct DatePickerState {
    int year = 0;
    int month = 0;
    std::string typedTime;
    std::optional<TimePoint> typedFor;
};
// The record's own (its kind's state): whether its menu is open, and the
// state shared with the calendar in it.
struct DatePickerKept final : KindState {
    bool menuOpen = false;
    std::shared_ptr<DatePickerState> state;
};
// The picker's state, made (showing the month of its value) when absent.
std::shared_ptr<DatePickerState> datePickerState(Record& picker);
// Back to the month of its value and its time as the field's text (the
// menu opens afresh).
void resetDatePickerState(Record& picker);

// The rows an open date picker shows in its menu (DatePickerSteps.cpp).
std::vector<View> datePickerMenuRows(Record& picker);

// A time of day typed in a field: "14:30", "1430", "2:30 pm", "9", the
// locale's own day-period words too; none when it is no time.
struct TimeOfDay {
    int hour;
    int minute;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};
std::optional<TimeOfDay> parseTimeOfDay(const std::string& text);

// A month of the calendar: the date picker's value, its bounds, the month
// shown (the picker's state, which its arrows move too).
struct CalendarData {
    Binding<TimePoint> selection;
    std::optional<TimePoint> minimum;
    std::optional<TimePoint> maximum;
    std::shared_ptr<DatePickerState> state;
};
View DatePickerCalendar(CalendarData data);

// The calendar's geometry in `grid` (its content frame): the row of
// weekday names, then a row per week of the month shown, the locale's
// first weekday first. Where day `day` of that month is drawn, if it has one.
inline constexpr double kCalendarHeaderHeight = 22;
inline constexpr double kCalendarRowHeight = 36;
inline constexpr int kCalendarWeeks = 6;
std::optional<Rect> calendarDayRect(const CalendarData& calendar, Rect grid, int day);

} // namespace tundo::platform::ui::detail
