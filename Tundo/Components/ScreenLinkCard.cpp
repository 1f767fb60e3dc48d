/*
 * Lays out symbol, title and chevron as one row, dresses it as a card and makes it the label of a
 * navigation link to the route.
 */
#include "Tundo/Components/ScreenLinkCard.h"

#include "Platform/UI/UI.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

View screenLinkCard(Route route, const std::string& symbol, const LocalizedString& title) {
    // The spacer pushes the chevron to the far edge, and the content shape, set after the
    // full-width frame, lets the gap between them take the tap. Both symbols are hidden from
    // accessibility, which leaves the title as the text to be read out.
    View label = HStack({.alignment = VerticalAlignment::center},
                        {SystemImage(symbol).accessibilityHidden(), Text(title).font(Font::subheadline.bold()), Spacer(),
                         SystemImage("chevron.right").font(Font::caption).accessibilityHidden()})
                     .foregroundColor(tundoPrimary())
                     .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                     .contentShape(Rectangle())
                     .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 14});
    return NavigationLink(std::move(route), label).buttonStyle(ButtonStyle::plain);
}

} // namespace tundo
