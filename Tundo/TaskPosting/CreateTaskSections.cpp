// The form's editing sections: details, timing and schedule slots,
// recurrence, compensation and auto-accept. They only bind controls to the
// screen's fields; nothing is checked or sent here.

#include "Tundo/TaskPosting/CreateTaskView.h"

#include "Platform/Text/Formatting.h"
#include "Platform/Text/UUID.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/TaskPosting/CreateTaskRows.h"
#include "Tundo/Theme/ThemeColors.h"

#include <cstdio>

namespace tundo {

using namespace platform::ui;
using Clock = std::chrono::system_clock;

namespace {

View caption(const LocalizedString& text, Color color) { return Text(text).font(Font::caption).foregroundColor(color); }

// The tag is what the picker stores and compares with the bound text, so it is a std::string like
// the field and stays untranslated. Changing a value here would leave stored drafts holding a
// choice that no option matches.
View option(const LocalizedString& label, const char* value) { return Text(label).tag(std::string(value)); }

// Reads exactly count ASCII digits, so signs and blanks fail: in "2024-05-01", position 5 with
// count 2 gives 5. On failure out may be unset or half built, so callers must test the result
// before using it.
bool digitsAt(const std::string& s, std::size_t at, std::size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t daysFromCivil(int y, int m, int d) {
    // January and February count as the end of the year before, which puts the leap day last and
    // lets one month formula serve every year.
    y -= m <= 2;
    // Splits time into blocks of 400 years, each 146097 days long. Taking 399 off a negative year
    // makes the division round down instead of towards zero, so yoe stays within 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March: 1 March gives 0, and 1 January gives (153 * 10 + 2) /
    // 5 + 1 - 1 = 306.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Shifts the origin to 1970. For 1970-01-01 the year becomes 1969, so era is 4, yoe 369 and
    // doe 134685 + 92 - 3 + 306 = 135080; 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + std::int64_t(doe) - 719468;
}

} // namespace

// ---- slot and recurrence times ------------------------------------------------

std::string CreateTaskView::formatSlotDate(Clock::time_point when) {
    // The fixed POSIX locale keeps the user's language and calendar settings out of stored text,
    // which parseSlotDate must be able to read back. Seconds are dropped, and the zone offset is
    // written along, so the instant stays clear if the device later changes zone.
    return platform::formatDate(when, "yyyy-MM-dd'T'HH:mmZZZZZ", "en_US_POSIX", platform::currentTimeZone());
}

std::optional<Clock::time_point> CreateTaskView::parseSlotDate(const std::string& s) {
    // yyyy-MM-ddTHH:mm then Z or ±HH:mm
    int year, month, day, hour, minute;
    // Date and time fill 16 characters and the zone needs at least one more, hence 17. This test
    // must come first, since the separators are then indexed directly. The chain stops at the
    // first failure, so the numbers are used only when all of them were read.
    if (s.size() < 17 || !digitsAt(s, 0, 4, year) || s[4] != '-' || !digitsAt(s, 5, 2, month) || s[7] != '-' ||
        !digitsAt(s, 8, 2, day) || s[10] != 'T' || !digitsAt(s, 11, 2, hour) || s[13] != ':' || !digitsAt(s, 14, 2, minute))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return std::nullopt;
    int offsetMinutes = 0;
    const std::string zone = s.substr(16);
    // After the minutes comes either a lone Z, which leaves the offset at 0, or exactly six
    // characters such as "+02:00".
    if (zone != "Z") {
        int oh, om;
        if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || !digitsAt(zone, 1, 2, oh) || zone[3] != ':' ||
            !digitsAt(zone, 4, 2, om))
            return std::nullopt;
        // The sign applies to hours and minutes together: "-03:30" becomes -(3 * 60 + 30) = -210.
        offsetMinutes = (oh * 60 + om) * (zone[0] == '-' ? -1 : 1);
    }
    // The text holds local time, so the offset is subtracted to reach UTC.
    // "1970-01-02T01:00+02:00" gives 1440 + 60 - 120 = 1380 minutes, which is 23:00 UTC on 1
    // January.
    const std::int64_t minutes = daysFromCivil(year, month, day) * 1440 + hour * 60 + minute - offsetMinutes;
    return Clock::time_point(std::chrono::minutes(minutes));
}

// Keeps only the wall-clock hour and minute; whatever date the picker's instant carries is
// dropped.
std::string CreateTaskView::formatRecurringTime(Clock::time_point when) {
    return platform::formatDate(when, "HH:mm", "en_US_POSIX", platform::currentTimeZone());
}

std::optional<Clock::time_point> CreateTaskView::parseRecurringTime(const std::string& s) {
    int hour, minute;
    // Needs exactly five characters, so "9:00" is refused while "09:00" passes. With a refused
    // text the time picker shows the fallback instant.
    if (s.size() != 5 || !digitsAt(s, 0, 2, hour) || s[2] != ':' || !digitsAt(s, 3, 2, minute) || hour > 23 || minute > 59)
        return std::nullopt;
    // A picker needs a full instant, so the time is placed on a fixed day. The date has no
    // meaning, as formatRecurringTime leaves it out again.
    return platform::localDateTime(2000, 1, 1, hour, minute, 0);
}

Clock::time_point CreateTaskView::slotFallbackDate() {
    // Set on the first call and then kept for the life of the process. Reading the clock each time
    // would make a picker over unreadable text show a different value at every build.
    static const Clock::time_point fallback = Clock::now();
    return fallback;
}

namespace {

// A picker over a time text: shows the parsed instant (or the fallback) and
// stores what is picked in the text's own format.
template <class Parse, class Format>
Binding<Clock::time_point> timeBinding(Binding<std::string> text, Parse parse, Format format) {
    // The text stays the only state: reading converts it anew each time and never writes, so a
    // restored text that can't be parsed is kept until the user picks something. The parser and
    // formatter are held by value because the binding outlives this call.
    return Binding<Clock::time_point>(
        [text, parse] {
            auto parsed = parse(text.get());
            return parsed ? *parsed : CreateTaskView::slotFallbackDate();
        },
        [text, format](const Clock::time_point& picked) { text.set(format(picked)); });
}

} // namespace

// A new slot runs from now for one hour with one worker. Its UUID is how scheduleSection finds the
// slot again for editing and removal, so it has to be unique within the list.
void CreateTaskView::addSlot() {
    const auto start = Clock::now();
    const auto end = start + std::chrono::hours(1);
    scheduleSlots.mutate([&](std::vector<SlotDraft>& slots) {
        slots.push_back(SlotDraft{platform::makeUUID(), formatSlotDate(start), formatSlotDate(end), 1});
    });
}

// ---- details ---------------------------------------------------------------------

View CreateTaskView::detailsSection() {
    // The limiter is bound to the same string as the description field, so it works on the stored
    // text itself, with 10000 as its maximum.
    return Section(Text(LKey("task.create.section.details")),
                   createTaskRows({TextField(LKey("task.create.field.title"), title.binding()),
                                   TextField(LKey("task.create.field.description"), description.binding(), Axis::vertical)
                                       .lineLimit(3, 8)
                                       .modifier(TundoCharacterLimit{.text = description.binding(), .max = 10000}),
                                   TextField(LKey("task.create.field.area"), approxArea.binding())}));
}

// ---- timing and slots -------------------------------------------------------------

View CreateTaskView::timingSection() {
    // The minutes stay text in the form; the number pad only selects a keyboard and checks
    // nothing.
    return Section(L("task.timing", "Timing"),
                   createTaskRows({Picker(L("task_edit.time_window", "Time window"), timeWindow.binding(),
                                          {option(L("task_edit.time_flexible", "Flexible"), "flexible"),
                                           option(L("task_edit.time_today", "Today"), "today"),
                                           option(L("task_edit.time_this_week", "This week"), "this_week")}),
                                   TextField(L("task_edit.estimated_minutes", "Estimated minutes"), estimatedMinutes.binding())
                                       .keyboardType(KeyboardType::numberPad),
                                   Toggle(L("task.urgent", "Urgent"), isUrgent.binding()),
                                   Toggle(L("task_create.team_task", "Team task (multiple helpers)"), teamEnabled.binding())}));
}

// Every control of a row carries the slot's id and the binding to the whole list, never an index
// or a reference into it, because adding or removing slots shifts positions and can move the
// elements.
View CreateTaskView::scheduleSection() {
    auto slots = scheduleSlots.binding();
    auto slotRow = [slots](const SlotDraft& slot) {
        const std::string id = slot.id;
        // The member pointer lets one binding maker serve both ends of a slot: it is called with
        // start and with end.
        auto field = [slots, id](std::string SlotDraft::*member) {
            return Binding<std::string>(
                [slots, id, member] {
                    for (const auto& s : slots.get())
                        if (s.id == id) return s.*member;
                    // A control may still be read after its slot was removed. It then gets empty
                    // text, which parseSlotDate refuses, so the picker falls back to a valid
                    // instant.
                    return std::string();
                },
                [slots, id, member](const std::string& value) {
                    // Edits a copy of the list and sets it back whole, so the change goes through
                    // the binding. If the id is gone, no slot is altered.
                    auto all = slots.get();
                    for (auto& s : all)
                        if (s.id == id) s.*member = value;
                    slots.set(all);
                });
        };
        Binding<int> workers(
            [slots, id] {
                for (const auto& s : slots.get())
                    if (s.id == id) return s.workers;
                // A removed slot reads as one worker, the lowest value the stepper allows, so the
                // control stays within its 1 to 20 range.
                return 1;
            },
            [slots, id](const int& value) {
                auto all = slots.get();
                for (auto& s : all)
                    if (s.id == id) s.workers = value;
                slots.set(all);
            });
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                      {DatePicker(L("partial.start", "Start"), timeBinding(field(&SlotDraft::start), parseSlotDate, formatSlotDate)),
                       DatePicker(L("task_create.slot_end", "End"), timeBinding(field(&SlotDraft::end), parseSlotDate, formatSlotDate)),
                       HStack({.alignment = VerticalAlignment::center},
                              {Stepper(Text(L("task_create.workers", "Workers: %lld", slot.workers)), workers, 1, 20, 1),
                               Spacer(),
                               Button(SystemImage("minus.circle"),
                                      [slots, id] {
                                          auto all = slots.get();
                                          // Removal goes by id, so it takes out this row's slot
                                          // even when earlier ones have gone since the row was
                                          // built.
                                          std::erase_if(all, [&id](const SlotDraft& s) { return s.id == id; });
                                          slots.set(all);
                                      },
                                      ButtonRole::destructive)
                                   .buttonStyle(ButtonStyle::borderless)
                                   .accessibilityLabel(L("task_create.remove_slot_label", "Remove schedule slot"))})})
            .padding(Edges::vertical, 4);
    };
    // createTaskRows sees the ForEach as a single entry, so each slot row is styled by its own
    // createTaskRow call. The slot id is the row's identity, which ties a row to its slot as
    // others come and go.
    return Section(
        L("task_create.schedule_slots", "Schedule slots"),
        createTaskRows({caption(L("task_create.schedule_intro",
                                  "Add specific time slots when this task should be done. Leave empty for flexible scheduling."),
                                tundoInkSoft()),
                        ForEach(*scheduleSlots, &SlotDraft::id, [slotRow](const SlotDraft& s) { return createTaskRow(slotRow(s)); }),
                        Button(L("task_create.add_slot", "Add schedule slot"), "plus.circle", [this] { addSlot(); }),
                        Toggle(L("task_create.recurring", "Recurring task"), isRecurring.binding())}));
}

// ---- recurrence --------------------------------------------------------------------

View CreateTaskView::recurringSection() {
    // The key is what goes into recurringDays, while the label key and the English text are for
    // display only. The order of the table is the order of the chips, whatever order the days were
    // chosen in.
    struct Day {
        const char* key;
        const char* labelKey;
        const char* english;
    };
    static const Day days[] = {{"mon", "task_create.mon", "Mon"}, {"tue", "task_create.tue", "Tue"},
                               {"wed", "task_create.wed", "Wed"}, {"thu", "task_create.thu", "Thu"},
                               {"fri", "task_create.fri", "Fri"}, {"sat", "task_create.sat", "Sat"},
                               {"sun", "task_create.sun", "Sun"}};
    std::vector<View> rows{Picker(L("saved_searches.frequency", "Frequency"), recurringFrequency.binding(),
                                  {option(L("task_create.daily", "Daily"), "daily"),
                                   option(L("task_create.weekdays", "Weekdays"), "weekdays"),
                                   option(L("task_create.weekly", "Weekly"), "weekly"),
                                   option(L("task_create.biweekly", "Bi-weekly"), "biweekly"),
                                   option(L("task_create.monthly", "Monthly"), "monthly"),
                                   option(L("task_create.custom", "Custom"), "custom")})};
    // The day chips show only for "custom". Nothing here clears recurringDays on another
    // frequency, so the chosen days are back when "custom" is picked again.
    if (*recurringFrequency == "custom") {
        rows.push_back(caption(L("task_create.select_days", "Select days"), tundoInkSoft()));
        std::vector<View> chips;
        auto chosen = recurringDays.binding();
        for (const auto& day : days) {
            const std::string key = day.key;
            const bool selected = recurringDays->count(key) > 0;
            chips.push_back(createTaskChip(Text(L(day.labelKey, day.english)), selected, [chosen, key] {
                auto set = chosen.get();
                // erase returns how many entries it removed, so 0 means the day was not chosen and
                // it is added. With mon and wed chosen, pressing mon leaves wed; pressing it again
                // restores both.
                if (!set.erase(key)) set.insert(key);
                chosen.set(set);
            }).buttonStyle(ButtonStyle::borderless));
        }
        rows.push_back(ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(chips)),
                                  false));
    }
    // Limits the pickers to hour and minute, as the date that parseRecurringTime fills in is only
    // a carrier.
    const DatePickerOptions timeOnly{.displayedComponents = DatePickerComponents::hourAndMinute};
    rows.push_back(DatePicker(L("notif_settings.from", "From"),
                              timeBinding(recurringTimeStart.binding(), parseRecurringTime, formatRecurringTime), timeOnly));
    rows.push_back(DatePicker(L("notif_settings.to", "To"),
                              timeBinding(recurringTimeEnd.binding(), parseRecurringTime, formatRecurringTime), timeOnly));
    rows.push_back(Picker(L("task_create.duration", "Duration"), recurringDuration.binding(),
                          {option(L("task_create.ongoing", "Ongoing"), "ongoing"),
                           option(L("task_create.1month", "1 month"), "1month"),
                           option(L("task_create.3months", "3 months"), "3months"),
                           option(L("task_create.6months", "6 months"), "6months"),
                           option(L("task_create.1year", "1 year"), "1year")}));
    rows.push_back(Picker(L("task_create.helper_preference", "Helper preference"), helperPreference.binding(),
                          {option(L("task_create.same_helper", "Same helper"), "same"),
                           option(L("task_create.different_helpers", "Different helpers ok"), "any")}));
    return Section(L("task_create.recurring_section", "Recurring"), createTaskRows(std::move(rows)));
}

// ---- compensation and auto-accept ------------------------------------------------------

View CreateTaskView::compensationSection() {
    // The mode decides which rows follow. Switching only hides fields and doesn't empty them, so
    // amounts typed under "paid" remain while another mode is shown, and code that uses them has
    // to look at compMode first. "payitforward" matches neither branch below and adds no rows.
    std::vector<View> rows{Picker(L("task_edit.type", "Type"), compMode.binding(),
                                  {option(L("task_edit.mode_paid", "Paid"), "paid"),
                                   option(L("home.budget_trade", "Trade"), "trade"),
                                   option(L("offers.pay_it_forward", "Pay it forward"), "payitforward")})};
    if (*compMode == "paid") {
        rows.push_back(Toggle(VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                     {Text(L("task_edit.pay_hourly_title", "Pay for actual hours (hourly)")),
                                      caption(L("task_edit.pay_hourly_body",
                                                "Helper checks in/out; we cap your total at the maximum spend you set."),
                                              tundoInkMuted())}),
                              hourly.binding()));
        // Hourly pay asks for a rate and a ceiling, fixed pay for a minimum and an optional
        // maximum. The two pairs are separate fields, so flipping the toggle doesn't carry an
        // amount from one meaning to the other.
        if (*hourly) {
            rows.push_back(HStack({.alignment = VerticalAlignment::center},
                                  {TextField(L("task_edit.hourly_rate", "Hourly rate"), hourlyRate.binding())
                                       .keyboardType(KeyboardType::decimalPad),
                                   TextField(L("task_edit.max_spend", "Maximum spend"), maxSpend.binding())
                                       .keyboardType(KeyboardType::decimalPad)}));
            rows.push_back(caption(L("task_create.never_charge_more", "We'll never charge more than the maximum for the whole task."),
                                   tundoInkMuted()));
        } else {
            rows.push_back(HStack({.alignment = VerticalAlignment::center},
                                  {TextField(L("task_create.budget_min_short", "Min"), budgetMin.binding())
                                       .keyboardType(KeyboardType::decimalPad),
                                   TextField(L("task_create.budget_max_optional", "Max (optional)"), budgetMax.binding())
                                       .keyboardType(KeyboardType::decimalPad)}));
        }
        std::vector<View> currencies;
        // The code is both the visible text and the stored tag, so what the user sees is exactly
        // what compCurrency holds.
        for (const auto& code : supportedCompCurrencies()) currencies.push_back(Text(code).tag(code));
        rows.push_back(Picker(L("direct_invoice.currency", "Currency"), compCurrency.binding(), std::move(currencies))
                           .pickerStyle(PickerStyle::menu));
    } else if (*compMode == "trade") {
        rows.push_back(TextField(L("task_create.trade_placeholder", "What will you trade?"), tradeDescription.binding(), Axis::vertical)
                           .lineLimit(1, 3));
    }
    return Section(L("task.compensation", "Compensation"), createTaskRows(std::move(rows)));
}

// The rows open in steps: auto-accept reveals the amount and the address toggle, and that toggle
// reveals the address field. Turning off an outer switch hides the inner ones without resetting
// them, so autoShareAddress can still be true while autoAccept is false.
View CreateTaskView::autoAcceptSection() {
    std::vector<View> rows{
        caption(L("task_create.auto_accept_intro", "Automatically accept the first helper request that meets your criteria."),
                tundoInkSoft()),
        Toggle(L("task_create.auto_accept_first", "Auto-accept first match"), autoAccept.binding())};
    if (*autoAccept) {
        // The label is built with the currency chosen in the compensation section, so with CAD it
        // ends in "(CAD)" and follows a change there at the next build.
        rows.push_back(TextField(L("task_create.max_auto_accept", "Max auto-accept amount (%@)", *compCurrency), autoAcceptMax.binding())
                           .keyboardType(KeyboardType::decimalPad));
        rows.push_back(Toggle(L("task_create.auto_share_address", "Auto-share exact address"), autoShareAddress.binding()));
        if (*autoShareAddress) {
            // TaskFormDraft has no field for the exact address, so unlike the toggle above it is
            // not part of the stored draft.
            rows.push_back(TextField(L("agreement.exact_address", "Exact address"), exactAddress.binding()));
            rows.push_back(caption(L("task_create.address_revealed_note", "Address is only revealed when a helper is auto-accepted."),
                                   tundoInkSoft()));
        }
    }
    return Section(L("task_create.auto_accept_header", "Auto-accept"), createTaskRows(std::move(rows)));
}

} // namespace tundo
