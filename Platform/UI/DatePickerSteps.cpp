// What an open date picker shows in its menu: the value, then a row per
// calendar field with a step back and a step forward, kept within the
// picker's bounds.

#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/DatePicker.h"

#include "Platform/Text/Formatting.h"

namespace tundo::platform::ui::detail {

namespace {

using TimePoint = std::chrono::system_clock::time_point;

enum class Field { day, month, year, hour, minute };

// Minutes move five at a time: a whole hour takes twelve taps, not sixty.
constexpr int kMinuteStep = 5;

TimePoint stepped(TimePoint when, Field field, int by) {
    if (field == Field::hour) return when + std::chrono::hours(by);
    if (field == Field::minute) return when + std::chrono::minutes(by * kMinuteStep);
    LocalDateFields f = localDateFields(when);
    if (field == Field::day) return localDateTime(f.year, f.month, f.day + by, f.hour, f.minute, f.second);
    int months = f.year * 12 + (f.month - 1) + (field == Field::month ? by : 12 * by);
    int year = months / 12, month = months % 12 + 1;
    // The 31st of a shorter month is its last day, not the next month's first.
    for (int day = f.day; day > 0; --day) {
        TimePoint next = localDateTime(year, month, day, f.hour, f.minute, f.second);
        if (localDateFields(next).month == month) return next;
    }
    return when;
}

std::string shownValue(const DatePickerData& d) {
    TimePoint when = d.selection.get();
    switch (d.options.displayedComponents) {
    case DatePickerComponents::date: return formatDate(when, DateStyle::medium, DateStyle::none);
    case DatePickerComponents::hourAndMinute: return formatDate(when, DateStyle::none, DateStyle::shortStyle);
    case DatePickerComponents::dateAndTime: break;
    }
    return formatDate(when, DateStyle::medium, DateStyle::shortStyle);
}

View stepButton(const DatePickerData& d, Field field, int by, const LocalizedString& label) {
    TimePoint now = d.selection.get();
    TimePoint next = stepped(now, field, by);
    // A step past a bound stops at it; at the bound there is no step.
    if (d.options.minimum && next < *d.options.minimum) next = *d.options.minimum;
    if (d.options.maximum && next > *d.options.maximum) next = *d.options.maximum;
    bool moves = by < 0 ? next < now : next > now;
    auto selection = d.selection;
    return Button(SystemImage(by < 0 ? "minus" : "plus")
                      .frame({.width = 44, .height = 32})
                      .background(ShapeStyle(Color::gray.opacity(0.15)), RoundedRectangle(8)),
                  [selection, next] { selection.set(next); })
        .buttonStyle(ButtonStyle::plain)
        .disabled(!moves)
        .accessibilityLabel(label);
}

View fieldRow(const DatePickerData& d, Field field, const LocalizedString& name, const LocalizedString& earlier,
              const LocalizedString& later) {
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {Text(name).frame({.maxWidth = infinity, .alignment = Alignment::leading}), stepButton(d, field, -1, earlier),
                   stepButton(d, field, 1, later)});
}

} // namespace

std::vector<View> datePickerStepRows(const DatePickerData& d) {
    std::vector<View> rows{Text(shownValue(d)).bold().frame({.maxWidth = infinity, .alignment = Alignment::leading})};
    const auto components = d.options.displayedComponents;
    if (components != DatePickerComponents::hourAndMinute) {
        rows.push_back(fieldRow(d, Field::day, L("date_picker.day", "Day"), L("date_picker.day_earlier", "Previous day"),
                                L("date_picker.day_later", "Next day")));
        rows.push_back(fieldRow(d, Field::month, L("date_picker.month", "Month"), L("date_picker.month_earlier", "Previous month"),
                                L("date_picker.month_later", "Next month")));
        rows.push_back(fieldRow(d, Field::year, L("date_picker.year", "Year"), L("date_picker.year_earlier", "Previous year"),
                                L("date_picker.year_later", "Next year")));
    }
    if (components != DatePickerComponents::date) {
        rows.push_back(fieldRow(d, Field::hour, L("date_picker.hour", "Hour"), L("date_picker.hour_earlier", "An hour earlier"),
                                L("date_picker.hour_later", "An hour later")));
        rows.push_back(fieldRow(d, Field::minute, L("date_picker.minute", "Minutes"),
                                L("date_picker.minute_earlier", "Five minutes earlier"),
                                L("date_picker.minute_later", "Five minutes later")));
    }
    return rows;
}

} // namespace tundo::platform::ui::detail
