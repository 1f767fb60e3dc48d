// The last three cards of the availability editor: travel distance,
// response time and instant booking.

#include "Tundo/Schedule/AvailabilityView.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// A value outside the three known ones is returned as it is, so whatever the account holds still
// shows up in the closed menu instead of a blank.
std::string AvailabilityView::responseLabel(const std::string& value) {
    if (value == "asap") return L("availability.response_asap", "ASAP (within minutes)").resolve();
    if (value == "hour") return L("availability.response_hour", "Within an hour").resolve();
    if (value == "day") return L("availability.response_day", "Within a day").resolve();
    return value;
}

View AvailabilityView::distanceSection(const Model& m) {
    const ShapeValue field = RoundedRectangle(10, RoundedCornerStyle::continuous);
    // Typed text goes through the model's setter, which keeps at most three number characters and
    // schedules the save. The field reads back the filtered text, so "12km" shows as "12".
    Binding<std::string> text([m] { return *m->maxDistanceText; }, [m](const std::string& typed) { m->setMaxDistanceText(typed); });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("availability.max_distance_title", "Max distance")).font(Font::headline).foregroundColor(tundoInk()),
                   HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {TextField(L("availability.max_distance_placeholder", "5"), text)
                               .keyboardType(KeyboardType::numberPad)
                               .padding(12)
                               .frame({.width = 120})
                               .background(ShapeStyle(tundoSurface()), field)
                               .overlay(field.stroke(tundoBorder(), 1)),
                           Text("km").foregroundColor(tundoInkSoft())})})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

View AvailabilityView::responseSection(const Model& m) {
    std::vector<View> items;
    // These strings are the values stored and sent, not labels. Each must also be known to
    // responseLabel, or the menu would show the raw value.
    for (const char* value : {"asap", "hour", "day"}) {
        // The action outlives the loop, so it captures its own string.
        std::string v = value;
        items.push_back(Button(responseLabel(v), [m, v] { m->setResponseTime(v); }));
    }
    const ShapeValue field = RoundedRectangle(10, RoundedCornerStyle::continuous);
    // The closed menu shows the current choice. The chevron is decoration and is hidden from
    // assistive technology.
    View closed = HStack({Text(responseLabel(*m->responseTime)).foregroundColor(tundoInk()), Spacer(),
                          SystemImage("chevron.down").font(Font::caption).foregroundColor(tundoInkSoft()).accessibilityHidden()})
                      .padding(12)
                      .frame({.maxWidth = infinity})
                      .background(ShapeStyle(tundoSurface()), field)
                      .overlay(field.stroke(tundoBorder(), 1))
                      .contentShape(field);
    // The menu items hold the choices and the closed view acts as the button that opens them.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {Text(L("availability.response_time_title", "Response time")).font(Font::headline).foregroundColor(tundoInk()),
                   Menu(closed, std::move(items)).accessibilityIdentifier("availability.response_menu")})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

View AvailabilityView::instantBookSection(const Model& m) {
    // The switch has no state of its own: it reads the model and writes through setInstantBook,
    // which ignores an unchanged value and otherwise schedules the common autosave.
    Binding<bool> on([m] { return *m->instantBook; }, [m](const bool& value) { m->setInstantBook(value); });
    // The layout priority lets the text column claim its width before the spacer does. The
    // toggle's label is hidden on screen because the title already stands beside it, yet it is
    // still given so that the switch has a name for accessibility.
    return HStack({.alignment = VerticalAlignment::center},
                  {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                          {Text(L("availability.instant_book_title", "Instant book")).font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                           Text(L("availability.instant_book_body", "Allow buyers to book slots without approval"))
                               .font(Font::caption)
                               .foregroundColor(tundoInkSoft())})
                       .layoutPriority(1),
                   Spacer(), Toggle(L("availability.instant_book_title", "Instant book"), on).labelsHidden().tint(tundoPrimary()).accessibilityIdentifier("availability.instant_book_switch")})
        .modifier(TundoCardStyle{.cornerRadius = 16, .verticalPadding = 14, .horizontalPadding = 14});
}

} // namespace tundo
