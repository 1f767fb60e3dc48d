// The keyboard's focus: which control of the top layer has it, the order Tab
// takes them in, Space, Return and the arrows on the focused control, and the
// ring drawn around it; and the area a tap reaches a control in, which hit
// testing and the accessibility extents share.

#include "Platform/UI/HostInput.h"
#include "Platform/UI/State.h"

#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/detail/Focus.h"
#include "Platform/UI/detail/HostImpl.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tundo::platform::ui {

using namespace detail;

namespace {

// A layer's focus on its bar's back button: the stack's serial with this bit.
constexpr std::uint64_t kBackButtonFocus = std::uint64_t(1) << 63;

// The record whose place `r` takes alone (up through the views that show
// nothing else: a component's body, a group, a control's wrapper) for which
// `stop` holds, if any.
template <class Stop>
const Record* whollyUpTo(const Record& r, Stop stop) {
    for (const Record* x = &r; x; x = x->parent) {
        if (stop(*x)) return x;
        const Record* p = x->parent;
        if (!p || x->role != Role::content || p->layer != x->layer) return nullptr;
        int shown = 0;
        for (auto& c : p->children)
            if (c->role == Role::content) ++shown;
        if (shown != 1) return nullptr;
    }
    return nullptr;
}

// The list's or form's row `r` is all of.
const Record* rowWholly(const Record& r) {
    const Record* row = whollyUpTo(r, [](const Record& x) { return x.listRow.has_value(); });
    return row && row->laidOut ? row : nullptr;
}

bool actsOnTap(const Record& r) {
    for (const Mod* m : r.mods)
        if (m->kind == ModKind::onTap && m->as<TapData>().count == 1) return true;
    return false;
}

bool hasTrait(const Record& r, AccessibilityTraits trait) {
    for (const Mod* m : r.mods)
        if (m->kind == ModKind::accessibilityTraits && (unsigned(m->as<AccessibilityTraits>()) & unsigned(trait))) return true;
    return false;
}

bool markedAButton(const Record& r) { return hasTrait(r, AccessibilityTraits::isButton); }

// Controls, and the views that act on a tap as a control does: a list's
// row, or one marked a button. (Other tap actions, such as a scrim's or a
// card that swallows taps, are no stops.)
bool focusableKind(const Record& r) {
    if (isControlKind(r.kind())) return true;
    return actsOnTap(r) && (rowWholly(r) || markedAButton(r));
}

bool isPickerMenu(const Layer* layer) {
    return layer && layer->kind == LayerKind::menu && layer->presenter && layer->presenter->kind() == NodeKind::picker;
}
bool isPickerMenuOption(const Record& r) {
    return isPickerMenu(r.layer) && r.parent == r.layer->presenter && r.slot != "l" && pickerTag(r);
}

bool hitTestingOffAround(const Record& r) {
    for (const Record* x = &r; x && x->layer == r.layer; x = x->parent)
        if (const bool* allowed = x->modData<bool>(ModKind::allowsHitTesting); allowed && !*allowed) return true;
    return false;
}

bool scrollsAlong(const Record& s, Axis axis) { return scrollAxesOf(s) & unsigned(axis); }

// In view, or scrolled out of a scroll view, list or form that is itself in
// view or within reach the same way: a row across scrolled below the screen
// (they scroll to the control, innermost first, once it has the focus).
bool withinReach(const Record& r) {
    if (r.frame.intersects(r.visibleClip)) return true;
    for (const Record* s = r.parent; s && s->layer == r.layer; s = s->parent) {
        const bool vertical = scrollsAlong(*s, Axis::vertical), across = scrollsAlong(*s, Axis::horizontal);
        if (!vertical && !across) continue;
        const bool shown = s->frame.intersects(s->visibleClip);
        // Along the axis it does not scroll, the control must lie where the
        // scroll view shows things: in its part in view, or in its frame when
        // it is itself out of view.
        const Rect& clip = shown ? r.visibleClip : s->frame;
        const bool alongY = r.frame.maxX() > clip.x && r.frame.x < clip.maxX();
        const bool alongX = r.frame.maxY() > clip.y && r.frame.y < clip.maxY();
        if (!((vertical && alongY) || (across && alongX) || (vertical && across))) return false;
        return shown || withinReach(*s);
    }
    return false;
}

bool shownAndEnabled(const ViewHost::Impl& im, const Record& r) {
    return r.displayed && r.laidOut && !r.hiddenByModifier && im.isEnabled(&r);
}

// What a tap in the middle of its part in view would reach is it (or a
// control inside it), not a view laid over it: a scrim covers the screen
// under an open drawer. One scrolled away is judged where its scroll view
// would bring it, at the edge of what that shows.
bool uncovered(const ViewHost::Impl& im, const Record& r, const TapBounds* bounds) {
    const Rect area = hitArea(r);
    const Record* within = &r;
    Point probe;
    if (const Rect shown = area.intersection(r.visibleClip); !shown.isEmpty()) {
        probe = shown.center();
    } else {
        const Record* s = r.parent;
        while (s && s->layer == r.layer && (!scrollAxesOf(*s) || s->frame.intersection(s->visibleClip).isEmpty())) s = s->parent;
        if (!s || s->layer != r.layer) return true;
        const Rect view = s->frame.intersection(s->visibleClip);
        probe = {std::clamp(area.midX(), view.x + 1, std::max(view.x + 1, view.maxX() - 1)),
                 std::clamp(area.midY(), view.y + 1, std::max(view.y + 1, view.maxY() - 1))};
        within = s;
    }
    const Record* hit = tapTargetAt(const_cast<ViewHost::Impl&>(im), probe, bounds);
    if (!hit) return true;
    for (const Record* x = hit; x; x = x->parent)
        if (x == within) return true;
    return false;
}

// Whether `r` takes the keyboard's focus, all but the hit test that tells
// whether it is covered (the costly part).
enum class Focusable { no, yes, unlessCovered };
Focusable focusableUnlessCovered(const ViewHost::Impl& im, const Record& r) {
    if (!shownAndEnabled(im, r)) return Focusable::no;
    if (isPickerMenuOption(r)) return Focusable::yes;
    if (!focusableKind(r) || hitTestingOffAround(r) || !withinReach(r)) return Focusable::no;
    return Focusable::unlessCovered;
}

// A stop of Tab's order: a control, or rows a lazy ForEach left unbuilt
// (before or after those it built), where one may be.
struct Stop {
    Record* control = nullptr;
    const Record* unbuiltIn = nullptr;
    int band = 1;  // 0 the top bar, 1 the content, 2 the bottom bars
    double x = 0;
    // The stack whose bar's back button this stop is (no record of its own).
    Record* backOf = nullptr;
    // A control a tap may not reach (covered): not yet looked at.
    bool reachUnknown = false;
    bool focusable() const { return control || backOf; }
    std::uint64_t key() const { return control ? control->serial : backOf ? backOf->serial | kBackButtonFocus : 0; }
    const Record* record() const { return control ? control : backOf ? backOf : unbuiltIn; }
};

int bandOf(const Record& r) {
    for (const Record* x = &r; x; x = x->parent)
        if (x->role == Role::toolbarItem) {
            const ToolbarPlacement placement = placementOf(*x);
            return placement == ToolbarPlacement::bottomBar || placement == ToolbarPlacement::keyboard ? 2 : 0;
        }
    return 1;
}

// The stops of `layer` in reading order: the bar's items from the leading
// edge, the content as the tree has it, then the bottom bars. An open
// picker menu's stops are its options.
// With `judgeReach` false, the controls are not hit-tested: those a tap
// might not reach are stops marked `reachUnknown`, for a caller that wants
// only the first stop to look at them in order.
std::vector<Stop> focusStops(const ViewHost::Impl& im, const Layer* layer, bool judgeReach = true) {
    std::vector<Stop> stops;
    if (!layer) return stops;
    if (isPickerMenu(layer)) {
        for (auto& c : layer->presenter->children)
            if (c->layer == layer && c->displayed && c->laidOut && isPickerMenuOption(*c)) stops.push_back({c.get()});
        return stops;
    }
    const TapBounds bounds = layer == im.topLayer() ? tapBounds(im) : TapBounds{};
    const TapBounds* reach = layer == im.topLayer() ? &bounds : nullptr;
    std::function<void(Record&)> walk = [&](Record& r) {
        if (!r.displayed || r.hiddenByModifier) return;
        const bool windowed = r.kind() == NodeKind::forEach && lazyRows(r).lazyWindowed && r.layer == layer;
        if (windowed && lazyRows(r).lazyFirst > 0) stops.push_back({nullptr, &r});
        if (r.layer == layer)
            if (const Focusable f = focusableUnlessCovered(im, r);
                f == Focusable::yes || (f == Focusable::unlessCovered && (!judgeReach || uncovered(im, r, reach))))
                stops.push_back(
                    {&r, nullptr, bandOf(r), r.frame.x, nullptr, f == Focusable::unlessCovered && !judgeReach});
        if (r.layer == layer && r.kind() == NodeKind::navigationStack)
            if (auto back = backButtonArea(r); back && r.visibleClip.intersects(*back))
                stops.push_back({nullptr, nullptr, 0, back->x - 0.5, &r});
        // As they are drawn: what lies behind, the content, then what is laid over it.
        for (auto& c : r.children)
            if (c->role == Role::background || c->role == Role::rowBackground) walk(*c);
        for (auto& c : r.children)
            if (c->role != Role::background && c->role != Role::rowBackground && c->role != Role::overlay) walk(*c);
        for (auto& c : r.children)
            if (c->role == Role::overlay) walk(*c);
        if (windowed && lazyRows(r).lazyLast < lazyRows(r).lazyCount) stops.push_back({nullptr, &r});
    };
    if (im.root) walk(*im.root);
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        if (a.band != b.band) return a.band < b.band;
        return a.band == 0 && a.x < b.x;
    });
    return stops;
}

bool isInside(const Record* r, std::uint64_t container) {
    for (const Record* x = r; x; x = x->parent)
        if (x->serial == container) return true;
    return false;
}

// The stop after (before) the focused one, wrapping around or not; the
// first (last) one when none has the focus. Only those in `within` (a
// record's serial, 0: all) count, and unbuilt rows only with `runs`.
std::optional<std::size_t> nextStop(const std::vector<Stop>& stops, std::uint64_t focused, bool backwards, bool wrap, bool runs,
                                    std::uint64_t within) {
    const std::size_t n = stops.size();
    auto counts = [&](const Stop& s) {
        if (!s.focusable() && !runs) return false;
        return !within || isInside(s.record(), within);
    };
    auto at = std::find_if(stops.begin(), stops.end(), [&](const Stop& s) { return s.focusable() && s.key() == focused; });
    if (at == stops.end()) {
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t j = backwards ? n - 1 - k : k;
            if (counts(stops[j])) return j;
        }
        return std::nullopt;
    }
    const std::size_t i = std::size_t(at - stops.begin());
    for (std::size_t step = 1; step <= n; ++step) {
        if (!wrap && (backwards ? step > i : i + step >= n)) break;
        const std::size_t j = backwards ? (i + n - step % n) % n : (i + step) % n;
        if (counts(stops[j])) return j;
    }
    return std::nullopt;
}

// Scrolls the scroll views, lists and forms around `r` just far enough to
// show it whole (its frame, its row in a list) and its ring, innermost first.
void revealInScrollViews(ViewHost::Impl& im, const Record& r) {
    const Rect area = hitArea(r);
    const double x = std::min(area.x, r.frame.x), y = std::min(area.y, r.frame.y);
    // With room for the ring around it.
    constexpr double ring = 6;
    Rect want{x - ring, y - ring, std::max(area.maxX(), r.frame.maxX()) - x + 2 * ring, std::max(area.maxY(), r.frame.maxY()) - y + 2 * ring};
    for (Record* s = r.parent; s && s->layer == r.layer; s = s->parent) {
        const bool vertical = scrollsAlong(*s, Axis::vertical), across = scrollsAlong(*s, Axis::horizontal);
        if (!vertical && !across) continue;
        const Rect view = unobscuredFrame(*s);
        // Just far enough to show it; one longer than the view from its start.
        auto by = [](double from, double to, double viewFrom, double viewTo) {
            if (to - from > viewTo - viewFrom) return from < viewFrom || from >= viewTo ? from - viewFrom : 0.0;
            if (to > viewTo) return to - viewTo;
            if (from < viewFrom) return from - viewFrom;
            return 0.0;
        };
        Point moved;
        if (vertical) {
            const double before = s->scrollOffset.y;
            s->scrollOffset.y = std::max(0.0, before + by(want.y, want.maxY(), view.y, view.maxY()));
            moved.y = s->scrollOffset.y - before;
        }
        if (across) {
            const double before = s->scrollOffset.x;
            s->scrollOffset.x = std::max(0.0, before + by(want.x, want.maxX(), view.x, view.maxX()));
            moved.x = s->scrollOffset.x - before;
        }
        if (moved.x != 0 || moved.y != 0) im.host->invalidate();
        want = want.offsetBy(-moved.x, -moved.y);
    }
}

std::size_t indexOfLayer(const ViewHost::Impl& im, const Layer* layer) {
    for (std::size_t i = 0; i < im.layers.size(); ++i)
        if (im.layers[i].get() == layer) return i;
    return im.layers.size();
}

// The focus on `stack`'s back button, with its ring; a field of the
// layer stops being edited.
bool focusBackButton(ViewHost::Impl& im, Record& stack) {
    const std::size_t i = indexOfLayer(im, stack.layer);
    if (i >= im.layers.size()) return false;
    if (Record* field = im.record(im.focusedField); field && field->layer == stack.layer) im.endEditing();
    im.keyboardFocus.resize(i + 1);
    im.keyboardFocus[i] = stack.serial | kBackButtonFocus;
    im.focusRingShown = true;
    im.host->invalidate();
    return true;
}

// The focus's move to the stop after (before) the focused one: wrapping
// around the layer (Tab), or within `within` without (the arrows).
bool stepFocus(ViewHost& host, bool backwards, bool wrap, std::uint64_t within) {
    auto& im = HostAccess::impl(host);
    std::vector<Stop> stops = focusStops(im, im.topLayer());
    if (stops.empty()) return false;
    const Record* current = focusedControl(im);
    const Record* back = current ? nullptr : focusedBackButton(im);
    const std::uint64_t focused = current ? current->serial : back ? back->serial | kBackButtonFocus : 0;
    std::optional<std::size_t> next = nextStop(stops, focused, backwards, wrap, !im.rendering, within);
    if (next && !stops[*next].focusable()) {
        // The next control may be in rows a lazy stack, list or form has not
        // built: one render builds them all (as a scroll to an id does), the
        // control found in order there gets the focus, and its container
        // scrolls to it, so the next render builds its row where it is.
        const bool all = im.buildAllRows;
        im.buildAllRows = true;
        im.fullRenderPending = true;
        host.render();
        im.buildAllRows = all;
        stops = focusStops(im, im.topLayer());
        next = nextStop(stops, focused, backwards, wrap, false, within);
        if (!next || stops[*next].key() == focused) {
            host.invalidate();  // back to the rows near the view
            return false;
        }
        if (stops[*next].backOf) return focusBackButton(im, *stops[*next].backOf);
        moveKeyboardFocus(im, *stops[*next].control, true);
        if (stops[*next].control->kind() == NodeKind::textField) revealCaretInScrollViews(im);
        return true;
    }
    if (!next) return false;
    if (stops[*next].key() != focused && stops[*next].backOf) return focusBackButton(im, *stops[*next].backOf);
    if (!stops[*next].control) {
        // Already on the back button, but unseen.
        if (im.focusRingShown) return false;
        im.focusRingShown = true;
        host.invalidate();
        return true;
    }
    Record& target = *stops[*next].control;
    if (target.serial == focused) {
        // Already there, but unseen (a click put it there): now it shows.
        if (im.focusRingShown) return false;
        im.focusRingShown = true;
        host.invalidate();
        return true;
    }
    moveKeyboardFocus(im, target, true);
    return true;
}

// The innermost record around `r` in its layer that `is` holds for.
template <class Is>
const Record* around(const Record& r, Is is) {
    for (const Record* x = r.parent; x && x->layer == r.layer; x = x->parent)
        if (is(*x)) return x;
    return nullptr;
}

} // namespace

// ---- the focus model ------------------------------------------------------------------

const Record* detail::barItemWholly(const Record& r) {
    return whollyUpTo(r, [](const Record& x) { return x.role == Role::toolbarItem; });
}

Rect detail::hitArea(const Record& r) {
    if (isControlKind(r.kind()) || r.hasMod(ModKind::onTap)) {
        if (const Record* row = rowWholly(r)) return *row->listRow;
        if (const Record* item = barItemWholly(r); item && item->laidOut) {
            const Rect f = item->frame;
            const double w = std::max(f.width + 16, 44.0), h = std::max(f.height, 44.0);
            return {f.midX() - w / 2, f.midY() - h / 2, w, h};
        }
    }
    Rect area = r.contentFrame;
    for (std::size_t i = 0; i < r.mods.size(); ++i)
        if ((r.mods[i]->kind == ModKind::contentShape || r.mods[i]->kind == ModKind::onTap ||
             r.mods[i]->kind == ModKind::onLongPress || r.mods[i]->kind == ModKind::drag) &&
            i < r.levelRects.size())
            area = r.levelRects[i];
    return area;
}

bool detail::takesKeyboardFocus(const ViewHost::Impl& im, const Record& r, const TapBounds* bounds) {
    const Focusable f = focusableUnlessCovered(im, r);
    return f == Focusable::yes || (f == Focusable::unlessCovered && uncovered(im, r, bounds));
}

std::optional<Rect> detail::backButtonArea(const Record& stack) {
    if (stack.kind() != NodeKind::navigationStack || !stack.navigation || stack.navigation->screens.size() < 2 ||
        stack.decorations.empty() || !stack.displayed || stack.hiddenByModifier)
        return std::nullopt;
    const ScreenChrome chrome = chromeOf(stack.navigation->screens.back());
    if (chrome.backButtonHidden || chrome.barHidden) return std::nullopt;
    const Rect bar = stack.decorations.front();
    return Rect{bar.x, bar.y, 8 + 44, bar.height};
}

const Record* detail::focusedBackButton(const ViewHost::Impl& im) {
    const Layer* top = im.topLayer();
    const std::size_t i = im.layers.size() - 1;
    if (!top || i >= im.keyboardFocus.size() || !(im.keyboardFocus[i] & kBackButtonFocus)) return nullptr;
    if (Record* field = im.record(im.focusedField); field && field->layer == top) return nullptr;
    const Record* stack = im.record(im.keyboardFocus[i] & ~kBackButtonFocus);
    return stack && stack->layer == top && backButtonArea(*stack) ? stack : nullptr;
}

Record* detail::focusedControl(const ViewHost::Impl& im) {
    const Layer* top = im.topLayer();
    if (!top) return nullptr;
    if (Record* field = im.record(im.focusedField); field && field->layer == top) return field;
    const std::size_t i = im.layers.size() - 1;
    if (i >= im.keyboardFocus.size()) return nullptr;
    Record* r = im.record(im.keyboardFocus[i]);
    // A field without the keyboard has no focus: it lost it to a click
    // elsewhere. Nor has a control that went out of reach (a closed drawer's
    // row) or under a scrim since: Space must not press what is not there.
    if (!r || r->layer != top || r->kind() == NodeKind::textField || !takesKeyboardFocus(im, *r)) return nullptr;
    return r;
}

void detail::moveKeyboardFocus(ViewHost::Impl& im, Record& r, bool shown) {
    const std::size_t i = indexOfLayer(im, r.layer);
    if (i >= im.layers.size()) return;
    im.keyboardFocus.resize(i + 1);
    im.keyboardFocus[i] = r.serial;
    im.focusRingShown = shown;
    if (r.kind() == NodeKind::textField) {
        if (im.focusedField != r.serial) im.focus(&r);
    } else {
        // Off a field of this layer, its editing ends; one under an alert or
        // a menu keeps its keyboard for when that closes.
        if (Record* field = im.record(im.focusedField); field && field->layer == r.layer) im.endEditing();
        if (shown) revealInScrollViews(im, r);
    }
    im.host->invalidate();
}

void detail::notePointerFocus(ViewHost::Impl& im, Record* r) {
    if (im.focusRingShown) im.host->invalidate();
    im.focusRingShown = false;
    if (!r || !focusableKind(*r) || !r->layer) return;
    const std::size_t i = indexOfLayer(im, r->layer);
    if (i >= im.layers.size()) return;
    im.keyboardFocus.resize(i + 1);
    im.keyboardFocus[i] = r->serial;
}

namespace {

void appendRing(std::vector<DrawCommand>& out, const Rect& clipTo, const Rect& ring, double radius, const Record& tinted) {
    DrawCommand clip;
    clip.kind = DrawCommand::Kind::pushClip;
    clip.rect = clipTo;
    clip.shape = Rectangle();
    out.push_back(std::move(clip));
    DrawCommand stroke;
    stroke.kind = DrawCommand::Kind::stroke;
    stroke.rect = ring;
    stroke.shape = RoundedRectangle(radius);
    stroke.style = ShapeStyle(tinted.env && tinted.env->tint ? *tinted.env->tint : Color::accentColor);
    stroke.lineWidth = 3;
    out.push_back(std::move(stroke));
    DrawCommand unclip;
    unclip.kind = DrawCommand::Kind::popClip;
    out.push_back(std::move(unclip));
}

} // namespace

void detail::appendFocusRing(const ViewHost::Impl& im, std::vector<DrawCommand>& out) {
    if (!im.focusRingShown) return;
    const Record* r = focusedControl(im);
    if (!r) {
        // The bar's back button: a ring just inside its column.
        if (const Record* stack = focusedBackButton(im)) {
            const Rect b = *backButtonArea(*stack);
            appendRing(out, stack->visibleClip, {b.x + 4, b.y + 4, b.width - 8, b.height - 8}, 8, *stack);
        }
        return;
    }
    // A row's ring lies just inside its row; any other around its frame.
    Rect ring = r->contentFrame;
    double radius = 8;
    if (const Record* row = rowWholly(*r)) {
        const Rect& whole = *row->listRow;
        ring = {whole.x + 2, whole.y + 2, std::max(0.0, whole.width - 4), std::max(0.0, whole.height - 4)};
    } else {
        ring = {ring.x - 3, ring.y - 3, ring.width + 6, ring.height + 6};
        // A control wholly in view that fills what clips it (a card in a row
        // across with no room around it) has its ring inside on those sides,
        // so all of the ring shows.
        const Rect& clip = r->visibleClip;
        const Rect& f = r->contentFrame;
        if (f.x >= clip.x && f.y >= clip.y && f.maxX() <= clip.maxX() && f.maxY() <= clip.maxY()) {
            constexpr double half = 1.5;  // of the stroke's width
            const Rect room{clip.x + half, clip.y + half, clip.width - 2 * half, clip.height - 2 * half};
            if (const Rect inside = ring.intersection(room); !inside.isEmpty()) ring = inside;
        }
        radius = std::min(radius, ring.height / 2);
    }
    appendRing(out, r->visibleClip, ring, radius, *r);
}

// ---- where the focus goes as layers, screens and modal views come and go ---------------

const Record* detail::modalViewIn(const ViewHost::Impl& im, const Layer* layer) {
    const Record* found = nullptr;
    std::function<void(const Record&)> walk = [&](const Record& r) {
        if (!r.displayed || r.hiddenByModifier) return;
        if (r.layer == layer && hasTrait(r, AccessibilityTraits::isModal)) found = &r;
        if (r.kind() == NodeKind::forEach || r.listRow) return;  // rows hold no drawers nor stacks
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return found;
}

namespace {

// Each layer's scope: its identity, its innermost shown stack's depth and
// its modal view, in one walk.
std::vector<ViewHost::Impl::FocusScope> focusScopesOf(const ViewHost::Impl& im) {
    std::vector<ViewHost::Impl::FocusScope> scopes(im.layers.size());
    std::unordered_map<const Layer*, std::size_t> index;
    for (std::size_t i = 0; i < im.layers.size(); ++i) {
        const Layer& l = *im.layers[i];
        scopes[i].kind = l.kind;
        scopes[i].presenter = l.presenter ? l.presenter->serial : 0;
        scopes[i].modIndex = l.modIndex;
        index[&l] = i;
    }
    std::function<void(const Record&)> walk = [&](const Record& r) {
        if (!r.displayed || r.hiddenByModifier) return;
        if (auto at = index.find(r.layer); at != index.end()) {
            auto& scope = scopes[at->second];
            if (r.kind() == NodeKind::navigationStack && r.navigation) {
                scope.stack = r.serial;
                scope.depth = r.navigation->screens.size();
            }
            if (hasTrait(r, AccessibilityTraits::isModal)) scope.modal = r.serial;
        }
        // A list's rows hold no drawers nor stacks: the walk stays off them,
        // as it runs after every render.
        if (r.kind() == NodeKind::forEach || r.listRow) return;
        for (auto& c : r.children) walk(*c);
    };
    if (im.root) walk(*im.root);
    return scopes;
}

// The first stop of the top layer (inside `within`, a serial, when given)
// that is no field: a field takes the keyboard only when its screen asks.
std::optional<std::uint64_t> firstStop(const ViewHost::Impl& im, std::uint64_t within) {
    const Layer* top = im.topLayer();
    if (top && top->kind == LayerKind::alert)
        if (const Record* b = alertDefaultButton(im, *top)) return b->serial;
    // An open picker's menu starts on its choice.
    if (isPickerMenu(top))
        for (auto& c : top->presenter->children)
            if (c->layer == top && isPickerMenuOption(*c) && top->presenter->data<PickerData>().access.isSelected(*pickerTag(*c)))
                return c->serial;
    // Only the first stop is wanted: the hit tests that tell whether a tap
    // reaches a control are made in order until one does, not for all.
    const TapBounds bounds = tapBounds(im);
    for (const Stop& s : focusStops(im, top, false)) {
        if (!s.focusable() || (s.control && s.control->kind() == NodeKind::textField)) continue;
        if (within && !isInside(s.record(), within)) continue;
        if (s.reachUnknown && !uncovered(im, *s.control, &bounds)) continue;
        return s.key();
    }
    return std::nullopt;
}

// The record at `path` (child indices from the root), if there is one.
Record* atPath(const ViewHost::Impl& im, const std::vector<std::size_t>& path) {
    Record* r = im.root.get();
    for (std::size_t i : path) {
        if (!r || i >= r->children.size()) return nullptr;
        r = r->children[i].get();
    }
    return path.empty() ? nullptr : r;
}

} // namespace

void detail::placeFocus(ViewHost::Impl& im) {
    auto scopes = focusScopesOf(im);
    auto before = std::exchange(im.focusScopes, scopes);
    {
        // The screen on top, under any alert, dialog or menu.
        auto screenOf = [](const std::vector<ViewHost::Impl::FocusScope>& list) -> const ViewHost::Impl::FocusScope* {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (it->kind != LayerKind::alert && it->kind != LayerKind::confirmationDialog && it->kind != LayerKind::menu) return &*it;
            return nullptr;
        };
        const auto *was = screenOf(before), *now = screenOf(scopes);
        im.screenChanged = !was || !now || !was->sameLayer(*now) || was->stack != now->stack || was->depth != now->depth ||
                           was->modal != now->modal;
    }
    if (before.empty() || scopes.empty()) return;  // the first screen: the focus starts nowhere
    const std::size_t i = scopes.size() - 1;
    const auto& now = scopes[i];
    if (im.keyboardFocus.size() <= i) im.keyboardFocus.resize(i + 1);
    std::uint64_t& focus = im.keyboardFocus[i];
    // A field of the layer that has the keyboard keeps it.
    if (const Record* field = im.record(im.focusedField); field && field->layer == im.topLayer()) return;
    std::optional<std::uint64_t> place;
    bool wanted = false;  // the focus is to move into what came
    const bool opened = before.size() <= i || !before[i].sameLayer(now);
    // A screen that came on top is told by its title, as the phone's reader
    // reads a new screen's first element.
    bool newScreen = opened && now.kind != LayerKind::alert && now.kind != LayerKind::menu && now.kind != LayerKind::confirmationDialog;
    if (opened) {
        wanted = true;
        place = firstStop(im, 0);
    } else {
        const auto& was = before[i];
        newScreen = now.stack == was.stack && now.depth != was.depth;
        if (now.stack == was.stack && now.depth > was.depth && was.depth > 0) {
            im.focusUnderScreens[{now.stack, was.depth}] = focus;
            wanted = true;
            place = firstStop(im, 0);
        } else if (now.stack == was.stack && now.depth < was.depth) {
            auto at = im.focusUnderScreens.find({now.stack, now.depth});
            place = at != im.focusUnderScreens.end() ? at->second : 0;
            im.focusUnderScreens.erase(im.focusUnderScreens.lower_bound({now.stack, now.depth}),
                                       im.focusUnderScreens.lower_bound({now.stack + 1, 0}));
        } else if (now.modal && now.modal != was.modal) {
            if (!was.modal) im.focusUnderModal = focus;
            wanted = true;
            place = firstStop(im, now.modal);
        } else if (!now.modal && was.modal) {
            place = std::exchange(im.focusUnderModal, 0);
        } else if (focus && !(focus & kBackButtonFocus) && !im.record(focus)) {
            // The focused control went: the one where it was, when the tree
            // was rebuilt under another identity; else the first control
            // left where it was.
            if (Record* again = atPath(im, im.focusedPath); again && again->kind() == im.focusedKind && takesKeyboardFocus(im, *again))
                place = again->serial;
            for (std::size_t a = 0; !place && a < im.focusedAncestors.size(); ++a)
                if (im.record(im.focusedAncestors[a])) place = firstStop(im, im.focusedAncestors[a]);
        }
    }
    // An alert that opens is told by its title and message, as the phone's
    // reader reads one, the focus then on its default button.
    if (opened && im.focusRetries == 0 && (now.kind == LayerKind::alert || now.kind == LayerKind::confirmationDialog))
        if (const Layer* top = im.topLayer(); top && top->presenter) {
            std::string told;
            for (auto& c : top->presenter->children)
                if (c->layer == top && (c->role == Role::alertTitle || c->role == Role::alertMessage) && c->displayed)
                    if (std::string text = accessibilityLabelOf(*c); !text.empty()) told += (told.empty() ? "" : ", ") + text;
            if (!told.empty()) postAccessibilityAnnouncement(told);
        }
    // (Once, not again as the focus waits for a control to reach.)
    if (newScreen && now.stack && im.focusRetries == 0)
        if (const Record* stack = im.record(now.stack); stack && stack->navigation && !stack->navigation->screens.empty())
            if (const ScreenChrome chrome = chromeOf(stack->navigation->screens.back()); chrome.title && !chrome.barHidden)
                if (std::string title = chrome.title->resolve(); !title.empty()) postAccessibilityAnnouncement(title);
    // What is sliding in may have no control in reach yet: the next
    // renders try again, as if it had not come (a few at most).
    if (wanted && !place && im.focusRetries < 30) {
        ++im.focusRetries;
        im.focusScopes = std::move(before);
        return;
    }
    im.focusRetries = 0;
    // (The ring is drawn from it as the draw list is made: no render more.)
    if (place) focus = *place;
    im.focusedAncestors.clear();
    im.focusedPath.clear();
    if (const Record* r = im.record(focus)) {
        im.focusedKind = r->kind();
        for (const Record* x = r->parent; x && x->layer == r->layer; x = x->parent) im.focusedAncestors.push_back(x->serial);
        for (const Record* x = r; x->parent; x = x->parent) {
            const auto& siblings = x->parent->children;
            for (std::size_t i = 0; i < siblings.size(); ++i)
                if (siblings[i].get() == x) im.focusedPath.insert(im.focusedPath.begin(), i);
        }
    }
}

// ---- the keys ---------------------------------------------------------------------------

Record* HostInput::focusedControl() const { return detail::focusedControl(HostAccess::impl(host_)); }

bool HostInput::focusRingShown() const {
    auto& im = HostAccess::impl(host_);
    return im.focusRingShown && (detail::focusedControl(im) || detail::focusedBackButton(im));
}

bool HostInput::canFocus(const Record& control) const {
    auto& im = HostAccess::impl(host_);
    return control.layer == im.topLayer() && takesKeyboardFocus(im, control);
}

bool HostInput::setFocus(Record& control) {
    auto& im = HostAccess::impl(host_);
    if (!canFocus(control)) return false;
    moveKeyboardFocus(im, control, true);
    return true;
}

bool HostInput::focusNext(bool backwards) { return stepFocus(host_, backwards, true, 0); }

bool HostInput::press(Record& control) {
    auto& im = HostAccess::impl(host_);
    if (!shownAndEnabled(im, control) || control.layer != im.topLayer()) return false;
    im.userActed();
    if (isPickerMenuOption(control)) {
        // An open picker's option: chosen, and the menu closes.
        Layer* menu = control.layer;
        menu->presenter->data<PickerData>().access.select(*pickerTag(control));
        if (menu->dismiss) menu->dismiss();
        return true;
    }
    if (auto pressKey = kindOf(control.kind()).pressKey) return pressKey(im, control);
    activate(control, control.contentFrame.center());
    return true;
}

bool HostInput::activateFocused() {
    Record* r = focusedControl();
    if (!r && detail::focusedBackButton(HostAccess::impl(host_))) return goBack();
    // Return in a field submits it, and Space is typed.
    if (!r || r->kind() == NodeKind::textField) return false;
    return press(*r);
}

bool HostInput::arrowKey(ArrowKey key) {
    auto& im = HostAccess::impl(host_);
    Layer* top = im.topLayer();
    if (!top) return false;
    Record* r = focusedControl();
    if (r && r->kind() != NodeKind::textField)
        if (auto step = kindOf(r->kind()).arrowKey; step && step(im, *r, key)) return true;
    const bool vertical = key == ArrowKey::up || key == ArrowKey::down;
    const bool backwards = key == ArrowKey::up || key == ArrowKey::left;
    // A menu's, a dialog's or an alert's items are a list of their own.
    if (vertical && (top->kind == LayerKind::menu || top->kind == LayerKind::confirmationDialog || top->kind == LayerKind::alert))
        return stepFocus(host_, backwards, false, 0);
    if (!r) return false;
    // Up and down go through a menu's items and a list's or form's rows,
    // left and right through a tab bar's tabs and the rows of a row that
    // scrolls across.
    const Record* within =
        vertical ? around(*r, [](const Record& x) {
            return hasTrait(x, AccessibilityTraits::isMenu) || x.kind() == NodeKind::list || x.kind() == NodeKind::form;
        })
                 : around(*r, [](const Record& x) {
                       return hasTrait(x, AccessibilityTraits::isTabBar) || scrollAxesOf(x) == unsigned(Axis::horizontal);
                   });
    if (!within) return false;
    if (!im.focusRingShown) {
        im.focusRingShown = true;
        host_.invalidate();
        return true;
    }
    return stepFocus(host_, backwards, false, within->serial);
}

bool HostInput::pressKey(Key key) {
    switch (key) {
    case Key::tab: return focusNext(false);
    case Key::shiftTab: return focusNext(true);
    case Key::space: return !editingState() && activateFocused();
    case Key::returnKey:
    case Key::shiftReturn:
        // Over an alert the key answers it, not a field beneath; a focused
        // control acts first.
        if (activateFocused()) return true;
        return pressAlertDefault() || submitFocusedField(key == Key::shiftReturn);
    case Key::escape: return cancel();
    case Key::back: {
        // Only what the bar's back button would do: not under an alert,
        // menu or dialog, which keep the keys for themselves.
        const Layer* top = HostAccess::impl(host_).topLayer();
        return top && top->kind != LayerKind::alert && top->kind != LayerKind::menu && top->kind != LayerKind::confirmationDialog &&
               goBack();
    }
    case Key::refresh: return refresh();
    case Key::up: return arrowKey(ArrowKey::up);
    case Key::down: return arrowKey(ArrowKey::down);
    case Key::left: return arrowKey(ArrowKey::left);
    case Key::right: return arrowKey(ArrowKey::right);
    }
    return false;
}

} // namespace tundo::platform::ui
