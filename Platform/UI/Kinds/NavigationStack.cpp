// Navigation stacks: a root screen and the screens pushed on its path (a
// binding's, or its own), under a bar with the top screen's title and
// items and a back button.

#include "Platform/UI/Kinds/NavigationStack.h"
#include "Platform/UI/Kinds/Buttons.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Rebuild.h"

#include <functional>
#include <map>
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

// Its screens: the root, then one per element of its path (a binding's,
// or its own), each built by the destination its screens declared for the
// element's type; a screen's boolean destinations and its tapped links'
// own destinations go right above it.
//
// A screen under another path screen is not shown: unless something in it
// changed, it keeps its body as built (canKeepHiddenScreen), so a rebuild
// of a deep stack runs the top screen's body, not every screen's.
void rebuildScreens(Rebuild& b, Record& r) {
    auto& kept = r.state<NavigationStackState>();
    NavigationContext* ctx = &kept.context;
    *ctx = NavigationContext{};
    ctx->stack = &r;
    r.navigation = ctx;
    auto& data = r.data<NavigationStackData>();
    std::weak_ptr<Record*> stackAlive = r.alive;
    ViewHost* h = b.host.host;
    struct FlagRequest {
        int screen;
        Binding<bool> flag;
        std::function<View()> build;
        std::string slot;
    };
    std::vector<FlagRequest> flagRequests;

    auto buildScreen = [&](const std::string& slot, const View& v, NavigationContext::ScreenInfo info,
                           DismissAction dismiss, bool hidden) {
        auto e = std::make_shared<Env>(*r.env);
        e->navigation = ctx;
        e->navigationScreen = int(ctx->screens.size());
        if (dismiss.action) e->set(typeKey<DismissKey>(), dismiss);
        Record& c = b.adopt(slot, Role::screen, -1, v);
        const bool keep = hidden && canKeepHiddenScreen(b.host, c, ctx, e->navigationScreen);
        c.layer = r.layer;
        ctx->screens.push_back(&c);
        ctx->infos.push_back(info);
        Record* outer = std::exchange(b.host.keepingHiddenScreen, keep ? &c : nullptr);
        try {
            b.host.reconcile(c, v, e);
        } catch (...) {
            b.host.keepingHiddenScreen = outer;
            throw;
        }
        b.host.keepingHiddenScreen = outer;
        c.keptAsBuilt = keep;
        // Boolean destinations declared in this screen, and the in-place
        // destinations of its tapped links, go right above it.
        struct Flag {
            const Record* owner;
            Binding<bool> isPresented;
            std::function<View()> build;
        };
        std::vector<Flag> flags;
        std::function<void(const Record&)> collect = [&](const Record& x) {
            if (x.kind() == NodeKind::navigationStack && &x != &r) return;
            for (const Mod* m : x.mods)
                if (m->kind == ModKind::destinationFlag) {
                    auto& f = m->as<DestinationFlagData>();
                    flags.push_back({&x, f.isPresented, f.build});
                }
            if (x.kind() == NodeKind::navigationLink && linkPushed(x))
                if (const auto& destination = x.data<NavigationLinkData>().destination) {
                    std::weak_ptr<Record*> linkAlive = x.alive;
                    Binding<bool> active([linkAlive] {
                                             auto live = linkAlive.lock();
                                             return live && *live && linkPushed(**live);
                                         },
                                         [linkAlive, h](const bool& on) {
                                             if (auto live = linkAlive.lock(); live && *live) (*live)->state<NavigationLinkState>().active = on;
                                             h->invalidate();
                                         });
                    View v = *destination;
                    flags.push_back({&x, active, [v] { return v; }});
                }
            for (auto& ch : x.children)
                if (ch->role != Role::sheet && ch->role != Role::screen) collect(*ch);
        };
        // A screen kept as built declares no destinations and has no link pushed.
        if (!keep) collect(c);
        // Numbered per owner, presented or not, so that one showing up
        // does not renumber (and rebuild) another.
        std::map<const Record*, int> ordinals;
        for (auto& f : flags) {
            int n = ordinals[f.owner]++;
            if (f.isPresented.get())
                flagRequests.push_back({int(ctx->screens.size()) - 1, f.isPresented, f.build,
                                        "f" + std::to_string(f.owner->serial) + "." + std::to_string(n)});
        }
    };

    std::function<void(int)> flagsAbove = [&](int screen) {
        for (std::size_t k = 0; k < flagRequests.size(); ++k) {
            if (flagRequests[k].screen != screen) continue;
            auto req = flagRequests[k];
            flagRequests[k].screen = -2;
            NavigationContext::ScreenInfo info;
            info.kind = NavigationContext::ScreenInfo::Kind::flag;
            info.flag = req.flag;
            Binding<bool> flag = req.flag;
            buildScreen(req.slot, req.build(), info, DismissAction{[flag] { flag.set(false); }}, false);
            flagsAbove(int(ctx->screens.size()) - 1);
        }
    };

    const std::vector<std::any> values = data.path ? data.path->elements() : kept.ownPath;
    const std::size_t count = values.size();
    buildScreen("root", r.node().children[0], {}, {}, count > 0);
    flagsAbove(0);
    if (kept.pathIds.size() > count) kept.pathIds.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::any& value = values[i];
        bool same = i < kept.pathIds.size() && (data.path ? data.path->equal(value, kept.pathIds[i].first) : true);
        if (!same) {
            kept.pathIds.resize(i);
            kept.pathIds.emplace_back(value, kept.nextPathId++);
        } else {
            kept.pathIds[i].first = value;
        }
        View screen;
        for (auto& d : ctx->destinations)
            if (d.type == std::type_index(value.type())) {
                screen = d.build(value);
                break;
            }
        NavigationContext::ScreenInfo info;
        info.kind = NavigationContext::ScreenInfo::Kind::path;
        info.pathIndex = i;
        auto access = data.path;
        // A screen dismisses itself only while it is still on its stack: a
        // late dismiss (a save that ends after the screen was left) must not
        // pop whichever screen now stands at its depth.
        const std::uint64_t screenId = kept.pathIds[i].second;
        DismissAction dismiss{[access, i, screenId, stackAlive, h] {
            auto live = stackAlive.lock();
            if (!live || !*live) return;
            auto& state = (*live)->state<NavigationStackState>();
            if (state.pathIds.size() <= i || state.pathIds[i].second != screenId) return;
            if (access) {
                access->truncate(i);
            } else {
                if (state.ownPath.size() > i) state.ownPath.resize(i);
                h->invalidate();
            }
        }};
        buildScreen("p" + std::to_string(kept.pathIds[i].second), screen, info, dismiss, i + 1 < count);
        flagsAbove(int(ctx->screens.size()) - 1);
    }
}

} // namespace

// Whether `x` can stay as it was built: nothing in it changed or presents
// (its layers are set up by reconciling it), and it declares no
// destinations (their views, made by its body, may read what the body was
// given since). In a covered screen (`covered`), a change waits where the
// host defers those (then it is kept among the waiting).
bool keepsAsBuilt(ViewHost::Impl& im, Record& x, const Layer* layer, bool covered) {
    if (x.layer != layer) return false;
    if (x.needsBody) {
        if (!covered || !im.defersCovered()) return false;
        im.waitCovered(x);
    }
    if (auto fromRoot = kindOf(x.kind()).needsRenderFromRoot; fromRoot && fromRoot(x)) return false;
    for (const Mod* m : x.mods)
        if (m->kind == ModKind::destination || m->kind == ModKind::destinationFlag) return false;
    if (x.kind() == NodeKind::forEach && im.buildAllRows &&
        (lazyRows(x).lazyFirst > 0 || lazyRows(x).lazyLast < lazyRows(x).lazyCount))
        return false;
    return std::all_of(x.children.begin(), x.children.end(),
                       [&](const auto& c) { return keepsAsBuilt(im, *c, layer, covered); });
}

namespace {

// The screens are set up after the other children; the root is one of them.
void noContent(Rebuild&, Record&) {}

// A bar's title, as the platform's bars fit a long one: centred on the bar
// while it fits between the items on either side, else in the room between
// them; shrunk as far as kTitleLeastScale where it is too wide, then on two
// lines; and where even so a word of it would be broken or a line lost, on a
// row of its own under the items, across the bar.
constexpr double kTitleLeastScale = 0.7;
constexpr double kTitleRowInset = 16;
struct BarTitle {
    Rect room;
    Env env;  // the font it fits at and its lines
    bool ownRow = false;
};

// `row` is the bar's row of items; `leadingEnd` and `trailingStart` where
// its items leave room.
BarTitle fitBarTitle(const TextMeasurer& m, const std::string& title, const Env& env, Rect row, double leadingEnd,
                     double trailingStart) {
    BarTitle out{{}, env};
    Env& e = out.env;
    e.font = Font::headline;
    e.multilineAlignment = TextAlignment::center;
    e.lineLimit = 1;
    e.minimumScaleFactor = kTitleLeastScale;
    const double half = std::max(0.0, std::min(row.midX() - leadingEnd, trailingStart - row.midX()));
    const double between = std::max(0.0, trailingStart - leadingEnd);
    auto fits = [&](double width, double height) {
        FittedText fit = fitText(m, title, e, width);
        if (fit.measured.truncated || fit.measured.size.height > height + 0.5 || widestWord(m, title, fit.font) > width + 0.5)
            return std::optional<FittedText>();
        return std::optional(fit);
    };
    auto settle = [&](const FittedText& fit) {
        e.font = fit.font;
        e.minimumScaleFactor = 1;
    };
    if (auto one = fits(between, 22)) {
        settle(*one);
        out.room = one->measured.size.width <= 2 * half ? Rect{row.midX() - half, row.y + 11, 2 * half, 22}
                                                        : Rect{leadingEnd, row.y + 11, between, 22};
        return out;
    }
    // Two lines at the largest of a few sizes that holds them in the bar.
    e.lineLimit = 2;
    e.minimumScaleFactor = 1;
    const Font full = e.resolvedFont();
    for (double scale : {1.0, 0.85, kTitleLeastScale}) {
        e.font = full;
        e.font.size = full.size * scale;
        if (auto two = fits(between, row.height - 4)) {
            settle(*two);
            out.room = {leadingEnd, row.y + 2, between, row.height - 4};
            return out;
        }
    }
    e.font = full;
    const double across = std::max(0.0, row.width - 2 * kTitleRowInset);
    e.minimumScaleFactor = kTitleLeastScale;
    FittedText fit = fitText(m, title, e, across);
    settle(fit);
    out.ownRow = true;
    out.room = {row.x + kTitleRowInset, row.maxY(), across, std::ceil(fit.measured.size.height) + 8};
    return out;
}

// Where the items of a bar's row leave room for its title.
std::pair<double, double> titleBounds(const std::vector<Record*>& items, Rect row) {
    double leadingEnd = row.x + 60, trailingStart = row.maxX() - 60;
    for (const Record* item : items) {
        // Only the bar's own items: not the keyboard's or the bottom bar's.
        if (item->frame.width <= 0 || item->frame.maxY() <= row.y || item->frame.y >= row.maxY()) continue;
        if (item->frame.midX() < row.midX()) leadingEnd = std::max(leadingEnd, item->frame.maxX() + 8);
        else trailingStart = std::min(trailingStart, item->frame.x - 8);
    }
    return {leadingEnd, trailingStart};
}

bool titledByItems(const ScreenChrome& chrome) {
    return std::any_of(chrome.items.begin(), chrome.items.end(),
                       [](const Record* item) { return placementOf(*item) == ToolbarPlacement::principal; });
}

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
        // A title too long for the room its items leave goes on a row of
        // its own: the bar grows by it.
        Rect whole = bar;
        if (chrome.title && !titledByItems(chrome)) {
            const auto [from, to] = titleBounds(chrome.items, bar);
            const BarTitle title = fitBarTitle(engine.measurer(), chrome.title->resolve(), *r->env, bar, from, to);
            if (title.ownRow) whole.height += title.room.height;
        }
        r->decorations.push_back(whole);
        content.y += whole.height;
        content.height -= whole.height;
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
    // A bar in the scheme the app gives its own colours for takes them:
    // its title and items in its label colour, its buttons in its accent.
    const bool themed = !chrome.barBackgroundHidden && p.roles();
    if (!r.decorations.empty()) {
        Rect bar = r.decorations.front();
        bool dark = chrome.barScheme == ColorScheme::dark && !themed;
        if (!chrome.barBackgroundHidden) p.fill(bar, Material::bar, Rectangle());
        if (chrome.title && !titledByItems(chrome)) {
            const Rect row{bar.x, bar.y, bar.width, kBarHeight};
            const auto [from, to] = titleBounds(chrome.items, row);
            BarTitle title = fitBarTitle(p.measurer(), chrome.title->resolve(), env, row, from, to);
            if (dark) title.env.foreground = Color::white;
            p.text(title.room, chrome.title->resolve(), title.env);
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
    if (chrome.barScheme == ColorScheme::dark && !chrome.barBackgroundHidden && !themed) ink.primary = Color::white;
    if (chrome.barScheme == ColorScheme::dark && !themed) ink.accent = Color::white;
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
        if (scheme == ColorScheme::dark && !p.roles()) p.ink().primary = p.ink().accent = Color::white;
        for (const Record* item : chrome.items)
            if (placementOf(*item) == ToolbarPlacement::keyboard) p.record(*item);
        p.ink() = saved;
    }
}

} // namespace

bool canKeepHiddenScreen(ViewHost::Impl& im, Record& screen, const NavigationContext* nav, int index) {
    if (!screen.stamp || !screen.component || (screen.needsBody && !im.defersCovered()) || !screen.inheritedEnv)
        return false;
    if (screen.inheritedEnv->navigation != nav || screen.inheritedEnv->navigationScreen != index) return false;
    // Found keepable when it was last kept, and nothing in it changed since.
    if (screen.keptAsBuilt && !im.buildAllRows) return true;
    for (auto& c : screen.children)
        if (c->role == Role::content && !keepsAsBuilt(im, *c, screen.layer, true)) return false;
    if (screen.needsBody) im.waitCovered(screen);
    return true;
}

ToolbarPlacement placementOf(const Record& item) {
    if (!item.parent || item.modIndex < 0) return ToolbarPlacement::automatic;
    auto& d = item.parent->mods[item.modIndex]->as<ToolbarData>();
    return d.items.at(item.itemIndex).placement;
}

void findKeyboardBar(ViewHost::Impl& im) {
    im.keyboardBarStack = 0;
    im.keyboardBarItems.clear();
    Record* field = im.record(im.focusedField);
    for (Record* x = field ? field->parent : nullptr; x && x->layer == field->layer; x = x->parent) {
        if (x->kind() != NodeKind::navigationStack || !x->navigation || x->navigation->screens.empty()) continue;
        for (Record* item : chromeOf(x->navigation->screens.back()).items)
            if (placementOf(*item) == ToolbarPlacement::keyboard) im.keyboardBarItems.push_back(item->serial);
        if (im.keyboardBarItems.empty()) continue;
        im.keyboardBarStack = x->serial;
        return;
    }
}

ScreenChrome chromeOf(Record* screen) {
    ScreenChrome chrome;
    std::function<void(Record*)> walk = [&](Record* r) {
        for (auto it = r->mods.rbegin(); it != r->mods.rend(); ++it) {
            const Mod& m = **it;
            switch (m.kind) {
            case ModKind::navigationTitle:
                if (!chrome.title) chrome.title = m.as<TextValue>();
                break;
            case ModKind::titleDisplayMode:
                if (chrome.displayMode == TitleDisplayMode::automatic) chrome.displayMode = m.as<TitleDisplayMode>();
                break;
            case ModKind::backButtonHidden:
                chrome.backButtonHidden = chrome.backButtonHidden || m.as<bool>();
                break;
            case ModKind::swipeBackDisabled:
                chrome.swipeBackDisabled = chrome.swipeBackDisabled || m.as<bool>();
                break;
            case ModKind::toolbarVisibility:
                if (m.as<Visibility>() == Visibility::hidden) chrome.barHidden = true;
                break;
            case ModKind::toolbarBackground:
                if (m.as<Visibility>() == Visibility::hidden) chrome.barBackgroundHidden = true;
                break;
            case ModKind::toolbarColorScheme:
                if (!chrome.barColorScheme) chrome.barColorScheme = m.as<ColorScheme>();
                break;
            default:
                break;
            }
        }
        for (auto& c : r->children) {
            if (c->role == Role::toolbarItem) chrome.items.push_back(c.get());
            if (c->role == Role::sheet || c->role == Role::screen || c->kind() == NodeKind::navigationStack) continue;
            if (c->role == Role::alertTitle || c->role == Role::alertAction || c->role == Role::alertMessage) continue;
            if (c->role == Role::toolbarItem) continue;
            walk(c.get());
        }
    };
    walk(screen);
    if (chrome.barColorScheme) {
        chrome.barScheme = *chrome.barColorScheme;
    } else if (screen->env) {
        if (const std::any* scheme = screen->env->find(typeKey<ColorSchemeKey>())) chrome.barScheme = std::any_cast<ColorScheme>(*scheme);
    }
    return chrome;
}

// Its bar is drawn from values layout compares where it places the stack.
constinit const KindEntries navigationStackKind{.rebuild = noContent,
                                                .rebuildAfter = rebuildScreens,
                                                .needsRenderFromRoot = always,
                                                .measure = measureNavigationStack,
                                                .place = placeNavigation,
                                                .layoutVolatile = true,
                                                .draw = drawNavigationStack,
                                                .drawsLive = true,
                                                .drawsPlacesOfItsOwn = always};

} // namespace detail

} // namespace tundo::platform::ui
