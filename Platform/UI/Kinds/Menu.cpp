// Menus: a label that opens a layer of its items where the user taps.

#include "Platform/UI/Kinds/Menu.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

View Menu(View label, std::vector<View> content) {
    std::vector<View> children{std::move(label)};
    for (auto& c : content) children.push_back(std::move(c));
    return makeNode(NodeKind::menu, std::move(children));
}
View Menu(const LocalizedString& title, std::vector<View> content) { return Menu(Text(title), std::move(content)); }

namespace detail {

namespace {

// Its label, and its items as a menu's (they read down its leading edge).
void rebuildMenu(Rebuild& b, Record& r) {
    const Node& node = r.node();
    auto e = std::make_shared<Env>(*r.env);
    e->inMenu = true;
    b.content("l", node.children[0]);
    for (std::size_t i = 1; i < node.children.size(); ++i) b.content("m" + std::to_string(i - 1), node.children[i], e);
}

void drawMenu(Painter& p, const Record& r) { p.tintedChildren(r); }
// Which of its items are in its layer (none while it is open).
void menuDrawnValues(const ViewHost::Impl&, const Record& r, std::string& key) {
    for (auto& c : r.children) keyOf(key, c->layer == r.layer);
}


// A button that opens its items in a menu.
void menuAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    n.role = AccessibleRole::pushButton;
    n.states |= AccessibleState::expandable;
    if (menuOpenIn<MenuState>(r)) n.states |= AccessibleState::expanded;
}

} // namespace

void openMenu(Tap& tap, Record& r) {
    showMenuOf<MenuState>(r);
    tap.host.host->invalidate();
}

constinit const KindEntries menuKind{.control = true,
                                     .rebuild = rebuildMenu,
                                     .menuShown = menuOpenIn<MenuState>,
                                     .closeMenu = closeMenuOf<MenuState>,
                                     .needsRenderFromRoot = menuOpenIn<MenuState>,
                                     .showsItems = menuOpenIn<MenuState>,
                                     .draw = drawMenu,
                                     .drawsLive = true,
                                     .drawnValues = menuDrawnValues,
                                     .tap = openMenu,
                                     .accessible = menuAccessible,
                                     .label = combinedLabel};

} // namespace detail

} // namespace tundo::platform::ui
