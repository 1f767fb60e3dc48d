// Navigation stacks: a root screen and the screens pushed on its path (a
// binding's, or its own), under a bar with the top screen's title and
// items and a back button.

#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

View NavigationStack(View root) { return navigationStackNode(std::nullopt, std::move(root)); }

namespace detail {

View navigationStackNode(std::optional<PathAccess> path, View root) {
    return makeNode(NodeKind::navigationStack, NavigationStackData{std::move(path)}, {std::move(root)});
}

namespace {

// Its top screen, then the bar over it in the bar's scheme: the background
// (the bar material, dark in the dark scheme), the title centred between the
// items, the back button; the items over the bar; and while a field in it
// is edited, the keyboard's bar.
void drawNavigationStack(Painter& p, const Record& r) {
    const Env& env = *r.env;
    p.children(r);
    if (!r.navigation || r.navigation->screens.empty()) return;
    ScreenChrome chrome = chromeOf(r.navigation->screens.back());
    Ink& ink = p.ink();
    const Ink saved = ink;
    // A bar without its background shows the screen beneath: its items are
    // in the screen's scheme.
    if (!chrome.barBackgroundHidden) ink.scheme = chrome.barScheme;
    if (!r.decorations.empty()) {
        Rect bar = r.decorations.front();
        bool dark = chrome.barScheme == ColorScheme::dark;
        if (!chrome.barBackgroundHidden) p.fill(bar, Material::bar, Rectangle());
        bool principal = std::any_of(chrome.items.begin(), chrome.items.end(),
                                     [](const Record* item) { return placementOf(*item) == ToolbarPlacement::principal; });
        if (chrome.title && !principal) {
            Env titleEnv = env;
            titleEnv.font = Font::headline;
            titleEnv.multilineAlignment = TextAlignment::center;
            if (dark) titleEnv.foreground = Color::white;
            titleEnv.lineLimit = 1;
            // Centred on the bar while it fits between the items on
            // either side, else centred in the room between them.
            double leadingEnd = bar.x + 60, trailingStart = bar.maxX() - 60;
            for (const Record* item : chrome.items) {
                // Only the bar's own items: not the keyboard's or the bottom bar's.
                if (item->frame.width <= 0 || item->frame.maxY() <= bar.y || item->frame.y >= bar.maxY()) continue;
                if (item->frame.midX() < bar.midX()) leadingEnd = std::max(leadingEnd, item->frame.maxX() + 8);
                else trailingStart = std::min(trailingStart, item->frame.x - 8);
            }
            const std::string title = chrome.title->resolve();
            const double width = p.measurer().measure(title, titleEnv.resolvedFont(), std::nullopt, 1).size.width;
            const double half = std::max(0.0, std::min(bar.midX() - leadingEnd, trailingStart - bar.midX()));
            Rect room = width <= 2 * half ? Rect{bar.midX() - half, bar.y + 11, 2 * half, 22}
                                          : Rect{leadingEnd, bar.y + 11, std::max(0.0, trailingStart - leadingEnd), 22};
            p.text(room, title, titleEnv);
        }
        if (r.navigation->screens.size() > 1 && !chrome.backButtonHidden)
            p.image({bar.x + 8, bar.y + 11, 22, 22}, "chevron.backward", env.tint.value_or(dark ? Color::white : Color::accentColor),
                    DrawCommand::ImageKind::systemSymbol);
    }
    // The items, over the bar (and the bottom and keyboard bars):
    // not inside the screen's own clips, which end below the bar.
    // On a dark bar the primary colour is white, as it is in a dark
    // scheme, and so are its buttons where no tint is set, as its
    // back button is.
    if (chrome.barScheme == ColorScheme::dark && !chrome.barBackgroundHidden) ink.primary = Color::white;
    if (chrome.barScheme == ColorScheme::dark) ink.accent = Color::white;
    for (const Record* item : chrome.items)
        if (placementOf(*item) != ToolbarPlacement::keyboard) p.record(*item);
    p.ink() = saved;
    // The keyboard's bar has a background of its own, in the scheme
    // of the screen rather than of the top bar.
    if (r.serial == p.host().keyboardBarStack && r.layer) {
        Record* screen = r.navigation->screens.back();
        const ColorScheme scheme = screen->env ? screen->env->colorScheme : env.colorScheme;
        p.ink().scheme = scheme;
        Rect bar = keyboardBarRect(*r.layer);
        p.fill(bar, Material::bar, Rectangle());
        p.fill({bar.x, bar.y, bar.width, 0.5}, Color::gray.opacity(0.3), Rectangle());
        if (scheme == ColorScheme::dark) p.ink().primary = p.ink().accent = Color::white;
        for (const Record* item : chrome.items)
            if (placementOf(*item) == ToolbarPlacement::keyboard) p.record(*item);
        p.ink() = saved;
    }
}

} // namespace

// Its bar is drawn from values layout compares where it places the stack.
constinit const KindEntries navigationStackKind{.draw = drawNavigationStack, .drawsLive = true, .drawsPlacesOfItsOwn = always};

} // namespace detail

} // namespace tundo::platform::ui
