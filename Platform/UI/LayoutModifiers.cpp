// The layout of modifiers: each is a level around its node, innermost
// first, that sizes, moves, clips or fades what is inside it; the node
// itself is its kind's to measure and place (KindEntries).

#include "Platform/UI/detail/LayoutEngine.h"

#include <algorithm>

namespace tundo::platform::ui::detail {

namespace {

// Turns the proposal a flexible frame receives into the one its content gets, each dimension
// separately. A missing dimension becomes the ideal, which may itself be missing; a given one is
// held between the bounds that exist. With a minimum of 100 and a maximum of 300, a proposal of
// 400 passes on 300 and one of 50 passes on 100.
ProposedSize flexProposal(const FrameOptions& o, ProposedSize p) {
    auto dim = [](std::optional<double> pv, std::optional<double> mn, std::optional<double> ideal, std::optional<double> mx) {
        if (!pv) return ideal;
        double v = *pv;
        if (mn) v = std::max(v, *mn);
        if (mx) v = std::min(v, *mx);
        return std::optional<double>(v);
    };
    return {dim(p.width, o.minWidth, o.idealWidth, o.maxWidth), dim(p.height, o.minHeight, o.idealHeight, o.maxHeight)};
}

// The size a flexible frame reports in one dimension. A missing bound is replaced by the child's
// own size, so a frame with only a maximum of 300 around a child of 80 takes a proposal of 200
// whole, while one with only a minimum of 100 around a child of 150 stops at 150 when offered 400.
double flexResult(std::optional<double> mn, std::optional<double> ideal, std::optional<double> mx,
                  std::optional<double> proposed, double child) {
    // An ideal alone does not make the frame flexible: it shapes the proposal, and the frame then
    // hugs its child.
    if (!mn && !mx) return child;
    double lo = mn.value_or(child);
    double hi = mx.value_or(child);
    // std::clamp needs lo <= hi. With only a minimum of 100 and a child of 60, hi starts at 60 and
    // has to be raised to 100.
    if (hi < lo) hi = lo;
    // An unbounded proposal (a stack asking how far a child grows) is
    // clamped like any other: a frame with no bound grows without one.
    double base = proposed ? *proposed : ideal.value_or(child);
    return std::clamp(base, lo, hi);
}

// ---- insets at the safe area's edges ----------------------------------------------
//
// Consecutive inset modifiers stack outwards in: each lies inside those
// around it at its edge. The innermost one lays the content out: a
// vertical scroller filling the view keeps the whole rectangle and is told
// the room the insets take (its content starts and ends that much further
// in), anything else gets what the insets leave.

bool isInsetLevel(const Record* r, int level) {
    // Levels count from 1 for the innermost modifier, with 0 the node itself, so level n is mods[n
    // - 1]. The range check lets callers probe one level further in or out without testing for the
    // ends.
    return level > 0 && std::size_t(level) <= r->mods.size() &&
           r->mods[std::size_t(level - 1)]->kind == ModKind::safeAreaInset;
}

// The kinds that stop a scroller inside them from filling the rectangle around them; insetScroller
// gives up when it meets one.
bool changesPlace(ModKind k) {
    return k == ModKind::padding || k == ModKind::frame || k == ModKind::flexFrame || k == ModKind::fixedSize ||
           k == ModKind::aspectRatio || k == ModKind::offset || k == ModKind::safeAreaInset;
}

} // namespace

// A kind without a measure entry takes the size of its first content, and zero if it has none.
Size LayoutEngine::measureBase(Record* r, ProposedSize p) {
    if (auto measure = kindOf(r->kind()).measure) return measure(*this, *r, p);
    Record* c = firstContent(r);
    return c ? measure(c, p) : Size{};
}

void LayoutEngine::placeBase(Record* r, Rect rect, const PlaceContext& ctx) {
    if (auto place = kindOf(r->kind()).place) place(*this, *r, rect, ctx);
    else if (Record* c = firstContent(r)) placeContentIn(c, rect, ctx);
}

// True for the kinds that hand the proposal inwards unchanged. It has to agree with the cases of
// measureMod; offset passes, since it moves its content without sizing it.
bool LayoutEngine::passesProposal(ModKind kind) {
    switch (kind) {
    case ModKind::padding:
    case ModKind::frame:
    case ModKind::flexFrame:
    case ModKind::fixedSize:
    case ModKind::aspectRatio:
    case ModKind::safeAreaInset: return false;
    default: return true;
    }
}

// Measures from the modifier at `level` inwards; `level` must be at least 1. Each case adapts the
// proposal, measures the level inside it, and turns that size into its own.
Size LayoutEngine::measureMod(Record* r, int level, ProposedSize p) {
    const Mod& m = *r->mods[level - 1];
    switch (m.kind) {
    case ModKind::padding: {
        auto e = m.as<EdgeInsets>();
        Size inner = measureLevel(r, level - 1, {shrink(p.width, e.leading + e.trailing), shrink(p.height, e.top + e.bottom)});
        return {inner.width + e.leading + e.trailing, inner.height + e.top + e.bottom};
    }
    case ModKind::frame: {
        auto& o = m.as<FrameData>().options;
        Size inner = measureLevel(r, level - 1, {o.width ? o.width : p.width, o.height ? o.height : p.height});
        // A fixed dimension is reported even when the content came out larger: a frame 100 wide
        // around content 140 wide is 100, and the content overflows.
        return {o.width.value_or(inner.width), o.height.value_or(inner.height)};
    }
    case ModKind::flexFrame: {
        auto& o = m.as<FrameData>().options;
        ProposedSize childP = flexProposal(o, p);
        Size inner = measureLevel(r, level - 1, childP);
        // The result is clamped from the original proposal, not from childP, where a missing
        // dimension has already been replaced by the ideal.
        return {flexResult(o.minWidth, o.idealWidth, o.maxWidth, p.width, inner.width),
                flexResult(o.minHeight, o.idealHeight, o.maxHeight, p.height, inner.height)};
    }
    case ModKind::fixedSize: {
        auto f = m.as<FixedSizeData>();
        // Dropping a dimension from the proposal lets the content choose its own length there,
        // whatever was offered.
        return measureLevel(r, level - 1, {f.horizontal ? std::nullopt : p.width, f.vertical ? std::nullopt : p.height});
    }
    case ModKind::aspectRatio: {
        ProposedSize fitted = aspectProposal(r, level, p);
        return measureLevel(r, level - 1, fitted);
    }
    case ModKind::safeAreaInset: return measureInsets(r, level, p);
    default:
        return measureLevel(r, level - 1, p);
    }
}

// Fits the proposal to the ratio of width to height. With a ratio of 2 and a proposal of 300 by
// 100, fit gives 200 by 100 and fill gives 300 by 150. A single finite dimension determines the
// other; with none, the proposal goes through as it came.
ProposedSize LayoutEngine::aspectProposal(Record* r, int level, ProposedSize p) {
    auto& a = r->mods[level - 1]->as<AspectData>();
    double ratio = 1;
    if (a.ratio) ratio = *a.ratio;
    else {
        // Without a given ratio the content's own is used, measured with both dimensions open. A
        // zero height would divide by zero, so it counts as square.
        Size ideal = measureLevel(r, level - 1, {});
        ratio = ideal.height > 0 ? ideal.width / ideal.height : 1;
    }
    if (ratio <= 0) ratio = 1;
    bool hasW = p.width && std::isfinite(*p.width);
    bool hasH = p.height && std::isfinite(*p.height);
    if (hasW && hasH) {
        double w = *p.width, h = *p.height;
        if (a.mode == ContentMode::fit) {
            if (w / h > ratio) w = h * ratio;
            else h = w / ratio;
        } else {
            if (w / h > ratio) h = w / ratio;
            else w = h * ratio;
        }
        return {w, h};
    }
    if (hasW) return {*p.width, *p.width / ratio};
    if (hasH) return {*p.height * ratio, *p.height};
    return p;
}

// Walks from the outermost level in to the node, narrowing the rectangle and the context on the
// way. The context is taken by value, so a change reaches only what lies inside. Inner levels are
// computed from the rectangle the animator returns, not the one passed in.
void LayoutEngine::placeLevel(Record* r, int level, Rect rect, PlaceContext ctx) {
    // Each level's rectangle moves on its own: a fixed frame inside does
    // not follow an outer one.
    rect = im_.animator.frame(r->serial, level, rect, ctx.animation);
    // The outermost level comes first and sizes the list to one entry per modifier plus the node,
    // so the indexed write below is in range at every level further in.
    if (level == int(r->mods.size())) r->levelRects.assign(r->mods.size() + 1, rect);
    r->levelRects[level] = rect;
    if (level == 0) {
        r->contentFrame = rect;
        r->visibleClip = ctx.clip;
        r->opacity = ctx.opacity;
        placeBase(r, rect, ctx);
        return;
    }
    const Mod& m = *r->mods[level - 1];
    switch (m.kind) {
    case ModKind::padding: {
        auto e = m.as<EdgeInsets>();
        placeLevel(r, level - 1,
                   {rect.x + e.leading, rect.y + e.top, std::max(0.0, rect.width - e.leading - e.trailing),
                    std::max(0.0, rect.height - e.top - e.bottom)},
                   ctx);
        return;
    }
    case ModKind::frame: {
        auto& o = m.as<FrameData>().options;
        // Measured again against the rectangle actually given, which may differ from the one
        // proposed while measuring.
        Size inner = measureLevel(r, level - 1, {o.width ? o.width : std::optional(rect.width), o.height ? o.height : std::optional(rect.height)});
        placeLevel(r, level - 1, aligned(rect, inner, o.alignment), ctx);
        return;
    }
    case ModKind::flexFrame: {
        auto& o = m.as<FrameData>().options;
        Size inner = measureLevel(r, level - 1, flexProposal(o, {rect.width, rect.height}));
        placeLevel(r, level - 1, aligned(rect, inner, o.alignment), ctx);
        return;
    }
    case ModKind::fixedSize: {
        auto f = m.as<FixedSizeData>();
        Size inner = measureLevel(r, level - 1, {f.horizontal ? std::nullopt : std::optional(rect.width),
                                                 f.vertical ? std::nullopt : std::optional(rect.height)});
        placeLevel(r, level - 1, aligned(rect, inner, Alignment::center), ctx);
        return;
    }
    case ModKind::aspectRatio: {
        ProposedSize fitted = aspectProposal(r, level, {rect.width, rect.height});
        Size inner = measureLevel(r, level - 1, fitted);
        placeLevel(r, level - 1, aligned(rect, inner, Alignment::center), ctx);
        return;
    }
    case ModKind::offset: {
        // Only the levels inside move; this level's own rectangle, already recorded, stays where
        // it was, and so do backgrounds and overlays further out.
        Point o = r->shownOffsets[std::size_t(level - 1)];
        placeLevel(r, level - 1, rect.offsetBy(o.x, o.y), ctx);
        return;
    }
    case ModKind::safeAreaInset:
        placeInsets(r, level, rect, ctx);
        return;
    case ModKind::shadow:
        // Drawing reads the shadow as shown; it is animated from here.
        im_.animator.shadow(r->serial, level - 1, m.as<Shadow>(), ctx.animation);
        placeLevel(r, level - 1, rect, ctx);
        return;
    case ModKind::background:
    case ModKind::overlay:
    case ModKind::listRowBackground: {
        // A row background shares this path but has nothing placed here.
        if (m.kind != ModKind::listRowBackground) {
            auto& d = m.as<BackgroundData>();
            if (Record* c = r->child(m.kind == ModKind::background ? Role::background : Role::overlay, level - 1)) {
                // The decoration is measured against the finished rectangle and never changes it.
                // It is placed with this level's context, so clips and opacity applied further out
                // affect it and those further in do not.
                Size s = measure(c, {rect.width, rect.height});
                place(c, aligned(rect, s, d.alignment), ctx);
            }
        }
        placeLevel(r, level - 1, rect, ctx);
        return;
    }
    case ModKind::clipShape: {
        PlaceContext inner = ctx;
        // Nested clips can only narrow the visible area.
        inner.clip = ctx.clip.intersection(rect);
        placeLevel(r, level - 1, rect, inner);
        return;
    }
    case ModKind::opacity: {
        PlaceContext inner = ctx;
        // Opacities multiply on the way in: 0.5 inside 0.5 shows at 0.25.
        inner.opacity *= im_.animator.opacity(r->serial, level - 1, m.as<double>(), ctx.animation);
        placeLevel(r, level - 1, rect, inner);
        return;
    }
    case ModKind::hidden: {
        PlaceContext inner = ctx;
        // A false value cannot reveal what something further out has hidden. Placing goes on
        // either way, so hidden content keeps its rectangle.
        if (m.as<bool>()) inner.hidden = true;
        r->hiddenByModifier = inner.hidden;
        placeLevel(r, level - 1, rect, inner);
        return;
    }
    default:
        placeLevel(r, level - 1, rect, ctx);
        return;
    }
}

// Where the inset at `level` sits inside the ones around it, and the room
// all of them up to it take, measured across `width`.
EdgeInsets LayoutEngine::insetRoom(Record* r, int level, std::optional<double> width, Size* own) {
    // The sum runs from the outermost inset of the consecutive run in to `level`; insets further
    // in are left out. Two top insets of heights 40 and 30 with a spacing of 8 give the inner
    // level a top room of 86.
    int top = level;
    while (isInsetLevel(r, top + 1)) ++top;
    EdgeInsets room;
    for (int l = top; l >= level; --l) {
        auto& d = r->mods[std::size_t(l - 1)]->as<SafeAreaInsetData>();
        Record* c = r->child(Role::overlay, l - 1);
        Size s = c ? measure(c, {width, std::nullopt}) : Size{};
        if (l == level && own) *own = s;
        // An empty inset takes no spacing either.
        if (s.height <= 0) continue;
        double taken = s.height + d.options.spacing.value_or(kDefaultSpacing);
        (d.edge == VerticalEdge::top ? room.top : room.bottom) += taken;
    }
    return room;
}
// The insets' room without the one at `level`: where that one starts.
EdgeInsets LayoutEngine::roomAround(Record* r, int level, std::optional<double> width) {
    return isInsetLevel(r, level + 1) ? insetRoom(r, level + 1, width) : EdgeInsets{};
}

// The vertical scroller that fills `r` below `level`: `r` itself, or
// what a component or scroll reader shows, with nothing between that
// would move or size it.
Record* LayoutEngine::insetScroller(Record* r, int level) const {
    for (int depth = 0; r && depth < 32; ++depth) {
        for (int i = 0; i < level; ++i)
            if (changesPlace(r->mods[std::size_t(i)]->kind)) return nullptr;
        // The first scroller met ends the search, even if it does not scroll vertically.
        if (scrollAxesOf(*r)) return scrollsVertically(*r) ? r : nullptr;
        NodeKind k = r->kind();
        if (k != NodeKind::component && k != NodeKind::scrollViewReader) return nullptr;
        r = firstContent(r);
        level = r ? int(r->mods.size()) : 0;
    }
    return nullptr;
}

Size LayoutEngine::measureInsets(Record* r, int level, ProposedSize p) {
    // Only the innermost inset of a run does the work, since insetRoom already looks outwards over
    // the whole run; adding room at each level would count it twice.
    if (isInsetLevel(r, level - 1)) return measureLevel(r, level - 1, p);
    EdgeInsets room = insetRoom(r, level, p.width);
    if (Record* scroller = insetScroller(r, level - 1)) {
        // Set before measuring further in, so that the scroller has the room for this pass when
        // its turn comes.
        scroller->safeAreaInsets = room;
        scroller->safeAreaPass = pass_;
        return measureLevel(r, level - 1, p);
    }
    const double taken = room.top + room.bottom;
    Size inner = measureLevel(r, level - 1, {p.width, shrink(p.height, taken)});
    double width = inner.width;
    // The result is as wide as the widest of the content and the insets in the run.
    for (int l = level; isInsetLevel(r, l); ++l)
        if (Record* c = r->child(Role::overlay, l - 1)) width = std::max(width, measure(c, {p.width, std::nullopt}).width);
    return {width, inner.height + taken};
}

// Each level of a run places its own inset, then hands on the whole rectangle; the innermost one
// also places the content.
void LayoutEngine::placeInsets(Record* r, int level, Rect rect, PlaceContext ctx) {
    auto& d = r->mods[std::size_t(level - 1)]->as<SafeAreaInsetData>();
    EdgeInsets around = roomAround(r, level, rect.width);
    if (Record* c = r->child(Role::overlay, level - 1)) {
        Size s = measure(c, {rect.width, std::nullopt});
        double x = rect.x;
        if (d.options.alignment == HorizontalAlignment::center) x += (rect.width - s.width) / 2;
        else if (d.options.alignment == HorizontalAlignment::trailing) x += rect.width - s.width;
        // The insets further out push this one in from its edge. With the bottom at 600, 48 taken
        // around it and a height of 30, it starts at 522.
        double y = d.edge == VerticalEdge::top ? rect.y + around.top : rect.maxY() - around.bottom - s.height;
        place(c, {x, y, s.width, s.height}, ctx);
    }
    if (isInsetLevel(r, level - 1)) {
        placeLevel(r, level - 1, rect, ctx);
        return;
    }
    // Worked out anew for the placed width, since the insets' heights may depend on it; a
    // scroller's room from measuring is overwritten.
    EdgeInsets room = insetRoom(r, level, rect.width);
    if (Record* scroller = insetScroller(r, level - 1)) {
        scroller->safeAreaInsets = room;
        scroller->safeAreaPass = pass_;
        placeLevel(r, level - 1, rect, ctx);
        return;
    }
    placeLevel(r, level - 1,
               {rect.x, rect.y + room.top, rect.width, std::max(0.0, rect.height - room.top - room.bottom)}, ctx);
}

} // namespace tundo::platform::ui::detail
