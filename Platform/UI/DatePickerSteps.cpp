// What an open date picker shows in its menu: for a date, the month's
// calendar under a row that browses the months and years; for a time, a
// field to type it in and a step back and forward for the hour and the
// minutes. All of it is kept within the picker's bounds.

#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/DatePicker.h"

#include "Platform/Text/Formatting.h"

#include <cctype>

namespace tundo::platform::ui::detail {

namespace {

enum class Field { hour, minute };

// Minutes move five at a time: a whole hour takes twelve taps, not sixty.
constexpr int kMinuteStep = 5;

TimePoint clamped(const DatePickerOptions& o, TimePoint when) {
    if (o.minimum && when < *o.minimum) when = *o.minimum;
    if (o.maximum && when > *o.maximum) when = *o.maximum;
    return when;
}

std::string shownTime(TimePoint when) { return formatDate(when, DateStyle::none, DateStyle::shortStyle); }

View stepButton(const DatePickerData& d, Field field, int by, const LocalizedString& label) {
    TimePoint now = d.selection.get();
    TimePoint next = field == Field::hour ? now + std::chrono::hours(by) : now + std::chrono::minutes(by * kMinuteStep);
    // A step past a bound stops at it; at the bound there is no step.
    next = clamped(d.options, next);
    bool moves = by < 0 ? next < now : next > now;
    auto selection = d.selection;
    return Button(SystemImage(by < 0 ? "minus" : "plus")
                      .frame({.width = 44, .height = 32})
                      .background(ShapeStyle(Color::tertiarySystemFill), RoundedRectangle(8)),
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

// The first instant of a month (or of the one after it).
TimePoint monthStart(int year, int month) { return localDateTime(year, month, 1, 0, 0, 0); }

// A step of the month shown by `months`; none when all of that month lies
// outside the bounds. The month is the picker's own state: the host draws
// it anew.
View monthButton(ViewHost* host, const DatePickerData& d, const std::shared_ptr<DatePickerState>& state, int months,
                 const char* symbol, const LocalizedString& label) {
    const int index = state->year * 12 + (state->month - 1) + months;
    const int year = index / 12, month = index % 12 + 1;
    const bool reachable = (!d.options.maximum || monthStart(year, month) <= *d.options.maximum) &&
                           (!d.options.minimum || monthStart(year, month + 1) > *d.options.minimum);
    std::weak_ptr<DatePickerState> kept = state;
    return Button(SystemImage(symbol).frame({.width = 30, .height = 30}),
                  [kept, host, year, month] {
                      if (auto s = kept.lock()) {
                          s->year = year;
                          s->month = month;
                          host->invalidate();
                      }
                  })
        .buttonStyle(ButtonStyle::borderless)
        .disabled(!reachable)
        .accessibilityLabel(label);
}

View calendarHeader(ViewHost* host, const DatePickerData& d, const std::shared_ptr<DatePickerState>& state) {
    const std::string title = formatDateFromTemplate(localDateTime(state->year, state->month, 1, 12, 0, 0), "MMMMy");
    return HStack({.alignment = VerticalAlignment::center, .spacing = 0},
                  {monthButton(host, d, state, -12, "chevron.left.2", L("date_picker.year_earlier", "Previous year")),
                   monthButton(host, d, state, -1, "chevron.left", L("date_picker.month_earlier", "Previous month")),
                   Text(title).font(Font::subheadline.bold()).lineLimit(1).frame({.maxWidth = infinity}),
                   monthButton(host, d, state, 1, "chevron.right", L("date_picker.month_later", "Next month")),
                   monthButton(host, d, state, 12, "chevron.right.2", L("date_picker.year_later", "Next year"))});
}

// The time as typed: each change that reads as a time sets it on the
// value's day; Return puts the field back to the value's own time.
View timeRow(ViewHost* host, const DatePickerData& d, const std::shared_ptr<DatePickerState>& state) {
    auto selection = d.selection;
    const DatePickerOptions options = d.options;
    std::weak_ptr<DatePickerState> kept = state;
    Binding<std::string> typed(
        [kept] {
            auto s = kept.lock();
            return s ? s->typedTime : std::string();
        },
        [kept, selection, options](const std::string& text) {
            auto s = kept.lock();
            if (!s) return;
            s->typedTime = text;
            auto time = parseTimeOfDay(text);
            if (!time) return;
            const LocalDateFields day = localDateFields(selection.get());
            const TimePoint next = clamped(options, localDateTime(day.year, day.month, day.day, time->hour, time->minute, 0));
            s->typedFor = next;
            selection.set(next);
        });
    auto submit = [kept, selection, host] {
        if (auto s = kept.lock()) {
            s->typedTime = shownTime(selection.get());
            s->typedFor = selection.get();
            host->invalidate();
        }
    };
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                  {Text(L("date_picker.time", "Time")).frame({.maxWidth = infinity, .alignment = Alignment::leading}),
                   TextField(L("date_picker.time", "Time"), typed)
                       .textFieldStyle(TextFieldStyle::roundedBorder)
                       .keyboardType(KeyboardType::numbersAndPunctuation)
                       .autocorrectionDisabled()
                       .onSubmit(submit)
                       .frame({.width = 110})});
}

std::string lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The locale's words for before and after noon, and the plain ones.
bool endsWithPeriod(std::string& text, bool& afternoon) {
    const TimePoint morning = localDateTime(2000, 1, 1, 9, 0, 0), evening = localDateTime(2000, 1, 1, 21, 0, 0);
    const std::pair<std::string, bool> words[] = {{lowered(formatDate(morning, "a")), false}, {lowered(formatDate(evening, "a")), true},
                                                  {"am", false}, {"pm", true}, {"a.m.", false}, {"p.m.", true},
                                                  {"a", false}, {"p", true}};
    const std::string low = lowered(text);
    for (const auto& [word, after] : words) {
        if (word.empty() || low.size() < word.size() || low.compare(low.size() - word.size(), word.size(), word) != 0) continue;
        text.resize(text.size() - word.size());
        afternoon = after;
        return true;
    }
    return false;
}

} // namespace

std::optional<TimeOfDay> parseTimeOfDay(const std::string& input) {
    // Spaces count for nothing, the narrow and no-break ones a locale puts
    // before its day period too.
    std::string text;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (std::isspace(static_cast<unsigned char>(input[i]))) continue;
        if (input.compare(i, 3, "\xE2\x80\xAF") == 0) {
            i += 2;
            continue;
        }
        if (input.compare(i, 2, "\xC2\xA0") == 0) {
            i += 1;
            continue;
        }
        text += input[i];
    }
    bool afternoon = false;
    const bool period = endsWithPeriod(text, afternoon);
    // Hours and minutes: digits around one separator, or three or four digits.
    std::string hours, minutes;
    std::size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) hours += text[i++];
    if (i < text.size() && (text[i] == ':' || text[i] == '.' || text[i] == 'h' || text[i] == 'H')) {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) minutes += text[i++];
        if (minutes.size() != 2 && !(minutes.empty() && i == text.size())) return std::nullopt;
    } else if (hours.size() == 3 || hours.size() == 4) {
        minutes = hours.substr(hours.size() - 2);
        hours.resize(hours.size() - 2);
    }
    if (i != text.size() || hours.empty() || hours.size() > 2) return std::nullopt;
    int hour = std::stoi(hours), minute = minutes.empty() ? 0 : std::stoi(minutes);
    if (minute > 59) return std::nullopt;
    if (period) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (afternoon ? 12 : 0);
    } else if (hour > 23) {
        return std::nullopt;
    }
    return TimeOfDay{hour, minute};
}

std::shared_ptr<DatePickerState> datePickerState(Record& picker) {
    auto& kept = picker.state<DatePickerKept>().state;
    if (kept) return kept;
    kept = std::make_shared<DatePickerState>();
    resetDatePickerState(picker);
    return kept;
}

void resetDatePickerState(Record& picker) {
    auto state = datePickerState(picker);
    const TimePoint value = picker.data<DatePickerData>().selection.get();
    const LocalDateFields f = localDateFields(value);
    state->year = f.year;
    state->month = f.month;
    state->typedTime = shownTime(value);
    state->typedFor = value;
}

std::vector<View> datePickerMenuRows(Record& picker) {
    const DatePickerData& d = picker.data<DatePickerData>();
    auto state = datePickerState(picker);
    // The value changed by other means than typing: the field shows it.
    if (state->typedFor != d.selection.get()) {
        state->typedTime = shownTime(d.selection.get());
        state->typedFor = d.selection.get();
    }
    std::vector<View> rows;
    const auto components = d.options.displayedComponents;
    if (components != DatePickerComponents::hourAndMinute) {
        rows.push_back(calendarHeader(picker.host, d, state));
        rows.push_back(DatePickerCalendar({d.selection, d.options.minimum, d.options.maximum, state})
                           .accessibilityLabel(L("date_picker.calendar", "Calendar")));
    }
    if (components != DatePickerComponents::date) {
        rows.push_back(timeRow(picker.host, d, state));
        rows.push_back(fieldRow(d, Field::hour, L("date_picker.hour", "Hour"), L("date_picker.hour_earlier", "An hour earlier"),
                                L("date_picker.hour_later", "An hour later")));
        rows.push_back(fieldRow(d, Field::minute, L("date_picker.minute", "Minutes"),
                                L("date_picker.minute_earlier", "Five minutes earlier"),
                                L("date_picker.minute_later", "Five minutes later")));
    }
    return rows;
}

} // namespace tundo::platform::ui::detail
