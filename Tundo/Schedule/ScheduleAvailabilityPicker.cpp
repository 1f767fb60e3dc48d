// The availability range picker of the schedule screen's day mode: a range
// of whole hours of the shown day made available or cleared in one go.

#include "Tundo/Schedule/ScheduleView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The two steppers describe a half-open range: the end hour itself is not touched, so 9 to 12
// covers hours 9, 10 and 11. Their limits (0 to 22, and 1 to 24) don't keep the start below the
// end; the buttons are disabled instead.
View ScheduleView::availabilityPicker(const Model& m) {
    const int start = *m->pickerStartHour;
    const int end = *m->pickerEndHour;
    View startLabel = Text(L("schedule.starts_at", "Starts at")) + Text(" " + ScheduleViewModel::pickerHourLabel(start));
    // An end of 24 needs its own word, because pickerHourLabel takes hours modulo 24 and would
    // label it like hour 0.
    View endLabel = Text(L("schedule.ends_at", "Ends at")) +
                    (end < 24 ? Text(" " + ScheduleViewModel::pickerHourLabel(end)) : Text(" ") + Text(L("schedule.end_midnight", "Midnight")));
    // Builds the action of both buttons; true makes the hours available, false clears them.
    auto run = [this, m](bool available) {
        return [this, m, available] {
            // The hours are read at the tap and passed on by value, so changing a stepper while
            // the range is being sent doesn't alter that run.
            const int first = *m->pickerStartHour, last = *m->pickerEndHour;
            runTask([m, first, last, available] { return m->setAvailabilityRange(first, last, available); });
        };
    };
    View buttons = HStack({.spacing = 8}, {Button(L("schedule.set_available_btn", "Set available"), run(true))
                                               .buttonStyle(ButtonStyle::borderedProminent)
                                               .tint(tundoPrimary()),
                                           Button(L("schedule.clear_btn", "Clear"), run(false)).buttonStyle(ButtonStyle::bordered)})
                       .disabled(start >= end);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("schedule.set_availability_title", "Set your availability")).font(Font::subheadline.bold()),
                   Stepper(startLabel.font(Font::subheadline), bind(m, &ScheduleViewModel::pickerStartHour), 0, 22)
                       .accessibilityIdentifier("schedule.start_stepper"),
                   Stepper(endLabel.font(Font::subheadline), bind(m, &ScheduleViewModel::pickerEndHour), 1, 24)
                       .accessibilityIdentifier("schedule.end_stepper"),
                   buttons})
        .padding(12)
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .background(ShapeStyle(Material::thin), RoundedRectangle(12, RoundedCornerStyle::continuous))
        .padding(Edges::horizontal, 8)
        .padding(Edges::top, 8);
}

} // namespace tundo
