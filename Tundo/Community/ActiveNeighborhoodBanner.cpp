/*
 * Draws the feed's neighbourhood strip and its category pills purely from the values they are
 * given; taps go to the neighbourhood route or to the supplied action.
 */
#include "Tundo/Community/ActiveNeighborhoodBanner.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View ActiveNeighborhoodBanner::body() const {
    // No record, a record without a name and an empty name all count as not chosen. The checks run
    // in this order so that nothing absent is dereferenced below.
    const bool named = neighborhood && neighborhood->name && !neighborhood->name->empty();
    std::vector<View> items{Text("\U0001F4CD")};
    if (named) {
        std::string line = *neighborhood->name;
        // The city is optional: "Riverside" with city "Oslo" reads "Riverside · Oslo", without one
        // just "Riverside".
        if (neighborhood->city && !neighborhood->city->empty()) line += " \u00B7 " + *neighborhood->city;
        items.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                               {Text(L("community.active_in", "Active in")).font(Font::caption2).foregroundColor(tundoInkMuted()),
                                Text(line).font(Font::subheadline.weighted(FontWeight::semibold))}));
        items.push_back(Spacer());
        items.push_back(NavigationLink(Route::neighborhood(), Text(L("common.change", "Change")).font(Font::footnote)));
    } else {
        items.push_back(Text(L("community.no_neighborhood", "You haven't picked a neighborhood yet — your feed needs one."))
                            .font(Font::subheadline)
                            .foregroundColor(tundoInkMuted()));
        items.push_back(Spacer());
        // Leads to the same route as the "Change" link; only the wording and the heavier font
        // differ.
        items.push_back(NavigationLink(Route::neighborhood(),
                                       Text(L("community.choose", "Choose")).font(Font::footnote.weighted(FontWeight::semibold))));
    }
    return HStack({.alignment = VerticalAlignment::center, .spacing = 8}, std::move(items))
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 10)
        .background(tundoSurfaceVariant())
        .clipShape(RoundedRectangle(10, RoundedCornerStyle::continuous));
}

View CategoryChip::body() const {
    // The border is drawn in both states and only changes colour, so switching a chip on or off
    // doesn't alter its size.
    return Button(Text(label)
                      .font(Font::caption)
                      .padding(Edges::horizontal, 10)
                      .padding(Edges::vertical, 6)
                      .background(isOn ? tundoPrimary().opacity(0.18) : Color::clear)
                      .overlay(View(Capsule().strokeBorder(ShapeStyle(isOn ? tundoPrimary() : tundoBorder()), 1)))
                      .clipShape(Capsule()),
                  action)
        .buttonStyle(ButtonStyle::plain);
}

} // namespace tundo
