// Navigation stacks: a root screen and the screens pushed on its path (a
// binding's, or its own), under a bar with the top screen's title and
// items and a back button.

#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/detail/LayoutEngine.h"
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

// What the stack's bar is drawn from besides its places
// (drawNavigationStack): the top screen, whether one is under it, its title,
// scheme and items, and which of those were placed. The bar is drawn
// anew when it differs.
void barDrawn(LayoutEngine& engine, Record* r, const NavigationContext* nav, const ScreenChrome* chrome) {
    std::string key;
    auto add = [&key](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    if (nav && chrome) {
        add(nav->screens.back());
        add(nav->screens.size() > 1);
        add(chrome->title.has_value());
        std::string title = chrome->title ? chrome->title->resolve() : std::string();
        add(title.size());
        key += title;
        add(chrome->backButtonHidden);
        add(chrome->barBackgroundHidden);
        add(chrome->barScheme);
        for (const Record* item : chrome->items) {
            add(item);
            add(item->laidOut);
            add(placementOf(*item));
        }
    }
    if (r->drawnValues != key) {
        if (engine.host().comparesDrawnValues) engine.host().drawChanged(*r);
        r->drawnValues = std::move(key);
    }
}

void extendBackdrop(LayoutEngine& engine, Record* screen, Rect content, Rect stack, const PlaceContext& ctx) {
    Record* x = screen;
    for (int depth = 0; x && depth < 16; ++depth) {
        for (auto& c : x->children)
            if (c->role == Role::background && c->laidOut && std::abs(c->frame.y - content.y) < 0.5) {
                Rect under{c->frame.x, stack.y, c->frame.width, c->frame.maxY() - stack.y};
                engine.place(c.get(), under, ctx);
                return;
            }
        Record* next = nullptr;
        for (auto& c : x->children)
            if (c->role == Role::content && c->laidOut && std::abs(c->frame.y - content.y) < 0.5) {
                next = c.get();
                break;
            }
        if (!next && !x->laidOut)
            for (auto& c : x->children)
                if (c->role == Role::content) {
                    next = c.get();
                    break;
                }
        x = next;
    }
}

void placeNavigation(LayoutEngine& engine, Record& stack, Rect rect, const PlaceContext& ctx) {
    Record* r = &stack;
    NavigationContext* nav = r->navigation;
    if (!nav || nav->screens.empty()) {
        barDrawn(engine, r, nullptr, nullptr);
        return;
    }
    Record* top = nav->screens.back();
    ScreenChrome chrome = chromeOf(top);
    bool depth = nav->screens.size() > 1;
    bool backShown = depth && !chrome.backButtonHidden;
    std::vector<Record*> leading, trailing, principal, keyboard, bottom;
    for (Record* item : chrome.items) {
        switch (placementOf(*item)) {
        case ToolbarPlacement::topBarLeading:
        case ToolbarPlacement::cancellationAction:
        case ToolbarPlacement::navigation:
            leading.push_back(item);
            break;
        case ToolbarPlacement::principal: principal.push_back(item); break;
        case ToolbarPlacement::keyboard: keyboard.push_back(item); break;
        case ToolbarPlacement::bottomBar: bottom.push_back(item); break;
        default: trailing.push_back(item); break;
        }
    }
    bool barShown = !chrome.barHidden && (chrome.title || !chrome.items.empty() || backShown);
    Rect content = rect;
    if (barShown) {
        Rect bar{rect.x, rect.y, rect.width, kBarHeight};
        r->decorations.push_back(bar);
        content.y += kBarHeight;
        content.height -= kBarHeight;
        double x = rect.x + 8 + (backShown ? 44 : 0);
        for (Record* item : leading) {
            Size s = engine.measure(item, {});
            engine.place(item, {x, bar.midY() - s.height / 2, s.width, s.height}, ctx);
            x += s.width + 8;
        }
        // From the trailing edge inwards, 8 points apart as drawn: an
        // item drawing past its frame (a badge moved onto its corner)
        // keeps that spacing from the next one too.
        double edge = rect.maxX() - 8;
        for (std::size_t i = trailing.size(); i-- > 0;) {
            Size s = engine.measure(trailing[i], {});
            Rect at{edge - s.width, bar.midY() - s.height / 2, s.width, s.height};
            engine.place(trailing[i], at, ctx);
            Rect drawn = engine.drawnExtent(*trailing[i]);
            if (drawn.maxX() > edge + 0.5) {
                at.x -= drawn.maxX() - edge;
                engine.place(trailing[i], at, ctx);
                drawn = engine.drawnExtent(*trailing[i]);
            }
            edge = std::min(at.x, drawn.x) - 8;
        }
        // Centred in the bar, but moved (or narrowed) so that it stays
        // clear of the buttons on either side, with the bar's spacing.
        const double leadingEnd = x, trailingStart = trailing.empty() ? rect.maxX() : edge;
        for (Record* item : principal) {
            Size s = engine.measure(item, {});
            // Narrowed, it keeps to the bar's height: a word that no longer
            // fits is cut short rather than broken onto lines below the bar.
            if (s.width > trailingStart - leadingEnd) s = engine.measure(item, {std::max(0.0, trailingStart - leadingEnd), kBarHeight});
            double px = std::max(leadingEnd, std::min(bar.midX() - s.width / 2, trailingStart - s.width));
            engine.place(item, {px, bar.midY() - s.height / 2, s.width, s.height}, ctx);
        }
    }
    auto placeBar = [&](std::vector<Record*>& items, Rect bar, PlaceContext at) {
        // Inset from the window's edges as the top bar's items are.
        bar = {bar.x + 8, bar.y, std::max(0.0, bar.width - 16), bar.height};
        double w = items.empty() ? 0 : bar.width / double(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            Rect cell{bar.x + w * double(i), bar.y, w, bar.height};
            Size s = engine.measure(items[i], {cell.width, cell.height});
            engine.place(items[i], aligned(cell, s, Alignment::center), at);
        }
    };
    if (!bottom.empty()) {
        Rect bar{rect.x, content.maxY() - kBarHeight, rect.width, kBarHeight};
        content.height -= kBarHeight;
        placeBar(bottom, bar, ctx);
    }
    // The keyboard's bar lies along the bottom of the layer, whose
    // content was laid out above it (layoutLayer), wherever the stack is.
    if (!keyboard.empty() && r->serial == engine.host().keyboardBarStack && r->layer) {
        PlaceContext onBar = ctx;
        onBar.clip = r->layer->frame;
        placeBar(keyboard, keyboardBarRect(*r->layer), onBar);
    }
    engine.place(top, content, ctx);
    // A bar without a background of its own shows the screen's backdrop
    // behind its title and buttons: the screen's outermost background
    // reaches up under the bar.
    if (barShown && chrome.barBackgroundHidden) extendBackdrop(engine, top, content, rect, ctx);
    barDrawn(engine, r, nav, &chrome);
}

// It takes the room it is offered, the window's where that is unbounded.
Size measureNavigationStack(LayoutEngine& engine, Record&, ProposedSize p) {
    const Size viewport = engine.host().host->viewport();
    return {finiteOr(p.width, viewport.width), finiteOr(p.height, viewport.height)};
}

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
constinit const KindEntries navigationStackKind{.measure = measureNavigationStack,
                                                .place = placeNavigation,
                                                .layoutVolatile = true,
                                                .draw = drawNavigationStack,
                                                .drawsLive = true,
                                                .drawsPlacesOfItsOwn = always};

} // namespace detail

} // namespace tundo::platform::ui
