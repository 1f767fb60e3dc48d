// A date picker's calendar: the month its menu shows as weeks of days
// under the weekday names, the chosen day on a disc of the tint, today in
// the tint, the days outside the picker's bounds dimmed. A tap chooses a
// day; with the keyboard's focus, the arrows move the choice a day (left,
// right) or a week (up, down), the month shown following, and Space or
// Return closes the menu.

#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Painter.h"

#include "Platform/Text/Formatting.h"

#include <algorithm>

namespace tundo::platform::ui::detail {

View DatePickerCalendar(CalendarData data) { return makeNode(NodeKind::datePickerCalendar, std::move(data)); }

namespace {

// Noon: a day's time that no clock change moves to another day.
TimePoint noonOf(int year, int month, int day) { return localDateTime(year, month, day, 12, 0, 0); }

int daysIn(int year, int month) {
    for (int day = 31; day > 28; --day)
        if (localDateFields(noonOf(year, month, day)).month == month) return day;
    return 28;
}

// How many cells come before the 1st: the weekdays before it in the
// locale's week.
int leadingCells(int year, int month) { return (localDateFields(noonOf(year, month, 1)).weekday - firstWeekday() + 7) % 7; }

bool sameDay(const LocalDateFields& f, int year, int month, int day) { return f.year == year && f.month == month && f.day == day; }

// Where the days of the month shown fall.
struct MonthShown {
    int year, month, lead, days;
    explicit MonthShown(const CalendarData& c)
        : year(c.state->year), month(c.state->month), lead(leadingCells(year, month)), days(daysIn(year, month)) {}
    Rect cell(Rect grid, int day) const {
        const int at = lead + day - 1;
        const double column = grid.width / 7;
        return {grid.x + column * (at % 7), grid.y + kCalendarHeaderHeight + kCalendarRowHeight * (at / 7), column, kCalendarRowHeight};
    }
};

TimePoint clamped(const CalendarData& c, TimePoint when) {
    if (c.minimum && when < *c.minimum) when = *c.minimum;
    if (c.maximum && when > *c.maximum) when = *c.maximum;
    return when;
}

// A day some of which lies within the bounds.
bool allowed(const CalendarData& c, int year, int month, int day) {
    const TimePoint start = localDateTime(year, month, day, 0, 0, 0);
    const TimePoint end = localDateTime(year, month, day + 1, 0, 0, 0);
    return (!c.maximum || start <= *c.maximum) && (!c.minimum || end > *c.minimum);
}

// The value moved to another day at the same time of day, within the bounds.
void choose(const CalendarData& c, int year, int month, int day) {
    const LocalDateFields now = localDateFields(c.selection.get());
    const TimePoint next = clamped(c, localDateTime(year, month, day, now.hour, now.minute, now.second));
    const LocalDateFields shown = localDateFields(next);
    c.state->year = shown.year;
    c.state->month = shown.month;
    c.selection.set(next);
}

// As wide as it is offered; the weekday names and six weeks high.
Size measureCalendar(LayoutEngine&, Record&, ProposedSize p) {
    return {finiteOr(p.width, 7 * kCalendarRowHeight), kCalendarHeaderHeight + kCalendarWeeks * kCalendarRowHeight};
}

void drawCalendar(Painter& p, const Record& r) {
    const CalendarData& c = r.data<CalendarData>();
    const Env& env = *r.env;
    const Rect grid = r.contentFrame;
    const MonthShown shown(c);
    const int year = shown.year, month = shown.month;
    const double column = grid.width / 7;
    Env cell = env;
    cell.multilineAlignment = TextAlignment::center;
    cell.lineLimit = 1;
    // The weekday names, from the week holding the 1st.
    Env names = cell;
    names.font = Font::caption.weighted(FontWeight::semibold);
    for (int i = 0; i < 7; ++i)
        p.text({grid.x + column * i, grid.y, column, kCalendarHeaderHeight}, formatDate(noonOf(year, month, 1 - shown.lead + i), "EEEEEE"),
               names, ShapeStyle(Color::secondary));
    const LocalDateFields chosen = localDateFields(c.selection.get());
    const LocalDateFields today = localDateFields(std::chrono::system_clock::now());
    const Color tint = env.tint.value_or(Color::accentColor);
    const double line = p.measurer().measure("30", cell.resolvedFont(), std::nullopt, 1).size.height;
    for (int day = 1; day <= shown.days; ++day) {
        const Rect at = shown.cell(grid, day);
        const bool isChosen = sameDay(chosen, year, month, day);
        const bool isToday = sameDay(today, year, month, day);
        const double saved = p.opacity();
        if (!allowed(c, year, month, day)) p.opacity() *= Painter::kUnavailableOpacity;
        Env dayEnv = cell;
        ShapeStyle ink = Color::primary;
        if (isChosen) {
            const double d = std::min(at.width, at.height) - 4;
            p.fill({at.midX() - d / 2, at.midY() - d / 2, d, d}, tint, Circle());
            ink = Color::white;
            dayEnv.bold = true;
        } else if (isToday) {
            ink = tint;
            dayEnv.bold = true;
        }
        p.text({at.x, at.midY() - line / 2, at.width, line}, std::to_string(day), dayEnv, ink);
        p.opacity() = saved;
    }
}

void calendarDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    const CalendarData& c = r.data<CalendarData>();
    keyOf(key, c.selection.get());
    keyOf(key, c.state->year);
    keyOf(key, c.state->month);
}

void tapCalendar(Tap& tap, Record& r) {
    const CalendarData& c = r.data<CalendarData>();
    const MonthShown shown(c);
    for (int day = 1; day <= shown.days; ++day) {
        if (!shown.cell(r.contentFrame, day).contains(tap.point)) continue;
        if (!allowed(c, shown.year, shown.month, day)) return;
        choose(c, shown.year, shown.month, day);
        tap.acted();
        tap.host.host->invalidate();
        return;
    }
}

bool calendarArrow(ViewHost::Impl& host, Record& r, ArrowKey key) {
    const CalendarData& c = r.data<CalendarData>();
    const int by = key == ArrowKey::left ? -1 : key == ArrowKey::right ? 1 : key == ArrowKey::up ? -7 : 7;
    const LocalDateFields now = localDateFields(c.selection.get());
    const LocalDateFields to = localDateFields(noonOf(now.year, now.month, now.day + by));
    if (allowed(c, to.year, to.month, to.day)) choose(c, to.year, to.month, to.day);
    host.host->invalidate();
    return true;
}

// The day is chosen: the menu closes.
bool calendarPress(ViewHost::Impl& host, Record& r) {
    if (r.layer && r.layer->dismiss) r.layer->dismiss();
    host.host->invalidate();
    return true;
}

// Read as a date editor whose value is the day chosen.
void calendarAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    n.role = AccessibleRole::dateEditor;
    n.value = formatDate(r.data<CalendarData>().selection.get(), DateStyle::full, DateStyle::none);
}

} // namespace

std::optional<Rect> calendarDayRect(const CalendarData& c, Rect grid, int day) {
    const MonthShown shown(c);
    if (day < 1 || day > shown.days) return std::nullopt;
    return shown.cell(grid, day);
}

constinit const KindEntries datePickerCalendarKind{.control = true,
                                                   .measure = measureCalendar,
                                                   .draw = drawCalendar,
                                                   .drawsLive = true,
                                                   .drawnValues = calendarDrawnValues,
                                                   .drawsPlacesOfItsOwn = always,
                                                   .tap = tapCalendar,
                                                   .pressKey = calendarPress,
                                                   .arrowKey = calendarArrow,
                                                   .accessible = calendarAccessible};

} // namespace tundo::platform::ui::detail
