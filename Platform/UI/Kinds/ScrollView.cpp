// Scroll views: content larger than the view, moved by an offset along
// their axes; and scroll view readers, whose proxy scrolls them to an id.

#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/Kinds/LazyRows.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>

namespace tundo::platform::ui {

using namespace detail;

View ScrollView(View content) { return ScrollView(Axis::vertical, std::move(content)); }
View ScrollView(Axis axes, View content, bool showsIndicators) {
    return makeNode(NodeKind::scrollView, ScrollData{axes, showsIndicators}, {std::move(content)});
}
View ScrollViewReader(std::function<View(ScrollViewProxy)> content) {
    return makeNode(NodeKind::scrollViewReader, ReaderData{std::move(content)});
}

namespace detail {

namespace {

// Device pixels per point where `r` is drawn: the environment's display
// scale, else the main display's.
double devicePixelsPerPoint(const Record& r) {
    double scale = mainDisplayScale();
    if (const std::any* set = r.env->find(typeKey<DisplayScaleKey>()))
        if (const double* value = std::any_cast<double>(set)) scale = *value;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

// The farthest offset along an axis: the content's overhang rounded up to
// whole device pixels. Every step onto the end (or back from it to the
// start) then moves whole pixels, which the window moves rather than
// paints, and the end is never short of the content's: its last row is
// wholly in view, with less than a pixel after it.
double scrollEnd(double overhang, double scale) {
    if (!(overhang > 0)) return 0;
    const double pixels = overhang * scale;
    // A product a rounding error over a whole pixel stays on it.
    return std::ceil(pixels - 1e-6 * std::max(1.0, pixels)) / scale;
}

void drawScrollView(Painter& p, const Record& r) {
    p.clip(r.contentFrame, Rectangle());
    p.children(r);
    p.unclip();
}

Axis scrollViewAxes(const Record& r) { return r.data<ScrollData>().axes; }
void scrollViewAccessible(const ViewHost::Impl&, const Record&, AccessibleNode& n) { n.role = AccessibleRole::scrollPane; }

// Its content is offered the room across its scrolling axes without bound.
ProposedSize scrollProposal(Record* r, ProposedSize p) {
    Axis axes = r->data<ScrollData>().axes;
    bool v = unsigned(axes) & unsigned(Axis::vertical);
    bool h = unsigned(axes) & unsigned(Axis::horizontal);
    std::optional<double> w = h ? std::nullopt : p.width;
    std::optional<double> hh = v ? std::nullopt : p.height;
    if (w && !std::isfinite(*w)) w.reset();
    if (hh && !std::isfinite(*hh)) hh.reset();
    return {w, hh};
}

Size measureScrollView(LayoutEngine& engine, Record& r, ProposedSize p) {
    Record* c = engine.firstContent(&r);
    Size content = c ? engine.measure(c, scrollProposal(&r, p)) : Size{};
    content.height += engine.topMargin(&r) + engine.bottomMargin(&r);
    // Across its only scrolling axis it is as big as its content; along one
    // it takes the room it is offered, all of it when that has no bound (a
    // stack asking how far it grows), so it fills what its siblings leave.
    // Asked for its ideal size (no proposal), it is its content's.
    Axis axes = r.data<ScrollData>().axes;
    auto along = [](std::optional<double> offered, double contentExtent) {
        if (offered && std::isinf(*offered)) return kUnbounded;
        return finiteOr(offered, contentExtent);
    };
    if (axes == Axis::horizontal) return {along(p.width, content.width), content.height};
    if (axes == Axis::vertical) return {finiteOr(p.width, content.width), along(p.height, content.height)};
    return {along(p.width, content.width), along(p.height, content.height)};
}

void placeScrollView(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    Record* c = engine.firstContent(&r);
    if (!c) return;
    const Axis axes = r.data<ScrollData>().axes;
    ProposedSize cp = scrollProposal(&r, {rect.width, rect.height});
    Size cs = engine.measure(c, cp);
    const double before = engine.topMargin(&r);
    r.scrollContentSize = {cs.width, before + cs.height + engine.bottomMargin(&r)};
    r.contentInsets = engine.scrollerInsets(&r);
    const std::optional<double> anchor = axes == Axis::vertical ? r.env->scrollAnchorY : std::nullopt;
    // Where it rests at its anchor: on whole device pixels, as its end is,
    // so a step back onto it moves whole pixels too.
    const double scale = devicePixelsPerPoint(r);
    const double restTolerance = 0.5 / scale;
    const auto anchoredAt = [&] {
        return std::round(scrollEnd(r.scrollContentSize.height - rect.height, scale) * *anchor * scale) / scale;
    };
    if (anchor) {
        // Resting at the anchor until a scroll moves it off; then at rest
        // again once it is scrolled back there.
        auto& rest = r.state<ScrollAnchorState>();
        if (rest.resting && std::abs(r.scrollOffset.y - rest.offset) < restTolerance) r.scrollOffset.y = anchoredAt();
    }
    const Point requested = r.scrollOffset;
    clampScrollOffset(r, rect.size());
    PlaceContext inner = ctx;
    inner.clip = ctx.clip.intersection(rect);
    double x = rect.x - r.scrollOffset.x;
    double y = rect.y - r.scrollOffset.y + before;
    if (!(unsigned(axes) & unsigned(Axis::horizontal)) && cs.width < rect.width) x += (rect.width - cs.width) / 2;
    if (!(unsigned(axes) & unsigned(Axis::vertical)) && cs.height < rect.height) y += (rect.height - cs.height) / 2;
    // Content shorter than the view sits at the anchor.
    if (anchor && r.scrollContentSize.height < rect.height) y += (rect.height - r.scrollContentSize.height) * *anchor;
    engine.scrollFrames().push_back({&r, Point{rect.x - r.scrollOffset.x, rect.y - r.scrollOffset.y}, rect, requested});
    engine.place(c, {x, y, cs.width, cs.height}, inner);
    engine.scrollFrames().pop_back();
    if (anchor) {
        auto& rest = r.state<ScrollAnchorState>();
        rest.resting = std::abs(r.scrollOffset.y - anchoredAt()) < restTolerance;
        rest.offset = r.scrollOffset.y;
    }
}

// Its content is built with a proxy that scrolls to an id at the next layout.
void rebuildReader(Rebuild& b, Record& r) {
    std::weak_ptr<Record*> alive = r.alive;
    ViewHost::Impl* host = &b.host;
    ScrollViewProxy proxy;
    // A scroll to an id changes no body: as a scroll does, it takes a render
    // that builds the rows of the lazy containers whose window it moves
    // (around the target), and the layout that places it.
    proxy.scrollToId = [alive, host](const std::string& id, std::optional<UnitPoint> anchor) {
        auto live = alive.lock();
        if (!live || !*live) return;
        (*live)->state<ScrollReaderState>().pending.push_back({id, anchor});
        host->scrolled();
    };
    b.content("c", r.data<ReaderData>().content(proxy));
}

// Brings each pending scroll target of a reader into view. A target among
// lazy rows built around it sits after estimates of the rows before it,
// which the rows' measured sizes correct: it stays pending, and is brought
// into view again, until it stays put and no rows in view are missing.
bool applyScrollTargets(ViewHost::Impl& host, Record& r) {
    auto* kept = r.stateIf<ScrollReaderState>();
    if (!kept || kept->pending.empty()) return false;
    bool changed = false;
    bool settling = false;
    for (const ScrollTarget& pending : kept->pending) {
        const std::string& id = pending.id;
        const auto& anchor = pending.anchor;
        Record* target = nullptr;
        std::function<void(Record&)> find = [&](Record& x) {
            if (target) return;
            auto at = x.slot.find('@');
            if (x.slot == "#" + id || (at != std::string::npos && x.slot.substr(at + 1) == id)) {
                target = &x;
                return;
            }
            for (auto& c : x.children) find(*c);
        };
        find(r);
        if (!target) continue;
        const Record* rows = target->parent;
        settling = settling || (rows && rows->kind() == NodeKind::forEach && lazyRows(*rows).lazyWindowed &&
                                (lazyRows(*rows).lazyFirst > 0 || lazyRows(*rows).lazyLast < lazyRows(*rows).lazyCount));
        for (Record* s = target->parent; s && s != r.parent; s = s->parent) {
            if (!scrollAxesOf(*s)) continue;
            const Point before = s->scrollOffset;
            Rect view = unobscuredFrame(*s);
            double top = target->frame.y + s->scrollOffset.y - view.y;
            double left = target->frame.x + s->scrollOffset.x - view.x;
            UnitPoint a = anchor.value_or(UnitPoint::top);
            s->scrollOffset.y = top - a.y * (view.height - target->frame.height);
            s->scrollOffset.x = left - a.x * (view.width - target->frame.width);
            if (!anchor) {
                // Without an anchor, scroll only as far as needed.
                double cur = top;
                s->scrollOffset.y = std::max(0.0, cur + target->frame.height - view.height);
                s->scrollOffset.y = std::min(s->scrollOffset.y, cur);
                s->scrollOffset.x = std::max(0.0, left + target->frame.width - view.width);
            }
            changed = changed || !settling || std::abs(s->scrollOffset.y - before.y) > 0.25 ||
                      std::abs(s->scrollOffset.x - before.x) > 0.25;
            break;
        }
    }
    if (!settling || (!changed && !host.lazyRowsMissing)) {
        kept->pending.clear();
    } else {
        host.scrollTargetsPending = true;
    }
    return changed;
}

} // namespace

void forgetScrollTargets(Record& r) {
    if (auto* kept = r.stateIf<ScrollReaderState>()) kept->pending.clear();
    for (auto& c : r.children) forgetScrollTargets(*c);
}

bool scrollDismissesKeyboard(const Record& scroller, double pulledDown) {
    switch (scroller.env->scrollDismissesKeyboard) {
    case ScrollDismissesKeyboardMode::immediately: return true;
    case ScrollDismissesKeyboardMode::interactively: return pulledDown > 0;
    default: return false;
    }
}

void clampScrollOffset(Record& r, Size viewport) {
    const double scale = devicePixelsPerPoint(r);
    const double maxX = scrollEnd(r.scrollContentSize.width - viewport.width, scale);
    const double maxY = scrollEnd(r.scrollContentSize.height - viewport.height, scale);
    r.scrollOffset.x = std::clamp(r.scrollOffset.x, 0.0, maxX);
    r.scrollOffset.y = std::clamp(r.scrollOffset.y, 0.0, maxY);
}

constinit const KindEntries scrollViewKind{.measure = measureScrollView,
                                           .place = placeScrollView,
                                           .layoutVolatile = true,
                                           .draw = drawScrollView,
                                           .scrollAxes = scrollViewAxes,
                                           .accessible = scrollViewAccessible};
constinit const KindEntries scrollViewReaderKind{.rebuild = rebuildReader, .laidOut = applyScrollTargets};

} // namespace detail

} // namespace tundo::platform::ui
