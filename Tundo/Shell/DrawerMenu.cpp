/*
 * Builds the menu data and the shared look of the side drawers. A drawer makes its groups from
 * plain English texts, then hands each group to drawerGroupSection with a callback, and a tap
 * passes that link's route back through it. Nothing here navigates by itself.
 */
#include "Tundo/Shell/DrawerMenu.h"

#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

// The struct declares id first, so the key is copied out before label is moved from; the group's
// constructor relies on the same order.
DrawerLink::DrawerLink(LocalizedString label, Route route) : id(label.key), label(std::move(label)), route(std::move(route)) {}

DrawerGroup::DrawerGroup(LocalizedString title, std::string icon, std::vector<DrawerLink> links)
    : id(title.key), title(std::move(title)), icon(std::move(icon)), links(std::move(links)) {}

LocalizedString menuText(const std::string& english) { return L(english, english); }

Color systemBackground() { return Color::systemBackground; }
Color systemPrimary() { return Color::primary; }

View drawerGroupSection(const DrawerGroup& group, Color labelColor, std::function<void(const Route&)> choose) {
    std::vector<View> rows;
    rows.push_back(HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                          {SystemImage(group.icon).foregroundColor(tundoInkMuted()),
                           Text(group.title)
                               .font(Font::caption.bold())
                               .foregroundColor(tundoInkMuted())
                               .textCase(TextCase::uppercase)
                               .accessibilityAddTraits(AccessibilityTraits::isHeader)})
                       .padding(Edges::horizontal, 16));
    // Rows are told apart by id, so two links in one group must not share a label. The button's
    // action runs after this call has returned, so it holds its own copies of choose and route.
    rows.push_back(ForEach(group.links, &DrawerLink::id, [&](const DrawerLink& link) {
        Route route = link.route;
        return Button(Text(link.label)
                          .foregroundColor(labelColor)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                          .padding(Edges::vertical, 10)
                          .padding(Edges::horizontal, 16)
                          .contentShape(Rectangle()),
                      [choose, route] { choose(route); })
            .buttonStyle(ButtonStyle::plain);
    }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6}, std::move(rows));
}

} // namespace tundo
