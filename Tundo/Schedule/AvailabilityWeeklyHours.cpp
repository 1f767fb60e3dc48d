// The weekly hours card of the availability editor, and the band and day
// labels it shares with the date override editor.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Offers/BookingOfferSheet.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// Turns a band key into its translated label. A key outside the four known ones is returned
// unchanged, so a band added to AvailabilityViewModel::bands without a line here shows its raw
// key.
std::string AvailabilityView::availabilityBandLabel(const std::string& bandKey) {
    if (bandKey == "morning") return L("availability.band_morning", "Morning (6 AM \u2013 12 PM)").resolve();
    if (bandKey == "afternoon") return L("availability.band_afternoon", "Afternoon (12 PM \u2013 6 PM)").resolve();
    if (bandKey == "evening") return L("availability.band_evening", "Evening (6 PM \u2013 11 PM)").resolve();
    if (bandKey == "night") return L("availability.band_night", "Night (11 PM \u2013 6 AM)").resolve();
    return bandKey;
}

// Only the shown text is translated; the key stays the fixed English one that weeklyHours is
// looked up by. An unknown key is shown as it is.
std::string AvailabilityView::dayLabel(const std::string& dayKey) {
    if (dayKey == "Mon") return L("availability.day_mon", "Mon").resolve();
    if (dayKey == "Tue") return L("availability.day_tue", "Tue").resolve();
    if (dayKey == "Wed") return L("availability.day_wed", "Wed").resolve();
    if (dayKey == "Thu") return L("availability.day_thu", "Thu").resolve();
    if (dayKey == "Fri") return L("availability.day_fri", "Fri").resolve();
    if (dayKey == "Sat") return L("availability.day_sat", "Sat").resolve();
    if (dayKey == "Sun") return L("availability.day_sun", "Sun").resolve();
    return dayKey;
}

View AvailabilityView::weeklyHoursSection(const Model& m) {
    std::vector<View> segments;
    // The tag is the key, not the label, so picking a day writes "Tue" to selectedDay whatever the
    // language.
    for (const auto& key : AvailabilityViewModel::dayKeys) segments.push_back(Text(dayLabel(key)).tag(key));
    // A day without an entry in the map counts as a day with no hours on; the lookup adds no
    // entry.
    const auto found = m->weeklyHours->find(*m->selectedDay);
    const std::set<int> on = found == m->weeklyHours->end() ? std::set<int>{} : found->second;

    // Four fixed rows come first; the loop below then appends two for each band, its label and its
    // hours. The button handlers capture m by value, so they hold their own copy after this
    // function has returned.
    std::vector<View> rows{
        Text(L("availability.weekly_hours_title", "Weekly hours")).font(Font::headline).foregroundColor(tundoInk()),
        Text(L("availability.weekly_hours_body", "Tap each hour you can work. Buyers can book any contiguous run."))
            .font(Font::caption)
            .foregroundColor(tundoInkSoft()),
        Picker(L("availability.day_picker", "Day"), bind(m, &AvailabilityViewModel::selectedDay), std::move(segments))
            .pickerStyle(PickerStyle::segmented),
        HStack({.alignment = VerticalAlignment::center, .spacing = 8},
               {Button(L("availability.copy_all", "Copy to all"), [m] { m->copySelectedDayToAll(); }).foregroundColor(tundoPrimary()),
                Button(L("availability.copy_weekdays", "Copy Mon\u2013Fri"), [m] { m->copySelectedDayToWeekdays(); })
                    .foregroundColor(tundoPrimary()),
                Button(L("availability.clear_day", "Clear day"), [m] { m->clearSelectedDay(); }).foregroundColor(tundoError())})
            .buttonStyle(ButtonStyle::bordered)
            .font(Font::caption)};
    // One shape serves the border, the clipping and the tap area, so the three keep the same
    // corners.
    const ShapeValue shape = RoundedRectangle(6, RoundedCornerStyle::continuous);
    for (const auto& [band, hours] : AvailabilityViewModel::bands) {
        std::vector<View> cells;
        for (int h : hours) {
            // Both the colours and the selected trait come from isOn. Without the trait a screen
            // reader could not tell a chosen hour from an unchosen one.
            const bool isOn = on.count(h) > 0;
            // The unlimited widths share the row among the band's hours, and a label that does not
            // fit may shrink to 70 % of its size. The tap changes only the model; the cell gets
            // its new look when the section is built again from weeklyHours.
            cells.push_back(Button(Text(BookingOfferSheet::formatHourShort(h))
                                       .font(Font::caption2.bold())
                                       .lineLimit(1)
                                       .minimumScaleFactor(0.7)
                                       .foregroundColor(isOn ? tundoOnPrimary() : tundoInk())
                                       .frame({.maxWidth = infinity, .minHeight = 36})
                                       .background(isOn ? tundoPrimary() : tundoSurface())
                                       .overlay(shape.stroke(isOn ? tundoPrimary() : tundoBorder(), 1))
                                       .clipShape(shape)
                                       .contentShape(shape),
                                   [m, h] { m->toggleHour(h); })
                                .buttonStyle(ButtonStyle::plain)
                                .accessibilityIdentifier("weekly-hour-" + std::to_string(h))
                                .accessibilityAddTraits(isOn ? AccessibilityTraits::isSelected : AccessibilityTraits::none));
        }
        rows.push_back(Text(availabilityBandLabel(band)).font(Font::caption2).foregroundColor(tundoInkSoft()));
        rows.push_back(HStack({.alignment = VerticalAlignment::center, .spacing = 4}, std::move(cells)));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows))
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace tundo
