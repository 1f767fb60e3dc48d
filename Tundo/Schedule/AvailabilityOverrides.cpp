// The date overrides card of the availability editor and its two sheets:
// picking a date, and tapping that date's hours relative to the weekly pattern.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Offers/BookingOfferSheet.h"
#include "Tundo/Schedule/ScheduleCalendar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Either half is left out when its list is empty: removing 9 and 10 alone gives "−9h,10h" with no
// leading gap. A date just picked has both lists empty, so its summary is an empty string until
// hours are saved.
std::string AvailabilityView::overrideSummary(const DayOverride& change) {
    auto part = [](const char* sign, const std::vector<std::int64_t>& hours) {
        std::string text = sign;
        // The comma goes before each hour except the first, so the list never ends in a separator.
        for (std::size_t i = 0; i < hours.size(); ++i) text += (i ? "," : "") + std::to_string(hours[i]) + "h";
        return text;
    };
    std::string summary;
    if (!change.add.empty()) summary = part("+", change.add);
    // The two spaces appear only when an added part already stands before the removed one.
    if (!change.remove.empty()) summary += (summary.empty() ? "" : "  ") + part("\u2212", change.remove);
    return summary;
}

View AvailabilityView::overridesSection(const Model& m) {
    std::vector<View> rows{
        Text(L("availability.overrides_title", "Date overrides")).font(Font::headline).foregroundColor(tundoInk()),
        Text(L("availability.overrides_body", "Add or remove hours for a specific date without changing your weekly pattern."))
            .font(Font::caption)
            .foregroundColor(tundoInkSoft())};
    // The rows follow the map's key order, which compares the date strings as text. Copying the
    // entries gives ForEach a plain sequence to walk.
    std::vector<std::pair<std::string, DayOverride>> entries(m->dateOverrides->begin(), m->dateOverrides->end());
    // The date key serves as the row identity. Map keys are unique, so no two rows can share one.
    rows.push_back(ForEach(entries, [](const auto& entry) { return entry.first; }, [m](const std::pair<std::string, DayOverride>& entry) {
        // The button actions run long after this row has been built, so they capture their own
        // copy of the date and a shared pointer to the model.
        const std::string date = entry.first;
        return HStack({.alignment = VerticalAlignment::center},
                      {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                              {Text(date).font(Font::subheadline).foregroundColor(tundoInk()),
                               Text(overrideSummary(entry.second)).font(Font::caption).foregroundColor(tundoInkSoft())}),
                       Spacer(),
                       Button(L("common.edit", "Edit"), [m, date] { m->editingOverrideDate = date; })
                           .font(Font::caption)
                           .foregroundColor(tundoPrimary())
                           .accessibilityIdentifier("override-edit-" + date),
                       Button(SystemImage("trash").foregroundColor(tundoError()), [m, date] { m->deleteOverride(date); },
                              ButtonRole::destructive)
                           .accessibilityLabel(L("availability.delete_override_label", "Delete override"))
                           .accessibilityIdentifier("override-delete-" + date)})
            .padding(Edges::vertical, 6);
    }));
    // Raising the flag is all the button does; the sheet that reacts to it is attached in
    // overrideSheets.
    rows.push_back(Button(Label(L("availability.add_override", "Add override"), "plus.circle").foregroundColor(tundoPrimary()),
                          [m] { m->showAddOverride = true; }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows))
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

// Both sheets are driven by model state rather than by the views. The flow runs from
// showAddOverride through pickOverrideDate to editingOverrideDate, and the Edit button of a row
// enters at the last step directly. Closing a sheet from code therefore means resetting its
// property on the model.
View AvailabilityView::overrideSheets(const View& content, const Model& m) {
    return content
        .sheet(bind(m, &AvailabilityViewModel::showAddOverride),
               [m] {
                   // The picker does not close itself after Next; pickOverrideDate lowers
                   // showAddOverride and then names the date to edit.
                   return View(DateOverridePickerSheet([m] { m->showAddOverride = false; },
                                                       [m](const std::string& date) { m->pickOverrideDate(date); }));
               })
        .sheet(bind(m, &AvailabilityViewModel::editingOverrideDate), [](const std::string& date) { return date; },
               [m](const std::string& date) {
                   // The stored override is looked up when the sheet is built, and a date without
                   // one starts from an empty change. The end check has to come before the
                   // iterator is read.
                   const auto stored = m->dateOverrides->find(date);
                   // The editor gets the plain weekly hours of that weekday as its base, not hours
                   // with the override already applied. Tapping is defined relative to that base,
                   // so a merged set would turn added hours into pattern hours.
                   return View(OverrideEditorSheet(
                       date, m->effectiveWeeklyHoursFor(date), stored == m->dateOverrides->end() ? DayOverride{} : stored->second,
                       [m] { m->editingOverrideDate = std::nullopt; },
                       [m, date](const DayOverride& change) { m->saveOverride(date, change); }));
               });
}

// ---- the date picker sheet ---------------------------------------------------------

DateOverridePickerSheet::DateOverridePickerSheet(std::function<void()> onDismiss, std::function<void(const std::string&)> onPicked)
    : onDismiss(std::move(onDismiss)), onPicked(std::move(onPicked)), selected(ScheduleCalendar::now()) {}

// Nothing is stored while the date is being chosen; the choice lives in this sheet's own state
// until Next. Both callbacks are tested before use, because calling an empty std::function throws.
View DateOverridePickerSheet::body() {
    return NavigationStack(
        Form({DatePicker(L("transactions.date", "Date"), selected.binding(), {.displayedComponents = DatePickerComponents::date})})
            .navigationTitle(L("availability.add_override", "Add override"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { if (onDismiss) onDismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing, Button(L("common.next", "Next"), [this] {
                                      // The time point is turned into the day key string here, the
                                      // form in which overrides are stored and which
                                      // effectiveWeeklyHoursFor parses again.
                                      if (onPicked) onPicked(ScheduleCalendar::dayKey(*selected));
                                  })}}));
}

// ---- the override editor -------------------------------------------------------------

OverrideEditorSheet::OverrideEditorSheet(std::string date, std::set<int> baseHours, DayOverride initial, std::function<void()> onDismiss,
                                         std::function<void(const DayOverride&)> onSave)
    : date(std::move(date)), baseHours(std::move(baseHours)), initial(std::move(initial)), onDismiss(std::move(onDismiss)),
      onSave(std::move(onSave)), add(std::set<int>(this->initial.add.begin(), this->initial.add.end())),
      remove(std::set<int>(this->initial.remove.begin(), this->initial.remove.end())) {}

// Which set changes depends on baseHours alone, so taps never put an hour into both. With a base
// of 9 and 10, tapping 9 puts it in remove, tapping 9 again takes it out, and tapping 18 puts it
// in add.
void OverrideEditorSheet::tap(int hour) {
    // A pattern hour toggles between unchanged and removed, any other between unchanged and added.
    if (baseHours.count(hour)) {
        // erase returns the number of elements it took out, so zero means the hour was absent and
        // has to be inserted. One call thus both tests and clears.
        remove.mutate([hour](std::set<int>& s) {
            if (!s.erase(hour)) s.insert(hour);
        });
    } else {
        // The same toggle on the other set: a second tap on an added hour withdraws it and leaves
        // no trace in the result.
        add.mutate([hour](std::set<int>& s) {
            if (!s.erase(hour)) s.insert(hour);
        });
    }
}

// The sets yield ascending hours without duplicates, so the order of tapping does not matter: 19
// then 18 gives 18, 19. When both lists come out empty, saveOverride drops the date altogether.
DayOverride OverrideEditorSheet::result() const {
    return DayOverride{std::vector<std::int64_t>(add->begin(), add->end()), std::vector<std::int64_t>(remove->begin(), remove->end())};
}

// The grid is rebuilt from the add and remove sets, so a cell's colour follows from state and is
// not stored anywhere. Cancel discards the taps, since the model hears of them only through
// onSave.
View OverrideEditorSheet::body() {
    std::vector<View> rows{Text(L("availability.override_editor_intro",
                                  "Tap hours to add or remove on this date only. Green = added; red = removed; muted = unchanged from weekly."))
                               .font(Font::caption)
                               .foregroundColor(tundoInkSoft())};
    const ShapeValue shape = RoundedRectangle(6, RoundedCornerStyle::continuous);
    // The bands come from the model's shared table, which covers every hour from 0 to 23 once, so
    // each hour has exactly one cell here.
    for (const auto& [band, hours] : AvailabilityViewModel::bands) {
        std::vector<View> cells;
        for (int h : hours) {
            // These defaults stand for an hour in neither set, whether or not it belongs to the
            // weekly pattern.
            Color fill = tundoSurfaceVariant();
            Color ink = Color::primary;
            // The add set is tested first, so an hour that a stored override lists in both sets is
            // drawn as added.
            if (add->count(h)) {
                fill = tundoPrimary();
                ink = tundoOnPrimary();
            } else if (remove->count(h)) {
                fill = tundoError();
                ink = tundoOnDanger();
            }
            // The cells share the row's width equally, up to seven in the night band. The label
            // therefore stays on one line and may shrink to 70 percent instead of wrapping.
            cells.push_back(Button(Text(BookingOfferSheet::formatHourShort(h))
                                       .font(Font::caption2.bold())
                                       .lineLimit(1)
                                       .minimumScaleFactor(0.7)
                                       .foregroundColor(ink)
                                       .frame({.maxWidth = infinity, .minHeight = 34})
                                       .background(fill)
                                       .clipShape(shape)
                                       .contentShape(shape),
                                   [this, h] { tap(h); })
                                .buttonStyle(ButtonStyle::plain)
                                .accessibilityIdentifier("override-hour-" + std::to_string(h)));
        }
        // The band's label goes in ahead of its cells, so each heading stands directly above its
        // row.
        rows.push_back(Text(AvailabilityView::availabilityBandLabel(band)).font(Font::caption2).foregroundColor(tundoInkSoft()));
        rows.push_back(HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(cells)));
    }
    // Neither toolbar button closes the sheet by itself; the callbacks passed in by overrideSheets
    // clear editingOverrideDate.
    return NavigationStack(
        ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows)).padding(16))
            .navigationTitle(L("availability.override_for_date", "Override %@", date))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { if (onDismiss) onDismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing, Button(L("common.save", "Save"), [this] {
                                      // The result is worked out at the moment of the tap, so it
                                      // includes the latest toggles.
                                      if (onSave) onSave(result());
                                  })}}));
}

} // namespace tundo
