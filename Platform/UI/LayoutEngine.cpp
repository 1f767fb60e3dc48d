// The layout pass: a parent proposes a size, the child answers with the size
// it takes, the parent places it. Modifiers are layers around their node,
// innermost first.

#include "Platform/UI/detail/HostImpl.h"
#include "Platform/UI/Kinds/CustomLayout.h"
#include "Platform/UI/Kinds/DatePicker.h"
#include "Platform/UI/Kinds/Grid.h"
#include "Platform/UI/Kinds/Images.h"
#include "Platform/UI/Kinds/Picker.h"
#include "Platform/UI/Kinds/Progress.h"
#include "Platform/UI/Kinds/ScrollView.h"
#include "Platform/UI/Kinds/Shapes.h"
#include "Platform/UI/Kinds/Stacks.h"
#include "Platform/UI/Kinds/TextField.h"

#include "Platform/Text/Formatting.h"
#include "Platform/UI/SharedTextScale.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace tundo::platform::ui {

using namespace detail;

EdgeInsets detail::fieldPadding(const Env& env) {
    if (env.textFieldStyle == TextFieldStyle::roundedBorder) return {7, 6, 7, 6};
    return {};
}

namespace {

constexpr double kDefaultSpacing = 8;
// A size offered infinite space answers at least this when it grows with it.
constexpr double kUnbounded = 1e6;
constexpr double kBarHeight = 44;
constexpr double kRowMinHeight = 44;
// A grouped list: the room before each section, and after the last.
constexpr double kSectionGap = 20;
constexpr double kDatePickerPadding = 12;

double finiteOr(std::optional<double> v, double fallback) { return v && std::isfinite(*v) ? *v : fallback; }

std::optional<double> shrink(std::optional<double> v, double by) {
    if (!v) return v;
    if (!std::isfinite(*v)) return v;
    return std::max(0.0, *v - by);
}

double alignOffset(HorizontalAlignment a, double space, double size) {
    switch (a) {
    case HorizontalAlignment::leading: return 0;
    case HorizontalAlignment::center: return (space - size) / 2;
    case HorizontalAlignment::trailing: return space - size;
    }
    return 0;
}
double alignOffset(VerticalAlignment a, double space, double size) {
    switch (a) {
    case VerticalAlignment::top:
    case VerticalAlignment::firstTextBaseline: return 0;
    case VerticalAlignment::center: return (space - size) / 2;
    case VerticalAlignment::bottom:
    case VerticalAlignment::lastTextBaseline: return space - size;
    }
    return 0;
}
Rect aligned(const Rect& in, Size size, Alignment a) {
    return {in.x + alignOffset(a.horizontal, in.width, size.width), in.y + alignOffset(a.vertical, in.height, size.height),
            size.width, size.height};
}

// Controls padding by style and size.
EdgeInsets buttonPadding(const Env& env) {
    if (env.buttonStyle != ButtonStyle::bordered && env.buttonStyle != ButtonStyle::borderedProminent) return {};
    switch (env.controlSize) {
    case ControlSize::mini: return {3, 8, 3, 8};
    case ControlSize::small: return {5, 10, 5, 10};
    case ControlSize::regular: return {7, 12, 7, 12};
    case ControlSize::large: return {14, 20, 14, 20};
    case ControlSize::extraLarge: return {16, 22, 16, 22};
    }
    return {};
}

// The stack that lays a record out, skipping transparent wrappers.
NodeKind layoutParentKind(const Record* r) {
    for (const Record* p = r->parent; p; p = p->parent) {
        NodeKind k = p->kind();
        if (k == NodeKind::forEach || k == NodeKind::group || k == NodeKind::component) continue;
        return k;
    }
    return NodeKind::empty;
}
bool horizontalParent(const Record* r) {
    NodeKind k = layoutParentKind(r);
    return k == NodeKind::hstack || k == NodeKind::lazyHStack;
}

struct PlaceContext {
    Rect clip;
    double opacity = 1;
    bool hidden = false;
    // The animation that changes laid out here take (none: at once).
    const Animation* animation = nullptr;
};

// Epochs are unique in the process, so a record made where a removed one
// was never meets its answers.
std::atomic<std::uint64_t> gLayoutEpochs{0};

class Engine {
public:
    // `keep`: what records answered in earlier passes still holds for those
    // whose layoutEpoch did not move; `reuse`: so do their placements.
    Engine(ViewHost::Impl& impl, const TextMeasurer& measurer, bool keep, bool reuse)
        : im_(impl), tm_(measurer), cache_(impl, keep), reuse_(reuse), pass_(++impl.layoutPass) {}

    Size measure(Record* r, ProposedSize p) { return measureLevel(r, int(r->mods.size()), p); }

    void place(Record* r, Rect rect, PlaceContext ctx) {
        // What is shown may still be on its way to what was laid out.
        Animator& animator = im_.animator;
        ctx.animation = im_.animationOf(*r, ctx.animation);
        if (reuse_ && !ctx.animation &&
            (keptPlacement(r, rect, ctx) || (im_.shiftsMovedRecords && shiftedPlacement(r, rect, ctx))))
            return;
        // A control or a navigation stack is placed again at every layout
        // (its layout reads its binding, or the viewport): its drawing is
        // marked when the placement gave it other places or placed other
        // records than the last did, the rest being compared by its values.
        std::optional<PlacedDrawing> before;
        if (reuse_ && !ctx.animation && r->drawsLive && im_.comparesDrawnValues && r->placedPass + 1 == pass_)
            before = placedDrawing(*r);
        else
            im_.drawChanged(*r);
        // Placed twice in one pass (a backdrop reaching under a bar): the
        // placements around it no longer say where it is.
        if (r->placedPass == pass_)
            for (Record* x = r->parent; x; x = x->parent) x->placedEpoch = 0;
        r->placedPass = pass_;
        r->placedEpoch = r->layoutEpoch;
        r->placedSeq = ++im_.placeSeq;
        r->placedRect = rect;
        r->placedClip = ctx.clip;
        r->placedOpacity = ctx.opacity;
        r->placedHidden = ctx.hidden;
        const Transition* transition = r->modData<Transition>(ModKind::transition);
        bool parentIsNew = r->parent && animator.isNew(r->parent->serial);
        if (!parentIsNew && !(transition && *transition == Transition::identity))
            ctx.opacity *= animator.appear(r->serial, ctx.animation);
        r->laidOut = true;
        r->levelRects.assign(r->mods.size() + 1, rect);
        r->decorations.clear();
        r->hiddenByModifier = ctx.hidden;
        r->shownOffsets.assign(r->mods.size(), Point{});
        double dx = 0, dy = 0;
        for (std::size_t i = 0; i < r->mods.size(); ++i)
            if (r->mods[i]->kind == ModKind::offset) {
                Point o = animator.offset(r->serial, int(i), std::any_cast<Point>(r->mods[i]->data), ctx.animation);
                r->shownOffsets[i] = o;
                dx += o.x;
                dy += o.y;
            }
        placeLevel(r, int(r->mods.size()), rect, ctx);
        r->frame = r->levelRects.back().offsetBy(dx, dy);
        r->placedSeqEnd = im_.placeSeq;
        if (before && !before->sameAs(placedDrawing(*r), pass_)) im_.drawChanged(*r);
        // Where a group starts: its keyed entries differ from its parent's
        // (a font or a colour alone keeps them), and they share the scale.
        if (r->parent && r->env->entries != r->parent->env->entries && sharesTextScale(*r) && !sharesTextScale(*r->parent))
            if (!sharingTextScale_) shareTextScale(r, rect, ctx);
    }

    // `t` inside `group` measures again: the records from it up to the group
    // take new epochs (what holds the group keeps its answers in this pass).
    static void measureAgain(Record& t, Record& group) {
        for (Record* x = &t; x; x = x->parent) {
            x->layoutEpoch = ++gLayoutEpochs;
            if (x == &group) break;
        }
    }
    // The group placed again in its own rectangle: the placements around
    // it still say where it is.
    void placeAgain(Record* group, Rect rect, const PlaceContext& ctx) {
        std::vector<std::pair<Record*, std::uint64_t>> epochs;
        for (Record* x = group->parent; x; x = x->parent) epochs.emplace_back(x, x->placedEpoch);
        sharingTextScale_ = true;
        place(group, rect, ctx);
        sharingTextScale_ = false;
        for (auto& [x, epoch] : epochs) x->placedEpoch = epoch;
    }

    static bool sharesTextScale(const Record& r) {
        const std::any* shared = r.env->find(typeKey<SharedTextScaleKey>());
        return shared && std::any_cast<bool>(*shared);
    }

    // The texts that shrink to fit inside `group` take the smallest scale
    // any of them needed (within each one's own factor), and are measured at
    // it, so like figures take like room. The scale is found from each one's
    // own fit, then the group is placed again with them measured at it; what
    // holds the group measures it at their own fits, so the room it is given
    // never depends on the scale it leads to.
    void shareTextScale(Record* group, Rect rect, const PlaceContext& ctx) {
        std::vector<Record*> texts;
        std::function<void(Record&)> collect = [&](Record& x) {
            if (x.placedPass != pass_ || !x.laidOut || x.hiddenByModifier || x.layer != group->layer) return;
            if (x.kind() == NodeKind::text && x.env->minimumScaleFactor < 1 && !x.resolvedText.empty()) texts.push_back(&x);
            for (auto& c : x.children) collect(*c);
        };
        collect(*group);
        // The scale of the texts as placed: each one's fit in its width, or
        // the size shared, if smaller.
        const auto leastFit = [&] {
            double least = 1;
            for (Record* t : texts) {
                double size = fitText(tm_, t->resolvedText, *t->env, t->contentFrame.width).font.size;
                if (auto shared = im_.sharedTextSizes.find(t->serial); shared != im_.sharedTextSizes.end())
                    size = std::min(size, shared->second);
                least = std::min(least, size / t->env->resolvedFont().size);
            }
            return least;
        };
        for (Record* t : texts) im_.sharedTextSizes.erase(t->serial);
        double least = leastFit();
        // Smaller texts leave other room to each: placed again, one may find
        // less than the shared size needs, and the scale goes down with it
        // (by quarter points, a few rounds at most).
        for (int round = 0; least < 1 && round < 8; ++round) {
            for (Record* t : texts) {
                const double full = t->env->resolvedFont().size;
                im_.sharedTextSizes[t->serial] = std::max(full * least, full * t->env->minimumScaleFactor);
                measureAgain(*t, *group);
            }
            placeAgain(group, rect, ctx);
            const double placed = leastFit();
            if (placed >= least - 1e-9) break;
            least = placed;
        }
        // Measured from outside again, they answer at their own fits.
        if (least < 1)
            for (Record* t : texts) measureAgain(*t, *group);
    }

    void layoutLayer(Layer& layer, Size viewport);
    Rect aboveKeyboard(const Layer& layer) const;

private:
    // What drawing reads of a record's placement: its places, and which of
    // the records it draws directly (its children, and theirs through
    // groups, ForEaches and components, which draw nothing of their own
    // unless laid out) were placed in which pass.
    struct PlacedDrawing {
        Rect frame, contentFrame, visibleClip;
        std::vector<Rect> levels, decorations;
        bool hidden = false;
        double opacity = 1;
        std::vector<std::uint64_t> passes;
        // `now` placed in pass `pass`, this (before it) in the one before.
        bool sameAs(const PlacedDrawing& now, std::uint64_t pass) const {
            if (frame != now.frame || contentFrame != now.contentFrame || visibleClip != now.visibleClip ||
                levels != now.levels || decorations != now.decorations || hidden != now.hidden || opacity != now.opacity ||
                passes.size() != now.passes.size())
                return false;
            for (std::size_t i = 0; i < passes.size(); ++i)
                if ((passes[i] + 1 == pass) != (now.passes[i] == pass)) return false;
            return true;
        }
    };
    static void drawnChildPasses(const Record& r, std::vector<std::uint64_t>& out) {
        for (auto& c : r.children) {
            out.push_back(c->placedPass);
            NodeKind k = c->kind();
            if ((c->role == Role::content || c->role == Role::screen) &&
                (k == NodeKind::group || k == NodeKind::forEach || k == NodeKind::section || k == NodeKind::component))
                drawnChildPasses(*c, out);
        }
    }
    static PlacedDrawing placedDrawing(const Record& r) {
        PlacedDrawing p{r.frame, r.contentFrame, r.visibleClip, r.levelRects, r.decorations, r.hiddenByModifier, r.opacity, {}};
        drawnChildPasses(r, p.passes);
        return p;
    }

    // A record that did not change since it was placed in the last pass,
    // given the same rectangle and context, is where it was: it and what
    // its placement placed are laid out again as they stand.
    bool keptPlacement(Record* r, const Rect& rect, const PlaceContext& ctx) {
        if (r->placedPass + 1 != pass_ || r->placedEpoch == 0 || r->placedEpoch != r->layoutEpoch) return false;
        if (r->placedRect != rect || r->placedClip != ctx.clip || r->placedOpacity != ctx.opacity || r->placedHidden != ctx.hidden)
            return false;
        std::uint64_t from = r->placedSeq, to = r->placedSeqEnd;
        ++im_.keptPlacements;
        r->laidOut = true;
        r->placedPass = pass_;
        r->placedSeq = ++im_.placeSeq;
        for (auto& c : r->children) restorePlaced(*c, from, to);
        r->placedSeqEnd = im_.placeSeq;
        return true;
    }
    // The same, given a rectangle of the same size elsewhere (or another
    // clip): everything its placement placed moves by the difference. Its
    // clip shapes move with it, so each record's visible part is the new
    // clip narrowed by them, as placing it would narrow it (only clip shapes
    // narrow in a subtree that can keep its layout: scroll views and lists
    // lay out anew each time); one whose clips were not those is placed.
    bool shiftedPlacement(Record* r, const Rect& rect, const PlaceContext& ctx) {
        if (r->placedPass + 1 != pass_ || r->placedEpoch == 0 || r->placedEpoch != r->layoutEpoch) return false;
        if (r->placedRect.size() != rect.size() || r->placedOpacity != ctx.opacity || r->placedHidden != ctx.hidden) return false;
        std::uint64_t from = r->placedSeq, to = r->placedSeqEnd;
        if (!clipsFollow(*r, r->placedClip, from, to, true)) return false;
        Point by{rect.x - r->placedRect.x, rect.y - r->placedRect.y};
        ++im_.shiftedPlacements;
        // Its piece of the draw list moves with it; the records around it
        // are drawn again. A piece moved twice before it is drawn, or
        // inside one that moved, is drawn anew instead: a copy is moved
        // by one addition, as the frames were.
        bool nested = r->pieceShift != Point{};
        for (Record* a = r->parent; a && !nested; a = a->parent) nested = a->pieceShift != Point{};
        if (nested) {
            r->pieceId = 0;
            r->pieceShift = {};
        } else {
            r->pieceShift = by;
        }
        if (r->parent) im_.drawChanged(*r->parent);
        shiftPlaced(*r, by, ctx.clip, from, to, true);
        return true;
    }
    bool placedWithin(const Record& x, std::uint64_t from, std::uint64_t to, bool top) const {
        return top || (x.placedPass + 1 == pass_ && x.placedSeq >= from && x.placedSeq <= to);
    }
    // The clips inside `x`'s levels, given `clip` (levels[0]: the node's
    // own, what its content is given); empty when no clip shape narrows it.
    static void levelClips(const Record& x, const Rect& clip, std::vector<Rect>& levels) {
        levels.clear();
        if (!x.hasMod(ModKind::clipShape)) return;
        levels.assign(x.mods.size() + 1, clip);
        for (std::size_t level = x.mods.size(); level > 0; --level)
            levels[level - 1] = x.mods[level - 1]->kind == ModKind::clipShape ? levels[level].intersection(x.levelRects[level])
                                                                               : levels[level];
    }
    // The clip a child of `x` is given: a background's or overlay's that of
    // its modifier's level, the content's that of the node.
    static const Rect& clipOfChild(const Record& c, const Rect& clip, const std::vector<Rect>& levels) {
        if (levels.empty()) return clip;
        if ((c.role == Role::background || c.role == Role::overlay) && c.modIndex >= 0 && std::size_t(c.modIndex) + 1 < levels.size())
            return levels[std::size_t(c.modIndex) + 1];
        return levels[0];
    }
    // Whether what `x`'s placement placed was given the clips that its clip
    // shapes make of `clip` (a record it did not place passes it on).
    bool clipsFollow(const Record& x, const Rect& clip, std::uint64_t from, std::uint64_t to, bool top) const {
        if (!placedWithin(x, from, to, top)) {
            for (auto& c : x.children)
                if (!clipsFollow(*c, clip, from, to, false)) return false;
            return true;
        }
        if (x.placedClip != clip || x.levelRects.size() != x.mods.size() + 1) return false;
        std::vector<Rect> levels;
        levelClips(x, clip, levels);
        if (!levels.empty() && !im_.shiftsClippedRecords) return false;
        if (x.visibleClip != (levels.empty() ? clip : levels[0])) return false;
        for (auto& c : x.children)
            if (!clipsFollow(*c, clipOfChild(*c, clip, levels), from, to, false)) return false;
        return true;
    }
    void shiftPlaced(Record& x, Point by, const Rect& clip, std::uint64_t from, std::uint64_t to, bool top) {
        bool placed = placedWithin(x, from, to, top);
        std::vector<Rect> levels;
        if (placed) {
            x.laidOut = true;
            x.placedPass = pass_;
            x.placedSeq = ++im_.placeSeq;
            x.placedRect = x.placedRect.offsetBy(by.x, by.y);
            x.frame = x.frame.offsetBy(by.x, by.y);
            x.contentFrame = x.contentFrame.offsetBy(by.x, by.y);
            for (Rect& l : x.levelRects) l = l.offsetBy(by.x, by.y);
            for (Rect& d : x.decorations) d = d.offsetBy(by.x, by.y);
            x.placedClip = clip;
            levelClips(x, clip, levels);
            x.visibleClip = levels.empty() ? clip : levels[0];
            // The animator keeps where each level is, to start from there.
            for (std::size_t level = 0; level < x.levelRects.size(); ++level)
                im_.animator.frame(x.serial, int(level), x.levelRects[level], nullptr);
            if (!top && x.pieceShift != Point{}) {
                x.pieceId = 0;
                x.pieceShift = {};
            }
            if (drawsPlacesOfItsOwn(x)) im_.drawChanged(x);
        }
        for (auto& c : x.children) shiftPlaced(*c, by, clipOfChild(*c, clip, levels), from, to, false);
        if (placed) x.placedSeqEnd = im_.placeSeq;
    }
    void restorePlaced(Record& x, std::uint64_t from, std::uint64_t to) {
        bool placed = x.placedPass + 1 == pass_ && x.placedSeq >= from && x.placedSeq <= to;
        if (placed) {
            x.laidOut = true;
            x.placedPass = pass_;
            x.placedSeq = ++im_.placeSeq;
        }
        for (auto& c : x.children) restorePlaced(*c, from, to);
        if (placed) x.placedSeqEnd = im_.placeSeq;
    }

    struct Key {
        const Record* record;
        std::uint64_t epoch;
        int level;
        std::optional<double> width;
        std::optional<double> height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        static std::uint64_t mix(std::uint64_t x) {
            x += 0x9E3779B97F4A7C15ull;
            x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
            x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
            return x ^ (x >> 31);
        }
        static std::uint64_t bits(const std::optional<double>& v) {
            if (!v) return 0x7FF8DEADull;
            std::uint64_t b;
            std::memcpy(&b, &*v, sizeof b);
            return b;
        }
        std::size_t operator()(const Key& k) const noexcept {
            std::uint64_t h = mix(reinterpret_cast<std::uintptr_t>(k.record) ^ (std::uint64_t(k.level) << 48));
            h = mix(h ^ k.epoch);
            h = mix(h ^ bits(k.width));
            h = mix(h ^ bits(k.height));
            return std::size_t(h);
        }
    };

    Size measureLevel(Record* r, int level, ProposedSize p) {
        Key key{r, r->layoutEpoch, level, p.width, p.height};
        if (const Size* hit = cache_.find(key)) return *hit;
        Size s = level == 0 ? measureBase(r, p) : measureMod(r, level, p);
        cache_.insert(key, s);
        return s;
    }

    Size measureMod(Record* r, int level, ProposedSize p) {
        const Mod& m = *r->mods[level - 1];
        switch (m.kind) {
        case ModKind::padding: {
            auto e = std::any_cast<EdgeInsets>(m.data);
            Size inner = measureLevel(r, level - 1, {shrink(p.width, e.leading + e.trailing), shrink(p.height, e.top + e.bottom)});
            return {inner.width + e.leading + e.trailing, inner.height + e.top + e.bottom};
        }
        case ModKind::frame: {
            auto& o = std::any_cast<const FrameData&>(m.data).options;
            Size inner = measureLevel(r, level - 1, {o.width ? o.width : p.width, o.height ? o.height : p.height});
            return {o.width.value_or(inner.width), o.height.value_or(inner.height)};
        }
        case ModKind::flexFrame: {
            auto& o = std::any_cast<const FrameData&>(m.data).options;
            ProposedSize childP = flexProposal(o, p);
            Size inner = measureLevel(r, level - 1, childP);
            return {flexResult(o.minWidth, o.idealWidth, o.maxWidth, p.width, inner.width),
                    flexResult(o.minHeight, o.idealHeight, o.maxHeight, p.height, inner.height)};
        }
        case ModKind::fixedSize: {
            auto f = std::any_cast<FixedSizeData>(m.data);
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

    static ProposedSize flexProposal(const FrameOptions& o, ProposedSize p) {
        auto dim = [](std::optional<double> pv, std::optional<double> mn, std::optional<double> ideal, std::optional<double> mx) {
            if (!pv) return ideal;
            double v = *pv;
            if (mn) v = std::max(v, *mn);
            if (mx) v = std::min(v, *mx);
            return std::optional<double>(v);
        };
        return {dim(p.width, o.minWidth, o.idealWidth, o.maxWidth), dim(p.height, o.minHeight, o.idealHeight, o.maxHeight)};
    }

    static double flexResult(std::optional<double> mn, std::optional<double> ideal, std::optional<double> mx,
                             std::optional<double> proposed, double child) {
        if (!mn && !mx) return child;
        double lo = mn.value_or(child);
        double hi = mx.value_or(child);
        if (hi < lo) hi = lo;
        // An unbounded proposal (a stack asking how far a child grows) is
        // clamped like any other: a frame with no bound grows without one.
        double base = proposed ? *proposed : ideal.value_or(child);
        return std::clamp(base, lo, hi);
    }

    ProposedSize aspectProposal(Record* r, int level, ProposedSize p) {
        auto& a = std::any_cast<const AspectData&>(r->mods[level - 1]->data);
        double ratio = 1;
        if (a.ratio) ratio = *a.ratio;
        else {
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

    // ---- nodes -------------------------------------------------------------------

    Size measureBase(Record* r, ProposedSize p) {
        const Env& env = *r->env;
        switch (r->kind()) {
        case NodeKind::empty: return {};
        case NodeKind::text: {
            // Placed inside its group, at the size the group shares (shareTextScale).
            auto shared = sharingTextScale_ ? im_.sharedTextSizes.find(r->serial) : im_.sharedTextSizes.end();
            return measureTextIn(r->resolvedText, env, p, shared == im_.sharedTextSizes.end() ? 0.0 : shared->second);
        }
        case NodeKind::image: return measureImage(r, p);
        case NodeKind::shape:
        case NodeKind::color:
        case NodeKind::geometryReader:
            return {p.width.value_or(10), p.height.value_or(10)};
        case NodeKind::spacer: {
            double minLength = r->data<SpacerData>().minLength.value_or(0);
            NodeKind parent = layoutParentKind(r);
            if (parent == NodeKind::hstack || parent == NodeKind::lazyHStack)
                return {std::max(minLength, p.width.value_or(minLength)), 0};
            if (parent == NodeKind::vstack || parent == NodeKind::lazyVStack)
                return {0, std::max(minLength, p.height.value_or(minLength))};
            return {p.width.value_or(minLength), p.height.value_or(minLength)};
        }
        case NodeKind::divider:
            if (horizontalParent(r)) return {1, p.height.value_or(0)};
            return {p.width.value_or(0), 1};
        case NodeKind::vstack:
        case NodeKind::lazyVStack:
        case NodeKind::section:
        case NodeKind::group:
        case NodeKind::forEach:
            return stack(r, p, true, nullptr);
        case NodeKind::hstack:
        case NodeKind::lazyHStack:
            return stack(r, p, false, nullptr);
        case NodeKind::zstack: {
            std::vector<Record*> kids;
            layoutChildren(*r, kids);
            Size s;
            for (Record* c : kids) {
                Size cs = measure(c, p);
                s.width = std::max(s.width, cs.width);
                s.height = std::max(s.height, cs.height);
            }
            return s;
        }
        case NodeKind::lazyVGrid: return grid(r, p, nullptr);
        case NodeKind::customLayout: return customSize(r, p);
        case NodeKind::scrollView: {
            Size content = scrollContentSize(r, p);
            // Across its only scrolling axis it is as big as its content.
            Axis axes = r->data<ScrollData>().axes;
            if (axes == Axis::horizontal) return {finiteOr(p.width, content.width), content.height};
            return {finiteOr(p.width, content.width), finiteOr(p.height, content.height)};
        }
        case NodeKind::list:
        case NodeKind::form: {
            double h = listContentHeight(r, finiteOr(p.width, 320));
            return {finiteOr(p.width, 320), finiteOr(p.height, h)};
        }
        case NodeKind::navigationStack:
            return {finiteOr(p.width, im_.host->viewport().width), finiteOr(p.height, im_.host->viewport().height)};
        case NodeKind::component:
        case NodeKind::scrollViewReader:
        case NodeKind::asyncImage:
        case NodeKind::menu:
        case NodeKind::photosPicker: {
            Record* c = firstContent(r);
            return c ? measure(c, p) : Size{};
        }
        // A link takes a button style as a button does.
        case NodeKind::navigationLink:
        case NodeKind::link:
        case NodeKind::shareLink:
        case NodeKind::button: {
            if (showsDisclosure(*r)) {
                Record* c = firstContent(r);
                Size inner = c ? measure(c, {shrink(p.width, kDisclosureWidth), p.height}) : Size{};
                double natural = inner.width + kDisclosureWidth;
                return {isListRow(*r) ? std::max(finiteOr(p.width, 0), natural) : natural, inner.height};
            }
            if (env.buttonStyle != ButtonStyle::bordered && env.buttonStyle != ButtonStyle::borderedProminent) {
                Record* c = firstContent(r);
                return c ? measure(c, p) : Size{};
            }
            EdgeInsets e = buttonPadding(env);
            Record* c = firstContent(r);
            Size inner = c ? measure(c, {shrink(p.width, e.leading + e.trailing), shrink(p.height, e.top + e.bottom)}) : Size{};
            return {inner.width + e.leading + e.trailing, inner.height + e.top + e.bottom};
        }
        case NodeKind::textField: return measureField(r, p);
        case NodeKind::toggle: {
            Size label = env.labelsHidden ? Size{} : labelSize(r, shrink(p.width, 59));
            if (env.toggleStyle == ToggleStyle::button) return label;
            double w = env.labelsHidden ? 51 : finiteOr(p.width, label.width + 8 + 51);
            return {w, std::max(label.height, 31.0)};
        }
        case NodeKind::picker: return measurePicker(r, p);
        case NodeKind::datePicker: {
            double control = datePickerControlWidth(*r, tm_);
            Size label = env.labelsHidden ? Size{} : labelSize(r, shrink(p.width, control + 8));
            double w = env.labelsHidden ? control : finiteOr(p.width, label.width + 8 + control);
            return {w, std::max(label.height, 34.0)};
        }
        case NodeKind::stepper: {
            Size label = env.labelsHidden ? Size{} : labelSize(r, shrink(p.width, 102));
            double w = env.labelsHidden ? 94 : finiteOr(p.width, label.width + 8 + 94);
            return {w, std::max(label.height, 32.0)};
        }
        case NodeKind::slider: return {finiteOr(p.width, 100), 28};
        case NodeKind::progress: {
            auto& d = r->data<ProgressData>();
            Size label = labelSize(r, p.width);
            if (d.value) return {finiteOr(p.width, 100), 4 + (label.height > 0 ? label.height + 4 : 0)};
            return {std::max(20.0, label.width), 20 + (label.height > 0 ? label.height + 8 : 0)};
        }
        }
        return {};
    }

    Record* firstContent(Record* r) const {
        for (auto& c : r->children)
            if (c->role == Role::content) return c.get();
        return nullptr;
    }
    Size labelSize(Record* r, std::optional<double> width) {
        Record* c = firstContent(r);
        return c ? measure(c, {width, std::nullopt}) : Size{};
    }

    // `atMost`: a font size it is measured at when smaller than its fit (0: none).
    TextMeasurer::Result measureText(const std::string& text, const Env& env, std::optional<double> width, double atMost = 0) {
        std::optional<double> w;
        if (width && std::isfinite(*width)) w = *width;
        FittedText fit = fitText(tm_, text, env, w);
        if (atMost <= 0 || atMost >= fit.font.size) return fit.measured;
        fit.font.size = atMost;
        return tm_.measure(text, fit.font, w, env.lineLimit);
    }

    // A text offered less height than its lines need keeps the lines that fit,
    // at least one, and the renderer cuts it there: it never spills out of a
    // fixed frame over its neighbours.
    Size measureTextIn(const std::string& text, const Env& env, ProposedSize p, double atMost = 0) {
        TextMeasurer::Result full = measureText(text, env, p.width, atMost);
        if (!p.height || !std::isfinite(*p.height) || full.size.height <= *p.height + 1e-6 || full.lines <= 1)
            return full.size;
        double line = full.size.height / full.lines;
        int fit = std::max(1, int(std::floor(*p.height / line + 1e-6)));
        if (fit >= full.lines) return full.size;
        Env cut = env;
        cut.lineLimit = env.lineLimit ? std::min(*env.lineLimit, fit) : fit;
        return measureText(text, cut, p.width, atMost).size;
    }

    Size measureImage(Record* r, ProposedSize p) {
        auto& d = r->data<ImageData>();
        bool resizable = r->hasMod(ModKind::resizable);
        Size intrinsic;
        if (d.source == ImageData::Source::system) {
            double scale = r->env->imageScale == ImageScale::small ? 0.8 : r->env->imageScale == ImageScale::large ? 1.3 : 1.0;
            double s = r->env->resolvedFont().size * scale;
            intrinsic = {s, s};
        } else if (d.source == ImageData::Source::bitmap) {
            double scale = d.bitmap.scale > 0 ? d.bitmap.scale : 1;
            intrinsic = {d.bitmap.width / scale, d.bitmap.height / scale};
        } else {
            intrinsic = {24, 24};
        }
        if (!resizable) return intrinsic;
        return {finiteOr(p.width, intrinsic.width), finiteOr(p.height, intrinsic.height)};
    }

    Size measureField(Record* r, ProposedSize p) {
        auto& d = r->data<TextFieldData>();
        const Env& env = *r->env;
        EdgeInsets e = fieldPadding(env);
        Font font = env.resolvedFont();
        auto line = tm_.measure("X", font, std::nullopt, 1).size.height;
        if (d.editor) return {finiteOr(p.width, 100), finiteOr(p.height, line * 3)};
        std::string shown = d.text.get();
        if (shown.empty()) shown = d.placeholder.resolve();
        // A field takes the width it is offered, an unbounded offer too, so a
        // stack counts it among the views that grow and gives it the room its
        // other children leave, whatever its text; asked for its ideal size,
        // it is as wide as its text.
        std::optional<double> offered = shrink(p.width, e.leading + e.trailing);
        double innerW = offered ? *offered : tm_.measure(shown, font, std::nullopt, 1).size.width;
        double h = line;
        if (d.vertical) {
            int lines = tm_.measure(d.text.get().empty() ? " " : d.text.get(), font, innerW, std::nullopt).lines;
            int lo = env.lineRange ? env.lineRange->first : 1;
            int hi = env.lineRange ? env.lineRange->second : (env.lineLimit ? *env.lineLimit : lines);
            h = line * std::clamp(lines, lo, std::max(lo, hi));
        }
        return {innerW + e.leading + e.trailing, h + e.top + e.bottom};
    }

    Size measurePicker(Record* r, ProposedSize p) {
        const Env& env = *r->env;
        std::vector<Record*> options;
        for (auto& c : r->children)
            if (c->role == Role::content && c->slot != "l") options.push_back(c.get());
        switch (env.pickerStyle) {
        case PickerStyle::segmented:
        case PickerStyle::palette: {
            double w = 0, h = 0;
            for (Record* o : options) {
                Size s = measure(o, {});
                w += s.width + 16;
                h = std::max(h, s.height);
            }
            return {finiteOr(p.width, w), std::max(32.0, h + 8)};
        }
        case PickerStyle::inlined: {
            double w = finiteOr(p.width, 0), h = 0;
            for (Record* o : options) {
                Size s = measure(o, {shrink(p.width, 40), std::nullopt});
                if (!p.width) w = std::max(w, s.width + 40);
                h += std::max(kRowMinHeight, s.height + 22);
            }
            return {w, h};
        }
        case PickerStyle::wheel: return {finiteOr(p.width, 200), 216};
        default: {
            Size label = env.labelsHidden ? Size{} : labelSize(r, std::nullopt);
            Size value = measureText(selectedOptionText(r), env, std::nullopt).size;
            double w = label.width + (label.width > 0 ? 8 : 0) + value.width + 20;
            // In a list it spans the row; elsewhere a long choice is cut to
            // the room offered rather than pushing its container wider.
            if (p.width && std::isfinite(*p.width)) w = env.inList ? *p.width : std::min(w, *p.width);
            return {w, std::max({label.height, value.height, 22.0})};
        }
        }
    }

public:
    static std::string selectedOptionText(const Record* r) {
        auto& d = r->data<PickerData>();
        for (auto& c : r->children) {
            if (c->role != Role::content || c->slot == "l") continue;
            if (const std::any* tag = tagOf(*c); tag && d.access.isSelected(*tag)) return shownText(*c);
        }
        return "";
    }
    static const std::any* tagOf(const Record& option) {
        for (const Record* x = &option;;) {
            for (const Mod* m : x->mods)
                if (m->kind == ModKind::tag) return &m->data;
            // A component or group around the tagged view.
            const Record* inner = nullptr;
            for (auto& c : x->children)
                if (c->role == Role::content) {
                    inner = c.get();
                    break;
                }
            if (!inner) return nullptr;
            x = inner;
        }
    }

private:
    // ---- stacks -----------------------------------------------------------------------

    // A lazy stack with rows left unbuilt, in a scroll view along its axis:
    // the rows not built take their last laid-out size, or the average.
    struct LazyItem {
        Record* record = nullptr;   // null: a run of rows not built
        Record* forEach = nullptr;  // the row's ForEach, to remember its size
        const std::string* id = nullptr;
        double gap = 0;             // a run's extent, its spacing included
        double cross = 0;
    };

    // A group without modifiers adds nothing to layout: its rows are its
    // container's, as lazyWindow treats them.
    static bool isPlainGroup(const Record* c) { return c->role == Role::content && c->kind() == NodeKind::group && c->mods.empty(); }

    static bool hasWindowedRows(const Record* r) {
        for (auto& c : r->children) {
            if (c->role == Role::content && c->kind() == NodeKind::forEach && c->lazyWindowed) return true;
            if (isPlainGroup(c.get()) && hasWindowedRows(c.get())) return true;
        }
        return false;
    }

    // A container's children as they are laid out, in order: `row(x, f, id)`
    // for each (with a ForEach's rows their ForEach and id, so that their
    // sizes are remembered), `unbuilt(f, from, to)` for each run of a
    // ForEach's rows that were not built.
    template <class Row, class Unbuilt>
    static void walkRows(Record* container, Row&& row, Unbuilt&& unbuilt) {
        std::vector<Record*> flat;
        for (auto& c : container->children) {
            if (isPlainGroup(c.get())) {
                walkRows(c.get(), row, unbuilt);
                continue;
            }
            if (c->role == Role::content && c->kind() == NodeKind::forEach && c->mods.empty()) {
                Record* f = c.get();
                if (f->lazyFirst > 0) unbuilt(f, std::size_t(0), f->lazyFirst);
                std::size_t index = f->lazyFirst;
                for (auto& built : f->children) {
                    flat.clear();
                    layoutChild(*f, built.get(), flat);
                    for (Record* x : flat) row(x, f, x == built.get() && index < f->lazyCount ? &f->node().ids[index] : nullptr);
                    ++index;
                }
                if (f->lazyLast < f->lazyCount) unbuilt(f, f->lazyLast, f->lazyCount);
                continue;
            }
            flat.clear();
            layoutChild(*container, c.get(), flat);
            for (Record* x : flat) row(x, static_cast<Record*>(nullptr), static_cast<const std::string*>(nullptr));
        }
    }

    // What rows [from, to) of `f` not built take along the axis: their last
    // laid-out size, else the average; in a grid (`across` > 1) a row of
    // cells at a time, each as tall as its tallest, with `spacing` after each.
    static double unbuiltExtent(const Record* f, std::size_t from, std::size_t to, bool vertical, double spacing,
                                std::size_t across = 1, double* crossOut = nullptr) {
        across = std::max<std::size_t>(1, across);
        const auto& lines = rowLines(*f, vertical, spacing, across);
        double total = 0, cross = 0;
        if (from % across == 0 && (to % across == 0 || to == lines.ids.size()) && to > from) {
            // Whole lines: what they take is the difference of their ends.
            const std::size_t a = from / across, b = (to + across - 1) / across;
            total = wholeLinesExtent(lines, a, b, &cross);
        } else {
            const auto& ids = f->node().ids;
            const double estimate = lines.estimate;
            for (std::size_t i = from; i < to; i += across) {
                double line = 0;
                for (std::size_t j = i; j < std::min(to, i + across); ++j) {
                    double e = estimate;
                    if (auto it = f->rowSizes.find(ids[j]); it != f->rowSizes.end()) {
                        e = vertical ? it->second.height : it->second.width;
                        cross = std::max(cross, vertical ? it->second.width : it->second.height);
                    }
                    line = std::max(line, e);
                }
                total += line + spacing;
            }
        }
        if (crossOut) *crossOut = cross;
        return total;
    }

    // Lines [a, b) together, the spacing after each included.
    static double wholeLinesExtent(const Record::RowLines& lines, std::size_t a, std::size_t b, double* crossOut = nullptr) {
        if (b <= a) return 0;
        if (crossOut)
            for (std::size_t k = a; k < b; ++k) *crossOut = std::max(*crossOut, lines.widest[k]);
        return lines.ends[b - 1] - (a ? lines.ends[a - 1] : 0);
    }

    std::vector<LazyItem> lazyItems(Record* r, bool vertical, double spacing) {
        std::vector<LazyItem> items;
        walkRows(
            r, [&](Record* x, Record* f, const std::string* id) { items.push_back(LazyItem{x, f, id, 0, 0}); },
            [&](Record* f, std::size_t from, std::size_t to) {
                LazyItem gap;
                gap.forEach = f;
                gap.gap = unbuiltExtent(f, from, to, vertical, spacing, 1, &gap.cross);
                items.push_back(gap);
            });
        return items;
    }

    // A ForEach placed in a scroll view's content: did any part of it come
    // into view that was not built (the estimates were off, or a scroll
    // moved far), or far more than the window wants (the next render takes
    // the extra rows down)?
    void noteUnbuiltInView(const Record* f, double top, double bottom) {
        if (!f->lazyWindowed) return;
        bool above = f->lazyFirst > 0 && f->builtStart > top + 0.5;
        bool below = f->lazyLast < f->lazyCount && f->builtEnd < bottom - 0.5;
        double view = bottom - top;
        bool overBuilt = (f->lazyLast < f->lazyCount && f->builtEnd > bottom + view) || (f->lazyFirst > 0 && f->builtStart < top - view);
        if (above || below || overBuilt) im_.lazyRowsMissing = true;
    }

    void rememberRowSize(Record* f, const std::string& id, Size s, bool vertical) {
        auto [it, added] = f->rowSizes.try_emplace(id, s);
        if (!added && it->second.width == s.width && it->second.height == s.height) return;
        if (!added) f->rowAlongSum -= vertical ? it->second.height : it->second.width;
        it->second = s;
        f->rowAlongSum += vertical ? s.height : s.width;
        ++f->rowSizesVersion;
    }

    Size lazyStack(Record* r, ProposedSize p, bool vertical, const Rect* placeIn, const PlaceContext* ctx) {
        auto& d = r->data<StackData>();
        double spacing = d.spacing.value_or(kDefaultSpacing);
        auto found = lazyItems_.find(r);
        if (found == lazyItems_.end()) found = lazyItems_.emplace(r, lazyItems(r, vertical, spacing)).first;
        const std::vector<LazyItem>& items = found->second;
        std::optional<double> cross = vertical ? p.width : p.height;
        ProposedSize prop = vertical ? ProposedSize{cross, std::nullopt} : ProposedSize{std::nullopt, cross};
        std::vector<Size> sizes(items.size());
        double along = 0, across = 0;
        bool any = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            any = true;
            if (!items[i].record) {
                along += items[i].gap;
                across = std::max(across, items[i].cross);
                continue;
            }
            sizes[i] = measure(items[i].record, prop);
            if (items[i].id) rememberRowSize(items[i].forEach, *items[i].id, sizes[i], vertical);
            along += (vertical ? sizes[i].height : sizes[i].width) + spacing;
            across = std::max(across, vertical ? sizes[i].width : sizes[i].height);
        }
        if (any) along -= spacing;
        along = std::max(0.0, along);
        Size total = vertical ? Size{across, along} : Size{along, across};
        if (!placeIn) return total;

        // Where this stack sits in its scroll view's content, and what of it
        // is in view.
        // A copy: a scroll view inside a row pushes onto scrollFrames_ while
        // the rows are placed.
        std::optional<ScrollFrame> frame;
        if (!scrollFrames_.empty()) frame = scrollFrames_.back();
        const ScrollFrame* sf = frame ? &*frame : nullptr;
        auto contentPos = [&](double screen) {
            if (!sf) return screen;
            return screen - (vertical ? sf->origin.y : sf->origin.x);
        };
        double pos = vertical ? placeIn->y : placeIn->x;
        r->offsetInScroll = contentPos(pos);
        std::vector<Record*> started;
        for (std::size_t i = 0; i < items.size(); ++i) {
            Record* f = items[i].forEach;
            bool firstOfF = f && std::find(started.begin(), started.end(), f) == started.end();
            if (firstOfF) {
                started.push_back(f);
                f->offsetInScroll = contentPos(pos);
                f->builtStart = f->builtEnd = contentPos(pos);
            }
            if (!items[i].record) {
                pos += items[i].gap;
                // No row built yet: the built part starts after this run.
                if (firstOfF && f->lazyFirst > 0) f->builtStart = f->builtEnd = contentPos(pos);
                continue;
            }
            Size s = sizes[i];
            Rect cr = vertical ? Rect{placeIn->x + alignOffset(d.horizontal, placeIn->width, s.width), pos, s.width, s.height}
                               : Rect{pos, placeIn->y + alignOffset(d.vertical, placeIn->height, s.height), s.width, s.height};
            place(items[i].record, cr, *ctx);
            pos += (vertical ? s.height : s.width) + spacing;
            if (f) f->builtEnd = contentPos(pos - spacing);
        }
        if (sf) {
            double top = vertical ? sf->scroll->scrollOffset.y : sf->scroll->scrollOffset.x;
            double bottom = top + (vertical ? sf->view.height : sf->view.width);
            for (Record* f : started) noteUnbuiltInView(f, top, bottom);
        }
        return total;
    }

    // Measures (and with `placeIn`, places) a stack's children along its axis.
    Size stack(Record* r, ProposedSize p, bool vertical, const Rect* placeIn, const PlaceContext* ctx = nullptr) {
        if ((r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::lazyHStack) && hasWindowedRows(r))
            return lazyStack(r, p, vertical, placeIn, ctx);
        std::vector<Record*> kids;
        layoutChildren(*r, kids);
        if (kids.empty()) return {};
        double spacing = kDefaultSpacing;
        HorizontalAlignment ha = HorizontalAlignment::center;
        VerticalAlignment va = VerticalAlignment::center;
        if (r->kind() == NodeKind::vstack || r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::hstack ||
            r->kind() == NodeKind::lazyHStack) {
            auto& d = r->data<StackData>();
            spacing = d.spacing.value_or(kDefaultSpacing);
            ha = d.horizontal;
            va = d.vertical;
        } else if (r->kind() == NodeKind::section) {
            spacing = 0;
        }
        std::size_t n = kids.size();
        double totalSpacing = spacing * double(n - 1);
        std::optional<double> along = vertical ? p.height : p.width;
        std::optional<double> cross = vertical ? p.width : p.height;
        auto prop = [&](std::optional<double> a) { return vertical ? ProposedSize{cross, a} : ProposedSize{a, cross}; };
        auto alongOf = [&](Size s) { return vertical ? s.height : s.width; };
        std::vector<Size> sizes(n);
        if (!along || !std::isfinite(*along)) {
            for (std::size_t i = 0; i < n; ++i) sizes[i] = measure(kids[i], prop(along));
        } else {
            double remaining = std::max(0.0, *along - totalSpacing);
            std::vector<double> mins(n), flex(n), prio(n), ideal(n);
            for (std::size_t i = 0; i < n; ++i) {
                mins[i] = alongOf(measure(kids[i], prop(0.0)));
                ideal[i] = alongOf(measure(kids[i], prop(infinity)));
                flex[i] = ideal[i] - mins[i];
                prio[i] = 0;
                if (auto* lp = kids[i]->modData<double>(ModKind::layoutPriority)) prio[i] = *lp;
            }
            std::vector<double> priorities(prio.begin(), prio.end());
            std::sort(priorities.begin(), priorities.end(), std::greater<>());
            priorities.erase(std::unique(priorities.begin(), priorities.end()), priorities.end());
            for (double level : priorities) {
                std::vector<std::size_t> group;
                double lowerMins = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    if (prio[i] == level) group.push_back(i);
                    else if (prio[i] < level) lowerMins += mins[i];
                }
                std::stable_sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) { return flex[a] < flex[b]; });
                // Children with a natural size (texts, fixed frames) are
                // offered the space first, the least flexible first; those
                // that grow without bound (spacers, infinite frames) share
                // what is left, so a spacer never squeezes a text beside it.
                std::vector<std::size_t> sized, growing;
                double growingMins = 0;
                for (std::size_t i : group) {
                    if (mins[i] + flex[i] < kUnbounded) {
                        sized.push_back(i);
                    } else {
                        growing.push_back(i);
                        growingMins += mins[i];
                    }
                }
                double forGroup = std::max(0.0, remaining - lowerMins);
                double forSized = std::max(0.0, forGroup - growingMins);
                // An even share may be less than a child's ideal size while
                // those after it need less than theirs: then it is offered
                // its ideal size, so long as theirs still fit after it (a
                // text is not wrapped beside room left empty).
                std::vector<double> laterIdeals(sized.size() + 1, 0.0);
                for (std::size_t k = sized.size(); k-- > 0;) laterIdeals[k] = laterIdeals[k + 1] + ideal[sized[k]];
                std::size_t left = sized.size();
                for (std::size_t k = 0; k < sized.size(); ++k) {
                    std::size_t i = sized[k];
                    double share = forSized / double(left);
                    double offer = std::max(0.0, std::max(share, std::min(ideal[i], forSized - laterIdeals[k + 1])));
                    sizes[i] = measure(kids[i], prop(offer));
                    forSized -= alongOf(sizes[i]);
                    forGroup -= alongOf(sizes[i]);
                    remaining -= alongOf(sizes[i]);
                    --left;
                }
                left = growing.size();
                for (std::size_t i : growing) {
                    double offer = std::max(0.0, forGroup / double(left));
                    sizes[i] = measure(kids[i], prop(offer));
                    forGroup -= alongOf(sizes[i]);
                    remaining -= alongOf(sizes[i]);
                    --left;
                }
            }
        }
        // A lazy stack building every row (for a scroll to an id, or the
        // driver) still learns their sizes, for when it builds fewer again.
        if ((r->kind() == NodeKind::lazyVStack || r->kind() == NodeKind::lazyHStack) && (!along || !std::isfinite(*along)))
            for (std::size_t i = 0; i < n; ++i) {
                Record* f = kids[i]->parent;
                if (f != r && f->kind() == NodeKind::forEach && f->parent == r && f->mods.empty() && kids[i]->slot.size() > 1 &&
                    kids[i]->slot[0] == '#')
                    rememberRowSize(f, kids[i]->slot.substr(1), sizes[i], vertical);
            }
        Size total;
        for (std::size_t i = 0; i < n; ++i) {
            if (vertical) {
                total.height += sizes[i].height;
                total.width = std::max(total.width, sizes[i].width);
            } else {
                total.width += sizes[i].width;
                total.height = std::max(total.height, sizes[i].height);
            }
        }
        if (vertical) total.height += totalSpacing;
        else total.width += totalSpacing;
        if (placeIn) {
            double pos = vertical ? placeIn->y : placeIn->x;
            for (std::size_t i = 0; i < n; ++i) {
                Rect cr;
                if (vertical) {
                    cr = {placeIn->x + alignOffset(ha, placeIn->width, sizes[i].width), pos, sizes[i].width, sizes[i].height};
                    pos += sizes[i].height + spacing;
                } else {
                    cr = {pos, placeIn->y + alignOffset(va, placeIn->height, sizes[i].height), sizes[i].width, sizes[i].height};
                    pos += sizes[i].width + spacing;
                }
                place(kids[i], cr, *ctx);
            }
        }
        return total;
    }

    // ---- grids ------------------------------------------------------------------------

    Size grid(Record* r, ProposedSize p, const Rect* placeIn, const PlaceContext* ctx = nullptr) {
        if (hasWindowedRows(r)) return lazyGrid(r, p, placeIn, ctx);
        auto& d = r->data<GridData>();
        std::vector<Record*> kids;
        layoutChildren(*r, kids);
        double width = placeIn ? placeIn->width : finiteOr(p.width, 320);
        double colSpacing = kDefaultSpacing;
        auto widths = gridColumnWidths(d, width, colSpacing);
        double rowSpacing = d.options.spacing.value_or(kDefaultSpacing);
        std::size_t cols = widths.size();
        double y = placeIn ? placeIn->y : 0;
        double height = 0;
        for (std::size_t start = 0; start < kids.size(); start += cols) {
            double rowH = 0;
            std::vector<Size> sizes;
            for (std::size_t c = 0; c < cols && start + c < kids.size(); ++c) {
                sizes.push_back(measure(kids[start + c], {widths[c], std::nullopt}));
                rowH = std::max(rowH, sizes.back().height);
            }
            if (placeIn) {
                double x = placeIn->x;
                for (std::size_t c = 0; c < sizes.size(); ++c) {
                    Rect cell{x, y, widths[c], rowH};
                    place(kids[start + c], aligned(cell, sizes[c], Alignment{d.options.alignment, VerticalAlignment::center}), *ctx);
                    x += widths[c] + colSpacing;
                }
            }
            if (start > 0) height += rowSpacing;
            height += rowH;
            y += rowH + rowSpacing;
        }
        double totalW = 0;
        for (double w : widths) totalW += w;
        totalW += colSpacing * double(cols > 0 ? cols - 1 : 0);
        return {p.width && std::isfinite(*p.width) ? *p.width : totalW, height};
    }

    // A grid whose ForEach built only the rows of cells near the view: the
    // others take their last laid-out height (every cell of a row shares
    // it), else the average. Cells beside the ForEach are all built; a row
    // of cells it shares with them is as tall as the tallest of both.
    Size lazyGrid(Record* r, ProposedSize p, const Rect* placeIn, const PlaceContext* ctx) {
        auto& d = r->data<GridData>();
        double width = placeIn ? placeIn->width : finiteOr(p.width, 320);
        double colSpacing = kDefaultSpacing;
        auto widths = gridColumnWidths(d, width, colSpacing);
        double rowSpacing = d.options.spacing.value_or(kDefaultSpacing);
        std::size_t cols = std::max<std::size_t>(1, widths.size());
        widths.resize(cols, 0);
        struct Cell {
            Record* record;
            const std::string* id;
            std::size_t column;
        };
        // Rows of cells in order; a row with no cells stands for whole rows
        // not built (`extent`, their spacing included).
        struct GridRow {
            std::vector<Cell> cells;
            double least = 0;         // what cells not built in it take
            double extent = 0;
            bool hasF = false;        // holds cells of the ForEach, built or not
            bool builtF = false;      // holds built cells of the ForEach
        };
        std::vector<GridRow> rows(1);
        std::size_t filled = 0;  // positions taken in the last row
        Record* f = nullptr;
        std::size_t lead = 0;
        auto closeRow = [&] {
            rows.emplace_back();
            filled = 0;
        };
        walkRows(
            r,
            [&](Record* x, Record* forEach, const std::string* id) {
                if (forEach && !f) {
                    f = forEach;
                    lead = filled;
                }
                rows.back().cells.push_back({x, id, filled});
                if (forEach) rows.back().hasF = rows.back().builtF = true;
                if (++filled == cols) closeRow();
            },
            [&](Record* forEach, std::size_t from, std::size_t to) {
                if (!f) {
                    f = forEach;
                    lead = filled;
                }
                const auto& lines = rowLines(*forEach, true, rowSpacing, cols, lead);
                if (filled > 0 && from < to) {
                    // The rest of a row begun by other cells.
                    std::size_t n = std::min(cols - filled, to - from);
                    const std::size_t k = lines.lineOf(from);
                    rows.back().least = std::max(rows.back().least, wholeLinesExtent(lines, k, k + 1) - rowSpacing);
                    rows.back().hasF = true;
                    from += n;
                    filled += n;
                    if (filled == cols) closeRow();
                }
                if (std::size_t whole = (to - from) / cols; whole > 0) {
                    const std::size_t k = lines.lineOf(from);
                    rows.back().extent = wholeLinesExtent(lines, k, k + whole);
                    rows.back().hasF = true;
                    closeRow();
                    from += whole * cols;
                }
                if (from < to) {
                    // A row that other cells after it complete.
                    const std::size_t k = lines.lineOf(from);
                    rows.back().least = wholeLinesExtent(lines, k, k + 1) - rowSpacing;
                    rows.back().hasF = true;
                    filled = to - from;
                }
            });
        if (!f) return {};
        f->lazyAcross = cols;
        // A copy: a scroll view inside a cell pushes onto scrollFrames_.
        std::optional<ScrollFrame> frame;
        if (placeIn && !scrollFrames_.empty()) frame = scrollFrames_.back();
        double top = placeIn ? placeIn->y : 0;
        double contentTop = frame ? top - frame->origin.y : top;
        if (placeIn) r->offsetInScroll = contentTop;
        double height = 0;
        bool startedF = false, builtStarted = false;
        std::vector<Size> sizes;
        for (GridRow& row : rows) {
            const double y = top + height;
            if (row.hasF && !startedF && placeIn) {
                startedF = true;
                f->offsetInScroll = f->builtStart = f->builtEnd = contentTop + height;
            }
            if (row.cells.empty() && row.extent > 0) {
                height += row.extent;
            } else if (!row.cells.empty() || row.least > 0) {
                double rowH = row.least;
                sizes.clear();
                for (const Cell& c : row.cells) {
                    sizes.push_back(measure(c.record, {widths[c.column], std::nullopt}));
                    rowH = std::max(rowH, sizes.back().height);
                }
                for (std::size_t c = 0; c < sizes.size(); ++c)
                    if (const std::string* id = row.cells[c].id) rememberRowSize(f, *id, {widths[row.cells[c].column], rowH}, true);
                if (placeIn) {
                    for (std::size_t c = 0; c < sizes.size(); ++c) {
                        const std::size_t column = row.cells[c].column;
                        double x = placeIn->x;
                        for (std::size_t k = 0; k < column; ++k) x += widths[k] + colSpacing;
                        Rect cell{x, y, widths[column], rowH};
                        place(row.cells[c].record, aligned(cell, sizes[c], Alignment{d.options.alignment, VerticalAlignment::center}), *ctx);
                    }
                    if (row.builtF) {
                        if (!builtStarted) f->builtStart = contentTop + height;
                        builtStarted = true;
                        f->builtEnd = contentTop + height + rowH;
                    }
                }
                height += rowH + rowSpacing;
            }
            // No cell of the ForEach built yet: the built part starts after this row.
            if (placeIn && row.hasF && !builtStarted) f->builtStart = f->builtEnd = contentTop + height;
        }
        if (height > 0) height -= rowSpacing;
        if (frame) {
            double viewTop = frame->scroll->scrollOffset.y;
            noteUnbuiltInView(f, viewTop, viewTop + frame->view.height);
        }
        double totalW = colSpacing * double(cols - 1);
        for (double w : widths) totalW += w;
        return {p.width && std::isfinite(*p.width) ? *p.width : totalW, std::max(0.0, height)};
    }

    // ---- custom layouts ---------------------------------------------------------------

    class Subview final : public LayoutSubview {
    public:
        Subview(Engine& e, Record* r, PlaceContext ctx) : engine_(e), record_(r), ctx_(ctx) {}
        Size sizeThatFits(const ProposedSize& proposal) const override { return engine_.measure(record_, proposal); }
        void place(Point position, UnitPoint anchor, const ProposedSize& proposal) const override {
            Size s = engine_.measure(record_, proposal);
            engine_.place(record_, {position.x - anchor.x * s.width, position.y - anchor.y * s.height, s.width, s.height}, ctx_);
        }
        double layoutPriority() const override {
            auto* lp = record_->modData<double>(ModKind::layoutPriority);
            return lp ? *lp : 0;
        }

    private:
        Engine& engine_;
        Record* record_;
        PlaceContext ctx_;
    };

    Size customSize(Record* r, ProposedSize p, const Rect* placeIn = nullptr, const PlaceContext* ctx = nullptr) {
        std::vector<Record*> kids;
        layoutChildren(*r, kids);
        std::vector<Subview> subs;
        PlaceContext c = ctx ? *ctx : PlaceContext{};
        subs.reserve(kids.size());
        for (Record* k : kids) subs.emplace_back(*this, k, c);
        LayoutSubviews views;
        for (auto& s : subs) views.push_back(&s);
        auto& layout = *r->data<CustomLayoutData>().layout;
        if (placeIn) {
            layout.placeSubviews(*placeIn, p, views);
            return placeIn->size();
        }
        return layout.sizeThatFits(p, views);
    }

    // ---- scrolling containers ---------------------------------------------------------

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
    Size scrollContentSize(Record* r, ProposedSize p) {
        Record* c = firstContent(r);
        Size s = c ? measure(c, scrollProposal(r, p)) : Size{};
        s.height += topMargin(r) + bottomMargin(r);
        return s;
    }
    // The room before and after a vertically scrolling container's content.
    double topMargin(const Record* r) const { return scrollerInsets(r).top; }
    double bottomMargin(const Record* r) const {
        if (r->kind() == NodeKind::scrollView && !(unsigned(r->data<ScrollData>().axes) & unsigned(Axis::vertical))) return 0;
        return r->env->scrollContentBottomMargin + scrollerInsets(r).bottom;
    }

    struct ListRow {
        Record* record = nullptr;  // null for a header/footer row
        Record* headerOf = nullptr;
        double height = 0;
        bool sectionStart = false;
        Record* forEach = nullptr;  // a lazy row, or a run of rows not built
        const std::string* id = nullptr;
        Record* sections = nullptr;  // the ForEach whose section this row is part of
    };

    // A list's children as rows, a ForEach whose rows are partly unbuilt
    // standing in for them with runs of their last (or average) height.
    void listChildren(Record* container, std::vector<ListRow>& rows, const std::function<void(Record*, Record*, const std::string*)>& add) {
        walkRows(container, add, [&](Record* f, std::size_t from, std::size_t to) {
            ListRow gap;
            gap.forEach = f;
            gap.height = unbuiltExtent(f, from, to, true, 0);
            rows.push_back(gap);
        });
    }

    // The styles whose sections stand inset from the list's sides, as
    // rounded rectangles on the list's background.
    static bool isGroupedList(const Record* r) {
        const ListStyle style = r->env->listStyle;
        return style == ListStyle::insetGrouped || style == ListStyle::grouped || style == ListStyle::inset;
    }
    // After its last section a grouped list leaves the room it leaves between them.
    static double listEndGap(const Record* r) { return isGroupedList(r) ? kSectionGap : 0; }

    std::vector<ListRow> listRows(Record* r, double width) {
        bool grouped = isGroupedList(r);
        double margin = grouped ? 16 : 0;
        std::vector<ListRow> rows;
        auto addRow = [&](Record* row, Record* f, const std::string* id) {
            EdgeInsets insets{11, 16, 11, 16};
            if (auto* custom = row->modData<std::optional<EdgeInsets>>(ModKind::listRowInsets); custom && *custom) insets = **custom;
            Size s = measure(row, {std::max(0.0, width - 2 * margin - insets.leading - insets.trailing), std::nullopt});
            double h = std::max(kRowMinHeight, s.height + insets.top + insets.bottom);
            rows.push_back({row, nullptr, h, false, f, id});
            if (f && id) rememberRowSize(f, *id, {width, h}, true);
        };
        // Rows outside any section are, in a grouped list, a section of their
        // own: the room a section leaves before it comes before them too.
        bool inBareRun = false;
        auto bareRun = [&] {
            if (grouped && !inBareRun) rows.push_back({nullptr, nullptr, kSectionGap, true});
            inBareRun = true;
        };
        walkRows(r, [&](Record* k, Record* f, const std::string* id) {
            if (k->kind() == NodeKind::section) {
                inBareRun = false;
                // A section that is a ForEach's row: its rows together are
                // what it takes, remembered as one row's height.
                std::size_t firstRow = rows.size();
                Record* header = nullptr;
                Record* footer = nullptr;
                for (auto& c : k->children) {
                    if (c->slot == "h" && c->kind() != NodeKind::empty) header = c.get();
                    if (c->slot == "f" && c->kind() != NodeKind::empty) footer = c.get();
                }
                double gap = grouped ? kSectionGap : 0;
                if (header) {
                    Size s = measure(header, {std::max(0.0, width - 2 * margin - 32), std::nullopt});
                    rows.push_back({nullptr, header, s.height + 14 + gap, true});
                } else {
                    rows.push_back({nullptr, nullptr, gap, true});
                }
                listChildren(k, rows, addRow);
                if (footer) {
                    Size s = measure(footer, {std::max(0.0, width - 2 * margin - 32), std::nullopt});
                    rows.push_back({nullptr, footer, s.height + 12, false});
                }
                if (f) {
                    double h = 0;
                    for (std::size_t i = firstRow; i < rows.size(); ++i) {
                        h += rows[i].height;
                        rows[i].sections = f;
                    }
                    if (id) rememberRowSize(f, *id, {width, h}, true);
                }
            } else {
                bareRun();
                addRow(k, f, id);
            }
        }, [&](Record* f, std::size_t from, std::size_t to) {
            ListRow gap;
            gap.forEach = f;
            gap.height = unbuiltExtent(f, from, to, true, 0);
            if (runOfRows(gap)) bareRun();
            else inBareRun = false;
            rows.push_back(gap);
        });
        return rows;
    }

    double listContentHeight(Record* r, double width) {
        double h = 0;
        for (auto& row : listRows(r, width)) h += row.height;
        return topMargin(r) + h + listEndGap(r) + bottomMargin(r);
    }

    // Whether an unbuilt run of a list stands for rows (of a section, or of
    // the list itself) rather than for whole sections.
    static bool runOfRows(const ListRow& row) {
        if (!row.forEach || row.record || row.headerOf || row.sectionStart) return false;
        for (auto& c : row.forEach->children)
            if (c->role == Role::content) return c->kind() != NodeKind::section;
        return true;
    }

    // A grouped list's sections: each run of rows between headers, section
    // starts and footers is one rounded rectangle; `sectionOf` gives each
    // row's (-1: none).
    std::vector<Record::SectionShape> listSectionShapes(const std::vector<ListRow>& rows, double top, Rect rect, double margin,
                                                        std::vector<int>& sectionOf) {
        std::vector<Record::SectionShape> shapes;
        sectionOf.assign(rows.size(), -1);
        bool open = false;
        double y = top;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ListRow& row = rows[i];
            if (!row.record && !runOfRows(row)) {
                open = false;
            } else {
                if (!open) shapes.push_back({{rect.x + margin, y, rect.width - 2 * margin, 0}, {}});
                open = true;
                auto& shape = shapes.back();
                shape.rect.height = y + row.height - shape.rect.y;
                sectionOf[i] = int(shapes.size() - 1);
                // Rows without a background of their own take the default fill.
                if (row.record && !row.record->hasMod(ModKind::listRowBackground)) {
                    Rect fill{shape.rect.x, y, shape.rect.width, row.height};
                    if (!shape.filled.empty() && shape.filled.back().maxY() == y) shape.filled.back().height += row.height;
                    else shape.filled.push_back(fill);
                }
            }
            y += row.height;
        }
        return shapes;
    }

    void placeList(Record* r, Rect rect, PlaceContext ctx) {
        bool grouped = isGroupedList(r);
        double margin = grouped ? 16 : 0;
        auto rows = listRows(r, rect.width);
        double contentH = 0;
        for (auto& row : rows) contentH += row.height;
        const double before = topMargin(r);
        r->scrollContentSize = {rect.width, before + contentH + listEndGap(r) + bottomMargin(r)};
        r->contentInsets = scrollerInsets(r);
        clampOffset(r, rect.size());
        PlaceContext inner = ctx;
        inner.clip = ctx.clip.intersection(rect);
        double y = rect.y - r->scrollOffset.y;
        double origin = y;
        y += before;
        std::vector<int> sectionOf;
        r->listSections.clear();
        if (grouped) r->listSections = listSectionShapes(rows, y, rect, margin, sectionOf);
        else sectionOf.assign(rows.size(), -1);
        std::vector<Record*> started;
        std::vector<Record*> withRows;
        // Where each ForEach starts and which part of it was built.
        auto track = [&](Record* f, bool built, double h) {
            if (std::find(started.begin(), started.end(), f) == started.end()) {
                started.push_back(f);
                f->offsetInScroll = y - origin;
                f->builtStart = f->builtEnd = y - origin;
            }
            bool hasRows = std::find(withRows.begin(), withRows.end(), f) != withRows.end();
            if (!built) {
                // The built part starts after a leading run.
                if (!hasRows) f->builtStart = f->builtEnd = y + h - origin;
            } else {
                if (!hasRows) {
                    withRows.push_back(f);
                    f->builtStart = y - origin;
                }
                f->builtEnd = y + h - origin;
            }
        };
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto& row = rows[i];
            if (row.sections) track(row.sections, true, row.height);
            if (row.forEach) track(row.forEach, row.record != nullptr, row.height);
            Rect rowRect{rect.x + margin, y, rect.width - 2 * margin, row.height};
            if (row.headerOf) {
                Size s = measure(row.headerOf, {std::max(0.0, rowRect.width - 32), std::nullopt});
                place(row.headerOf, {rowRect.x + 16, rowRect.maxY() - s.height - 6, s.width, s.height}, inner);
            } else if (row.record) {
                EdgeInsets insets{11, 16, 11, 16};
                if (auto* custom = row.record->modData<std::optional<EdgeInsets>>(ModKind::listRowInsets); custom && *custom)
                    insets = **custom;
                double innerW = std::max(0.0, rowRect.width - insets.leading - insets.trailing);
                Size s = measure(row.record, {innerW, std::nullopt});
                double innerH = rowRect.height - insets.top - insets.bottom;
                // Its background is drawn inside its section's rounded
                // rectangle: a copy of its drawing holds only while that lies
                // where it did around the row.
                std::optional<Rect> section;
                if (sectionOf[i] >= 0) section = r->listSections[std::size_t(sectionOf[i])].rect;
                auto relative = [](const std::optional<Rect>& s, const std::optional<Rect>& row) {
                    return s && row ? std::optional<Rect>(s->offsetBy(-row->x, -row->y)) : std::nullopt;
                };
                if (relative(section, rowRect) != relative(row.record->listSection, row.record->listRow))
                    im_.drawChanged(*row.record);
                row.record->listSection = section;
                row.record->listRow = rowRect;
                place(row.record, {rowRect.x + insets.leading, rowRect.y + insets.top + (innerH - s.height) / 2, s.width, s.height},
                      inner);
                for (auto& c : row.record->children)
                    if (c->role == Role::rowBackground) {
                        measure(c.get(), {rowRect.width, rowRect.height});
                        place(c.get(), rowRect, inner);
                    }
                placeSwipeActions(row.record, rowRect, section, inner);
                bool nextIsRow = i + 1 < rows.size() && rows[i + 1].record;
                bool hiddenSeparator = false;
                if (auto* v = row.record->modData<Visibility>(ModKind::listRowSeparator)) hiddenSeparator = *v == Visibility::hidden;
                if (nextIsRow && !hiddenSeparator) r->decorations.push_back({rowRect.x + insets.leading, rowRect.maxY() - 0.5,
                                                                             rowRect.width - insets.leading, 0.5});
            }
            y += row.height;
        }
        double top = r->scrollOffset.y;
        for (Record* f : started) noteUnbuiltInView(f, top, top + rect.height);
    }

    void placeSwipeActions(Record* row, Rect rowRect, const std::optional<Rect>& section, PlaceContext ctx) {
        // Swipe actions sit on the row's record or on a wrapper around it.
        for (Record* x = row; x; x = x->parent) {
            bool found = false;
            std::vector<Record*> buttons;
            for (auto& c : x->children)
                if (c->role == Role::swipeAction) buttons.push_back(c.get());
            if (!buttons.empty()) {
                double right = rowRect.maxX();
                for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
                    // As wide as its label on one line, and no narrower than a thumb.
                    double w = std::min(std::max(74.0, measure(*it, {}).width + 24), rowRect.width / double(buttons.size()));
                    measure(*it, {w, rowRect.height});
                    place(*it, {right - w, rowRect.y, w, rowRect.height}, ctx);
                    // In a grouped list the actions take their section's corners.
                    (*it)->listSection = section;
                    right -= w;
                }
                found = true;
            }
            if (found || x->role != Role::content || !x->parent || isLazyContainer(x->parent->kind())) break;
        }
    }

    void clampOffset(Record* r, Size viewport) {
        double maxX = std::max(0.0, r->scrollContentSize.width - viewport.width);
        double maxY = std::max(0.0, r->scrollContentSize.height - viewport.height);
        r->scrollOffset.x = std::clamp(r->scrollOffset.x, 0.0, maxX);
        r->scrollOffset.y = std::clamp(r->scrollOffset.y, 0.0, maxY);
    }

    // ---- placing ----------------------------------------------------------------------

    void placeLevel(Record* r, int level, Rect rect, PlaceContext ctx) {
        // Each level's rectangle moves on its own: a fixed frame inside does
        // not follow an outer one.
        rect = im_.animator.frame(r->serial, level, rect, ctx.animation);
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
            auto e = std::any_cast<EdgeInsets>(m.data);
            placeLevel(r, level - 1,
                       {rect.x + e.leading, rect.y + e.top, std::max(0.0, rect.width - e.leading - e.trailing),
                        std::max(0.0, rect.height - e.top - e.bottom)},
                       ctx);
            return;
        }
        case ModKind::frame: {
            auto& o = std::any_cast<const FrameData&>(m.data).options;
            Size inner = measureLevel(r, level - 1, {o.width ? o.width : std::optional(rect.width), o.height ? o.height : std::optional(rect.height)});
            placeLevel(r, level - 1, aligned(rect, inner, o.alignment), ctx);
            return;
        }
        case ModKind::flexFrame: {
            auto& o = std::any_cast<const FrameData&>(m.data).options;
            Size inner = measureLevel(r, level - 1, flexProposal(o, {rect.width, rect.height}));
            placeLevel(r, level - 1, aligned(rect, inner, o.alignment), ctx);
            return;
        }
        case ModKind::fixedSize: {
            auto f = std::any_cast<FixedSizeData>(m.data);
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
            Point o = r->shownOffsets[std::size_t(level - 1)];
            placeLevel(r, level - 1, rect.offsetBy(o.x, o.y), ctx);
            return;
        }
        case ModKind::safeAreaInset:
            placeInsets(r, level, rect, ctx);
            return;
        case ModKind::shadow:
            // Drawing reads the shadow as shown; it is animated from here.
            im_.animator.shadow(r->serial, level - 1, std::any_cast<Shadow>(m.data), ctx.animation);
            placeLevel(r, level - 1, rect, ctx);
            return;
        case ModKind::background:
        case ModKind::overlay:
        case ModKind::listRowBackground: {
            if (m.kind != ModKind::listRowBackground) {
                auto& d = std::any_cast<const BackgroundData&>(m.data);
                if (Record* c = r->child(m.kind == ModKind::background ? Role::background : Role::overlay, level - 1)) {
                    Size s = measure(c, {rect.width, rect.height});
                    place(c, aligned(rect, s, d.alignment), ctx);
                }
            }
            placeLevel(r, level - 1, rect, ctx);
            return;
        }
        case ModKind::clipShape: {
            PlaceContext inner = ctx;
            inner.clip = ctx.clip.intersection(rect);
            placeLevel(r, level - 1, rect, inner);
            return;
        }
        case ModKind::opacity: {
            PlaceContext inner = ctx;
            inner.opacity *= im_.animator.opacity(r->serial, level - 1, std::any_cast<double>(m.data), ctx.animation);
            placeLevel(r, level - 1, rect, inner);
            return;
        }
        case ModKind::hidden: {
            PlaceContext inner = ctx;
            if (std::any_cast<bool>(m.data)) inner.hidden = true;
            r->hiddenByModifier = inner.hidden;
            placeLevel(r, level - 1, rect, inner);
            return;
        }
        default:
            placeLevel(r, level - 1, rect, ctx);
            return;
        }
    }

    // ---- insets at the safe area's edges ----------------------------------------------
    //
    // Consecutive inset modifiers stack outwards in: each lies inside those
    // around it at its edge. The innermost one lays the content out: a
    // vertical scroller filling the view keeps the whole rectangle and is told
    // the room the insets take (its content starts and ends that much further
    // in), anything else gets what the insets leave.

    static bool isInsetLevel(const Record* r, int level) {
        return level > 0 && std::size_t(level) <= r->mods.size() &&
               r->mods[std::size_t(level - 1)]->kind == ModKind::safeAreaInset;
    }
    // Where the inset at `level` sits inside the ones around it, and the room
    // all of them up to it take, measured across `width`.
    EdgeInsets insetRoom(Record* r, int level, std::optional<double> width, Size* own = nullptr) {
        int top = level;
        while (isInsetLevel(r, top + 1)) ++top;
        EdgeInsets room;
        for (int l = top; l >= level; --l) {
            auto& d = std::any_cast<const SafeAreaInsetData&>(r->mods[std::size_t(l - 1)]->data);
            Record* c = r->child(Role::overlay, l - 1);
            Size s = c ? measure(c, {width, std::nullopt}) : Size{};
            if (l == level && own) *own = s;
            if (s.height <= 0) continue;
            double taken = s.height + d.options.spacing.value_or(kDefaultSpacing);
            (d.edge == VerticalEdge::top ? room.top : room.bottom) += taken;
        }
        return room;
    }
    // The insets' room without the one at `level`: where that one starts.
    EdgeInsets roomAround(Record* r, int level, std::optional<double> width) {
        return isInsetLevel(r, level + 1) ? insetRoom(r, level + 1, width) : EdgeInsets{};
    }
    static bool changesPlace(ModKind k) {
        return k == ModKind::padding || k == ModKind::frame || k == ModKind::flexFrame || k == ModKind::fixedSize ||
               k == ModKind::aspectRatio || k == ModKind::offset || k == ModKind::safeAreaInset;
    }
    // The vertical scroller that fills `r` below `level`: `r` itself, or
    // what a component or scroll reader shows, with nothing between that
    // would move or size it.
    Record* insetScroller(Record* r, int level) const {
        for (int depth = 0; r && depth < 32; ++depth) {
            for (int i = 0; i < level; ++i)
                if (changesPlace(r->mods[std::size_t(i)]->kind)) return nullptr;
            if (scrollAxesOf(*r)) return scrollsVertically(*r) ? r : nullptr;
            NodeKind k = r->kind();
            if (k != NodeKind::component && k != NodeKind::scrollViewReader) return nullptr;
            r = firstContent(r);
            level = r ? int(r->mods.size()) : 0;
        }
        return nullptr;
    }
    // The room a scroller's content has before and after it in this pass.
    EdgeInsets scrollerInsets(const Record* r) const { return r->safeAreaPass == pass_ ? r->safeAreaInsets : EdgeInsets{}; }

    Size measureInsets(Record* r, int level, ProposedSize p) {
        if (isInsetLevel(r, level - 1)) return measureLevel(r, level - 1, p);
        EdgeInsets room = insetRoom(r, level, p.width);
        if (Record* scroller = insetScroller(r, level - 1)) {
            scroller->safeAreaInsets = room;
            scroller->safeAreaPass = pass_;
            return measureLevel(r, level - 1, p);
        }
        const double taken = room.top + room.bottom;
        Size inner = measureLevel(r, level - 1, {p.width, shrink(p.height, taken)});
        double width = inner.width;
        for (int l = level; isInsetLevel(r, l); ++l)
            if (Record* c = r->child(Role::overlay, l - 1)) width = std::max(width, measure(c, {p.width, std::nullopt}).width);
        return {width, inner.height + taken};
    }

    void placeInsets(Record* r, int level, Rect rect, PlaceContext ctx) {
        auto& d = std::any_cast<const SafeAreaInsetData&>(r->mods[std::size_t(level - 1)]->data);
        EdgeInsets around = roomAround(r, level, rect.width);
        if (Record* c = r->child(Role::overlay, level - 1)) {
            Size s = measure(c, {rect.width, std::nullopt});
            double x = rect.x;
            if (d.options.alignment == HorizontalAlignment::center) x += (rect.width - s.width) / 2;
            else if (d.options.alignment == HorizontalAlignment::trailing) x += rect.width - s.width;
            double y = d.edge == VerticalEdge::top ? rect.y + around.top : rect.maxY() - around.bottom - s.height;
            place(c, {x, y, s.width, s.height}, ctx);
        }
        if (isInsetLevel(r, level - 1)) {
            placeLevel(r, level - 1, rect, ctx);
            return;
        }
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

    void placeContentIn(Record* c, Rect rect, PlaceContext ctx) {
        Size s = measure(c, {rect.width, rect.height});
        place(c, aligned(rect, s, Alignment::center), ctx);
    }

    void placeBase(Record* r, Rect rect, PlaceContext ctx) {
        const Env& env = *r->env;
        switch (r->kind()) {
        case NodeKind::vstack:
        case NodeKind::lazyVStack:
        case NodeKind::section:
        case NodeKind::group:
        case NodeKind::forEach:
            stack(r, {rect.width, rect.height}, true, &rect, &ctx);
            return;
        case NodeKind::hstack:
        case NodeKind::lazyHStack:
            stack(r, {rect.width, rect.height}, false, &rect, &ctx);
            return;
        case NodeKind::zstack: {
            auto& d = r->data<StackData>();
            std::vector<Record*> kids;
            layoutChildren(*r, kids);
            for (Record* c : kids) {
                Size s = measure(c, {rect.width, rect.height});
                place(c, aligned(rect, s, Alignment{d.horizontal, d.vertical}), ctx);
            }
            return;
        }
        case NodeKind::lazyVGrid:
            grid(r, {rect.width, rect.height}, &rect, &ctx);
            return;
        case NodeKind::customLayout:
            customSize(r, {rect.width, rect.height}, &rect, &ctx);
            return;
        case NodeKind::scrollView: {
            Record* c = firstContent(r);
            if (!c) return;
            ProposedSize cp = scrollProposal(r, {rect.width, rect.height});
            Size cs = measure(c, cp);
            const double before = topMargin(r);
            r->scrollContentSize = {cs.width, before + cs.height + bottomMargin(r)};
            r->contentInsets = scrollerInsets(r);
            clampOffset(r, rect.size());
            PlaceContext inner = ctx;
            inner.clip = ctx.clip.intersection(rect);
            Axis axes = r->data<ScrollData>().axes;
            double x = rect.x - r->scrollOffset.x;
            double y = rect.y - r->scrollOffset.y + before;
            if (!(unsigned(axes) & unsigned(Axis::horizontal)) && cs.width < rect.width) x += (rect.width - cs.width) / 2;
            if (!(unsigned(axes) & unsigned(Axis::vertical)) && cs.height < rect.height) y += (rect.height - cs.height) / 2;
            scrollFrames_.push_back(ScrollFrame{r, Point{rect.x - r->scrollOffset.x, rect.y - r->scrollOffset.y}, rect});
            place(c, {x, y, cs.width, cs.height}, inner);
            scrollFrames_.pop_back();
            return;
        }
        case NodeKind::list:
        case NodeKind::form:
            placeList(r, rect, ctx);
            return;
        case NodeKind::geometryReader: {
            if (Record* c = firstContent(r)) {
                Size s = measure(c, {rect.width, rect.height});
                place(c, {rect.x, rect.y, s.width, s.height}, ctx);
            }
            return;
        }
        case NodeKind::navigationStack:
            placeNavigation(r, rect, ctx);
            return;
        case NodeKind::component:
        case NodeKind::scrollViewReader:
        case NodeKind::asyncImage:
        case NodeKind::menu:
        case NodeKind::photosPicker:
            if (Record* c = firstContent(r)) placeContentIn(c, rect, ctx);
            return;
        case NodeKind::navigationLink:
        case NodeKind::link:
        case NodeKind::shareLink:
        case NodeKind::button: {
            Record* c = firstContent(r);
            if (!c) return;
            if (showsDisclosure(*r)) {
                const Rect label{rect.x, rect.y, std::max(0.0, rect.width - kDisclosureWidth), rect.height};
                place(c, aligned(label, measure(c, {label.width, label.height}), Alignment::leading), ctx);
                return;
            }
            EdgeInsets e = buttonPadding(env);
            const Rect inner{rect.x + e.leading, rect.y + e.top, std::max(0.0, rect.width - e.leading - e.trailing),
                             std::max(0.0, rect.height - e.top - e.bottom)};
            // A menu's items read down its leading edge, as a picker's choices do.
            if (env.inMenu && r->kind() == NodeKind::button) {
                Size s = measure(c, {inner.width, inner.height});
                place(c, aligned(inner, s, Alignment::leading), ctx);
                return;
            }
            placeContentIn(c, inner, ctx);
            return;
        }
        case NodeKind::toggle:
        case NodeKind::datePicker:
        case NodeKind::stepper: {
            Record* c = firstContent(r);
            if (!c) return;
            if (env.labelsHidden) {
                place(c, {rect.x, rect.y, 0, 0}, ctx);
                return;
            }
            if (r->kind() == NodeKind::toggle && env.toggleStyle == ToggleStyle::button) {
                placeContentIn(c, rect, ctx);
                return;
            }
            double control = r->kind() == NodeKind::toggle ? 51 : r->kind() == NodeKind::stepper ? 94 : datePickerControlWidth(*r, tm_);
            Size s = measure(c, {std::max(0.0, rect.width - control - 8), std::nullopt});
            place(c, {rect.x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, ctx);
            return;
        }
        case NodeKind::picker: {
            std::vector<Record*> options;
            Record* label = nullptr;
            for (auto& c : r->children) {
                if (c->role != Role::content) continue;
                if (c->slot == "l") label = c.get();
                else options.push_back(c.get());
            }
            if (env.pickerStyle == PickerStyle::segmented || env.pickerStyle == PickerStyle::palette) {
                if (label) place(label, {rect.x, rect.y, 0, 0}, ctx);
                double w = options.empty() ? 0 : rect.width / double(options.size());
                for (std::size_t i = 0; i < options.size(); ++i)
                    placeContentIn(options[i], {rect.x + w * double(i), rect.y, w, rect.height}, ctx);
            } else if (env.pickerStyle == PickerStyle::inlined) {
                if (label) place(label, {rect.x, rect.y, 0, 0}, ctx);
                double y = rect.y;
                for (Record* o : options) {
                    Size s = measure(o, {std::max(0.0, rect.width - 40), std::nullopt});
                    double h = std::max(kRowMinHeight, s.height + 22);
                    place(o, {rect.x, y + (h - s.height) / 2, s.width, s.height}, ctx);
                    y += h;
                }
            } else if (label) {
                Size s = env.labelsHidden ? Size{} : measure(label, {});
                place(label, {rect.x, rect.y + (rect.height - s.height) / 2, s.width, s.height}, ctx);
            }
            return;
        }
        case NodeKind::progress: {
            if (Record* c = firstContent(r)) {
                Size s = measure(c, {rect.width, std::nullopt});
                place(c, {rect.x + (rect.width - s.width) / 2, rect.maxY() - s.height, s.width, s.height}, ctx);
            }
            return;
        }
        default:
            return;
        }
    }

    void placeNavigation(Record* r, Rect rect, PlaceContext ctx) {
        NavigationContext* nav = r->navigation;
        if (!nav || nav->screens.empty()) {
            barDrawn(r, nullptr, nullptr);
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
                Size s = measure(item, {});
                place(item, {x, bar.midY() - s.height / 2, s.width, s.height}, ctx);
                x += s.width + 8;
            }
            // From the trailing edge inwards, 8 points apart as drawn: an
            // item drawing past its frame (a badge moved onto its corner)
            // keeps that spacing from the next one too.
            double edge = rect.maxX() - 8;
            for (std::size_t i = trailing.size(); i-- > 0;) {
                Size s = measure(trailing[i], {});
                Rect at{edge - s.width, bar.midY() - s.height / 2, s.width, s.height};
                place(trailing[i], at, ctx);
                Rect drawn = drawnExtent(*trailing[i]);
                if (drawn.maxX() > edge + 0.5) {
                    at.x -= drawn.maxX() - edge;
                    place(trailing[i], at, ctx);
                    drawn = drawnExtent(*trailing[i]);
                }
                edge = std::min(at.x, drawn.x) - 8;
            }
            // Centred in the bar, but moved (or narrowed) so that it stays
            // clear of the buttons on either side, with the bar's spacing.
            const double leadingEnd = x, trailingStart = trailing.empty() ? rect.maxX() : edge;
            for (Record* item : principal) {
                Size s = measure(item, {});
                // Narrowed, it keeps to the bar's height: a word that no longer
                // fits is cut short rather than broken onto lines below the bar.
                if (s.width > trailingStart - leadingEnd) s = measure(item, {std::max(0.0, trailingStart - leadingEnd), kBarHeight});
                double px = std::max(leadingEnd, std::min(bar.midX() - s.width / 2, trailingStart - s.width));
                place(item, {px, bar.midY() - s.height / 2, s.width, s.height}, ctx);
            }
        }
        auto placeBar = [&](std::vector<Record*>& items, Rect bar, PlaceContext at) {
            // Inset from the window's edges as the top bar's items are.
            bar = {bar.x + 8, bar.y, std::max(0.0, bar.width - 16), bar.height};
            double w = items.empty() ? 0 : bar.width / double(items.size());
            for (std::size_t i = 0; i < items.size(); ++i) {
                Rect cell{bar.x + w * double(i), bar.y, w, bar.height};
                Size s = measure(items[i], {cell.width, cell.height});
                place(items[i], aligned(cell, s, Alignment::center), at);
            }
        };
        if (!bottom.empty()) {
            Rect bar{rect.x, content.maxY() - kBarHeight, rect.width, kBarHeight};
            content.height -= kBarHeight;
            placeBar(bottom, bar, ctx);
        }
        // The keyboard's bar lies along the bottom of the layer, whose
        // content was laid out above it (layoutLayer), wherever the stack is.
        if (!keyboard.empty() && r->serial == im_.keyboardBarStack && r->layer) {
            PlaceContext onBar = ctx;
            onBar.clip = r->layer->frame;
            placeBar(keyboard, keyboardBarRect(*r->layer), onBar);
        }
        place(top, content, ctx);
        // A bar without a background of its own shows the screen's backdrop
        // behind its title and buttons: the screen's outermost background
        // reaches up under the bar.
        if (barShown && chrome.barBackgroundHidden) extendBackdrop(top, content, rect, ctx);
        barDrawn(r, nav, &chrome);
    }

    // Where a placed view and everything in it are drawn.
    Rect drawnExtent(const Record& r) const {
        Rect out = r.frame;
        for (const auto& c : r.children)
            if (c->placedPass == pass_ && c->laidOut && !c->hiddenByModifier && c->layer == r.layer && c->role != Role::sheet) {
                Rect in = drawnExtent(*c);
                if (in.isEmpty()) continue;
                double x = std::min(out.x, in.x), y = std::min(out.y, in.y);
                out = {x, y, std::max(out.maxX(), in.maxX()) - x, std::max(out.maxY(), in.maxY()) - y};
            }
        return out;
    }

    // What the stack's bar is drawn from besides its places (Draw.cpp's
    // navigationStack): the top screen, whether one is under it, its title,
    // scheme and items, and which of those were placed. The bar is drawn
    // anew when it differs.
    void barDrawn(Record* r, const NavigationContext* nav, const ScreenChrome* chrome) {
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
            if (im_.comparesDrawnValues) im_.drawChanged(*r);
            r->drawnValues = std::move(key);
        }
    }

    void extendBackdrop(Record* screen, Rect content, Rect stack, PlaceContext ctx) {
        Record* x = screen;
        for (int depth = 0; x && depth < 16; ++depth) {
            for (auto& c : x->children)
                if (c->role == Role::background && c->laidOut && std::abs(c->frame.y - content.y) < 0.5) {
                    Rect under{c->frame.x, stack.y, c->frame.width, c->frame.maxY() - stack.y};
                    place(c.get(), under, ctx);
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

    // What each record answered to each proposal, by its layout epoch: open
    // addressing in one array per host, kept from pass to pass (a layout
    // asks it thousands of times). A pass that keeps nothing empties it by
    // moving the generation. Kept, it gathers answers of epochs gone by:
    // once they outnumber the rest, only the answers of records' current
    // epochs are carried into a table sized for them.
    class MeasureCache {
    public:
        MeasureCache(ViewHost::Impl& im, bool keep) {
            if (!im.layoutCache) im.layoutCache = std::make_shared<Table>();
            table_ = static_cast<Table*>(im.layoutCache.get());
            Table& t = table();
            if (t.slots.empty()) t.resize(1024);
            if (!keep) {
                ++t.generation;
                t.count = 0;
                // A first render with every row built leaves it far bigger
                // than a render after needs: scattered look-ups miss the
                // processor's caches.
                std::size_t want = 1024;
                while (want < 4 * t.used) want *= 2;
                if (t.slots.size() > 4 * want) t.resize(want);
                t.live = 0;
            } else if (t.count > 2 * t.live + 1024) {
                t.compact(im);
            }
            t.used = 0;
        }
        const Size* find(const Key& k) const {
            Table& t = table();
            for (std::size_t i = KeyHash{}(k) & t.mask;; i = (i + 1) & t.mask) {
                const Slot& s = t.slots[i];
                if (s.generation != t.generation) return nullptr;
                if (s.key == k) {
                    ++t.used;
                    return &s.value;
                }
            }
        }
        void insert(const Key& k, Size v) {
            Table& t = table();
            if ((t.count + 1) * 2 > t.slots.size()) t.resize(t.slots.size() * 2);
            t.put(k, v);
            ++t.used;
        }

    private:
        struct Slot {
            Key key{};
            Size value{};
            std::uint64_t generation = 0;
        };
        struct Table {
            std::vector<Slot> slots;
            std::size_t mask = 0;
            std::size_t count = 0;
            std::size_t used = 0;  // answers found or made in this pass
            std::size_t live = 0;  // answers of current epochs at the last compaction
            std::uint64_t generation = 1;
            void put(const Key& k, Size v) {
                for (std::size_t i = KeyHash{}(k) & mask;; i = (i + 1) & mask) {
                    Slot& s = slots[i];
                    if (s.generation != generation) {
                        s = Slot{k, v, generation};
                        ++count;
                        return;
                    }
                    if (s.key == k) {
                        s.value = v;
                        return;
                    }
                }
            }
            // Keeps the answers of the records' current epochs alone.
            void compact(const ViewHost::Impl& im) {
                std::unordered_map<const Record*, std::uint64_t> epochs;
                epochs.reserve(im.bySerial.size());
                for (auto& [serial, r] : im.bySerial) epochs.emplace(r, r->layoutEpoch);
                std::vector<Slot> keptSlots;
                for (auto& s : slots) {
                    if (s.generation != generation) continue;
                    auto it = epochs.find(s.key.record);
                    if (it != epochs.end() && it->second == s.key.epoch) keptSlots.push_back(s);
                }
                std::size_t size = 1024;
                while (size < 4 * keptSlots.size()) size *= 2;
                ++generation;
                slots.assign(size, Slot{});
                mask = size - 1;
                count = 0;
                for (auto& s : keptSlots) put(s.key, s.value);
                live = count;
            }
            void resize(std::size_t size) {
                std::vector<Slot> old = std::move(slots);
                slots.assign(size, Slot{});
                mask = size - 1;
                count = 0;
                for (auto& s : old)
                    if (s.generation == generation) put(s.key, s.value);
            }
        };
        Table& table() const { return *table_; }
        Table* table_ = nullptr;
    };

    ViewHost::Impl& im_;
    const TextMeasurer& tm_;
    MeasureCache cache_;
    bool reuse_ = false;
    std::uint64_t pass_ = 0;
    bool sharingTextScale_ = false;
    // A lazy stack's rows and runs of unbuilt rows, once per pass.
    std::unordered_map<const Record*, std::vector<LazyItem>> lazyItems_;
    // The scroll views being placed, innermost last: where their content's
    // origin is on screen, and the part of the screen they show.
    struct ScrollFrame {
        Record* scroll;
        Point origin;
        Rect view;
    };
    std::vector<ScrollFrame> scrollFrames_;
};

void clearLayout(Record& r) {
    r.laidOut = false;
    for (auto& c : r.children) clearLayout(*c);
}

// Detents and dismissal of a sheet, looked up in its content.
void sheetOptions(Record* r, Layer& layer) {
    for (const Mod* m : r->mods) {
        if (m->kind == ModKind::presentationDetents && layer.detents.empty())
            layer.detents = std::any_cast<const std::vector<PresentationDetent>&>(m->data);
        if (m->kind == ModKind::interactiveDismissDisabled && std::any_cast<bool>(m->data)) layer.interactiveDismissDisabled = true;
    }
    for (auto& c : r->children)
        if (c->role == Role::content || c->role == Role::screen) sheetOptions(c.get(), layer);
}

// Whether what presents a layer has the regular horizontal size class.
bool regularWidth(const Layer& layer) {
    const Record* presenter = layer.presenter;
    if (!presenter || !presenter->env) return false;
    const std::any* value = presenter->env->find(typeKey<HorizontalSizeClassKey>());
    auto sizeClass = value ? std::any_cast<const HorizontalSizeClassKey::Value&>(*value) : HorizontalSizeClassKey::defaultValue();
    return sizeClass == UserInterfaceSizeClass::regular;
}

// Where an open menu may show: the content area of the screen it is on
// (under that screen's bar and above its bottom bars), within its layer.
Rect menuArea(const Record& menu, Rect full) {
    Rect area = full;
    if (menu.layer && menu.layer->kind != LayerKind::root && menu.layer->frame.width > 0)
        area = area.intersection(menu.layer->frame);
    for (const Record* x = menu.parent; x; x = x->parent)
        if (x->role == Role::screen && x->layer == menu.layer && x->laidOut) {
            area = area.intersection(x->frame);
            break;
        }
    return area.height > 0 ? area : full;
}

// The layer's room for its content: all of it, or, while a field in it is
// edited under a keyboard bar, what the bar leaves above it. Scroll views
// and forms end at the bar, so what is under it can be scrolled up.
Rect Engine::aboveKeyboard(const Layer& layer) const {
    Record* stack = im_.record(im_.keyboardBarStack);
    if (!stack || stack->layer != &layer) return layer.frame;
    Rect area = layer.frame;
    area.height = std::max(0.0, area.height - kKeyboardBarHeight);
    return area;
}

void Engine::layoutLayer(Layer& layer, Size viewport) {
    Rect full{0, 0, viewport.width, viewport.height};
    PlaceContext ctx{full, 1, false, im_.animator.transaction()};
    switch (layer.kind) {
    case LayerKind::root:
    case LayerKind::fullScreenCover:
    case LayerKind::fileImporter:
    case LayerKind::photosPicker:
        layer.frame = full;
        if (layer.kind == LayerKind::fullScreenCover) layer.interactiveDismissDisabled = true;
        if (layer.content) {
            Rect area = aboveKeyboard(layer);
            Size s = measure(layer.content, {area.width, area.height});
            place(layer.content, aligned(area, s, Alignment::center), ctx);
        }
        return;
    case LayerKind::sheet: {
        if (layer.content) sheetOptions(layer.content, layer);
        layer.formSheet = regularWidth(layer);
        double h = viewport.height;
        if (layer.formSheet) {
            // A tablet's form sheet: a card in the middle of the window, its
            // detents left for compact widths.
            const double w = std::min(kFormSheetSize.width, viewport.width - 2 * kFormSheetMargin);
            h = std::min(kFormSheetSize.height, viewport.height - 2 * kFormSheetMargin);
            layer.frame = {(viewport.width - w) / 2, (viewport.height - h) / 2, w, h};
        } else if (!layer.detents.empty()) {
            auto& d = layer.detents.front();
            switch (d.kind) {
            case PresentationDetent::Kind::medium: h = viewport.height / 2; break;
            case PresentationDetent::Kind::large: h = viewport.height; break;
            case PresentationDetent::Kind::fraction: h = viewport.height * d.value; break;
            case PresentationDetent::Kind::height: h = std::min(viewport.height, d.value); break;
            }
        }
        if (!layer.formSheet) layer.frame = {0, viewport.height - h, viewport.width, h};
        ctx.clip = layer.frame;
        if (layer.content) {
            Rect area = aboveKeyboard(layer);
            Size s = measure(layer.content, {area.width, area.height});
            place(layer.content, aligned(area, s, Alignment::center), ctx);
        }
        return;
    }
    case LayerKind::alert:
    case LayerKind::confirmationDialog: {
        bool dialog = layer.kind == LayerKind::confirmationDialog;
        // At a regular width a dialog's actions are not stretched across the
        // window: they keep a phone's width, in the middle, as an alert.
        const bool narrowDialog = dialog && regularWidth(layer);
        double width = narrowDialog ? kRegularDialogWidth : dialog ? viewport.width - 16 : 270;
        std::vector<Record*> parts;
        Record* presenter = layer.presenter;
        for (auto& c : presenter->children)
            if (c->layer == &layer && c->modIndex == layer.modIndex &&
                (c->role == Role::alertTitle || c->role == Role::alertMessage || c->role == Role::alertAction))
                parts.push_back(c.get());
        std::vector<Size> sizes;
        double total = 16;
        for (Record* p : parts) {
            bool button = p->role == Role::alertAction && p->kind() != NodeKind::textField;
            bool titleHidden = dialog && p->role == Role::alertTitle && layer.alert->titleVisibility != Visibility::visible;
            Size s = titleHidden ? Size{} : measure(p, {width - 32, std::nullopt});
            if (button) s.height = std::max(s.height, 44.0);
            sizes.push_back(s);
            total += s.height + 8;
        }
        double y = dialog && !narrowDialog ? viewport.height - total - 8 : (viewport.height - total) / 2;
        layer.frame = {(viewport.width - width) / 2, y, width, total};
        ctx.clip = layer.frame;
        y += 16;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            double w = parts[i]->role == Role::alertAction ? width - 32 : sizes[i].width;
            double x = parts[i]->role == Role::alertAction ? layer.frame.x + 16 : layer.frame.x + (width - sizes[i].width) / 2;
            if (parts[i]->role == Role::alertAction) measure(parts[i], {w, sizes[i].height});
            place(parts[i], {x, y, w, sizes[i].height}, ctx);
            y += sizes[i].height + 8;
        }
        return;
    }
    case LayerKind::menu: {
        Record* menu = layer.presenter;
        std::vector<Record*> items;
        for (auto& c : menu->children)
            if (c->role == Role::content && c->slot != "l") items.push_back(c.get());
        double width = 250;
        // A picker's choices leave room for the check mark at their end.
        const double itemWidth = width - (menu->kind() == NodeKind::picker ? 56 : 32);
        double y = menu->frame.maxY() + 4;
        double h = 0;
        std::vector<Size> sizes;
        for (Record* item : items) {
            Size s = measure(item, {itemWidth, std::nullopt});
            // A label that wraps keeps room above and below it, so that
            // the lines of neighbouring items do not run together.
            s.height = std::max(s.height + 20, 44.0);
            sizes.push_back(s);
            h += s.height;
        }
        // Under the control, else above it, within the screen's content
        // area (below its bar); one taller than that area scrolls in it.
        const Rect area = menuArea(*menu, full);
        const double shownHeight = std::min(h, area.height);
        if (y + h > area.maxY() && menu->frame.y - h - 4 >= area.y) y = menu->frame.y - h - 4;
        y = std::clamp(y, area.y, std::max(area.y, area.maxY() - shownHeight));
        const double scrolled = std::clamp(menu->scrollOffset.y, 0.0, h - shownHeight);
        menu->scrollOffset = {0, scrolled};
        // A picker's choices open under its value, at its trailing edge.
        double left = menu->kind() == NodeKind::picker || menu->kind() == NodeKind::datePicker ? menu->frame.maxX() - width
                                                                                               : menu->frame.x;
        // Kept clear of the window's sides, as a phone's menus are of the
        // screen's, rather than flush against one.
        constexpr double margin = 8;
        double x = std::clamp(left, margin, std::max(margin, viewport.width - width - margin));
        layer.frame = {x, y, width, shownHeight};
        ctx.clip = layer.frame;
        y -= scrolled;
        for (std::size_t i = 0; i < items.size(); ++i) {
            measure(items[i], {itemWidth, sizes[i].height});
            place(items[i], {x + 16, y, itemWidth, sizes[i].height}, ctx);
            y += sizes[i].height;
        }
        return;
    }
    }
}

// Brings each pending scroll target of a reader into view.
bool applyScrollTargets(Record& r) {
    bool changed = false;
    if (r.kind() == NodeKind::scrollViewReader && !r.pendingScrollTargets.empty()) {
        for (std::size_t i = 0; i < r.pendingScrollTargets.size(); ++i) {
            const std::string& id = r.pendingScrollTargets[i];
            auto anchor = r.pendingScrollAnchors[i];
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
            for (Record* s = target->parent; s && s != r.parent; s = s->parent) {
                if (!scrollAxesOf(*s)) continue;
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
                changed = true;
                break;
            }
        }
        r.pendingScrollTargets.clear();
        r.pendingScrollAnchors.clear();
    }
    for (auto& c : r.children) changed = applyScrollTargets(*c) || changed;
    return changed;
}

} // namespace

void ViewHost::Impl::layoutAll() {
    if (root) clearLayout(*root);
    bool keep = keepsLayoutOfUnchangedRecords;
    if (keep) {
        // Another viewport, measurer or language: nothing kept holds.
        std::string language = Localizer::shared().currentLanguage();
        if (host->viewport() != laidOutViewport || &host->textMeasurer() != laidOutMeasurer || language != laidOutLanguage) {
            keep = false;
            laidOutViewport = host->viewport();
            laidOutMeasurer = &host->textMeasurer();
            laidOutLanguage = std::move(language);
        }
        std::erase_if(volatileRecords, [&](const std::weak_ptr<Record*>& w) {
            auto live = w.lock();
            if (!live || !*live) return true;
            layoutChanged(**live);
            return false;
        });
    }
    // Marks from here on are for the next layout.
    ++changeMark;
    // While anything animates, and in the layout after (what was shown then
    // was on its way), placements follow the animator.
    bool animating = animator.enabled() && (animator.running() || animator.transaction());
    // Placed while the animator was off, records have told it nothing of
    // where they are: the first layout with it on tells it all.
    bool reuse = keep && !animating && !animatedLastLayout && (!animator.enabled() || animatorOnLastLayout);
    animatorOnLastLayout = animator.enabled();
    findKeyboardBar(*this);
    for (int pass = 0; pass < 2; ++pass) {
        // A second pass follows a scroll to an id, or to the caret of the
        // field being edited: offsets moved under everything measured and placed.
        Engine engine(*this, host->textMeasurer(), keep && pass == 0, reuse && pass == 0);
        for (auto& layer : layers) engine.layoutLayer(*layer, host->viewport());
        if (pass > 0) break;
        const bool targets = root && applyScrollTargets(*root);
        if (!targets && !revealCaretInScrollViews(*this)) break;
    }
    animatedLastLayout = animating || (animator.enabled() && animator.running());
    revealCaret(*this);
}

namespace {
bool sameLayoutEnv(const Env& a, const Env& b) {
    return a.font == b.font && a.weight == b.weight && a.design == b.design && a.bold == b.bold && a.italic == b.italic &&
           a.monospacedDigits == b.monospacedDigits && a.tracking == b.tracking && a.lineLimit == b.lineLimit &&
           a.lineRange == b.lineRange && a.truncation == b.truncation && a.minimumScaleFactor == b.minimumScaleFactor &&
           a.imageScale == b.imageScale &&
           a.buttonStyle == b.buttonStyle && a.controlSize == b.controlSize && a.toggleStyle == b.toggleStyle &&
           a.pickerStyle == b.pickerStyle && a.listStyle == b.listStyle && a.textFieldStyle == b.textFieldStyle &&
           a.datePickerStyle == b.datePickerStyle && a.labelsHidden == b.labelsHidden && a.inList == b.inList &&
           a.inMenu == b.inMenu && a.textCase == b.textCase && a.scrollContentBottomMargin == b.scrollContentBottomMargin;
}

bool sameFrame(const FrameOptions& a, const FrameOptions& b) {
    return a.width == b.width && a.height == b.height && a.minWidth == b.minWidth && a.idealWidth == b.idealWidth &&
           a.maxWidth == b.maxWidth && a.minHeight == b.minHeight && a.idealHeight == b.idealHeight &&
           a.maxHeight == b.maxHeight && a.alignment == b.alignment;
}

// Whether a modifier's data can change where or how big its view is laid
// out, or what the animator is told (shadows, opacities, offsets).
bool sameModLayout(const Mod& a, const Mod& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case ModKind::padding: return sameAs<EdgeInsets>(a.data, b.data);
    case ModKind::frame:
    case ModKind::flexFrame:
        return sameFrame(std::any_cast<const FrameData&>(a.data).options, std::any_cast<const FrameData&>(b.data).options);
    case ModKind::offset: return sameAs<Point>(a.data, b.data);
    case ModKind::fixedSize: {
        auto& x = std::any_cast<const FixedSizeData&>(a.data);
        auto& y = std::any_cast<const FixedSizeData&>(b.data);
        return x.horizontal == y.horizontal && x.vertical == y.vertical;
    }
    case ModKind::layoutPriority:
    case ModKind::opacity:
        return sameAs<double>(a.data, b.data);
    case ModKind::aspectRatio: {
        auto& x = std::any_cast<const AspectData&>(a.data);
        auto& y = std::any_cast<const AspectData&>(b.data);
        return x.ratio == y.ratio && x.mode == y.mode;
    }
    case ModKind::background:
    case ModKind::overlay:
    case ModKind::listRowBackground:
        return std::any_cast<const BackgroundData&>(a.data).alignment == std::any_cast<const BackgroundData&>(b.data).alignment;
    case ModKind::shadow: return sameAs<Shadow>(a.data, b.data);
    case ModKind::hidden: return sameAs<bool>(a.data, b.data);
    case ModKind::listRowInsets: return sameAs<std::optional<EdgeInsets>>(a.data, b.data);
    case ModKind::listRowSeparator: return sameAs<Visibility>(a.data, b.data);
    case ModKind::transition: return sameAs<Transition>(a.data, b.data);
    // The rest decorate, act or present: their views are children of their
    // own, and inherited settings are compared in the environment.
    default: return true;
    }
}

bool sameNodeLayout(const Record& r, const Node& a, const Node& b, const std::string& textBefore) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case NodeKind::text: return r.resolvedText == textBefore;
    case NodeKind::image: {
        auto& x = nodeData<ImageData>(a);
        auto& y = nodeData<ImageData>(b);
        return x.source == y.source && x.name == y.name && x.bitmap.width == y.bitmap.width &&
               x.bitmap.height == y.bitmap.height && x.bitmap.scale == y.bitmap.scale;
    }
    case NodeKind::spacer: return nodeData<SpacerData>(a).minLength == nodeData<SpacerData>(b).minLength;
    case NodeKind::vstack:
    case NodeKind::hstack:
    case NodeKind::zstack: {
        auto& x = nodeData<StackData>(a);
        auto& y = nodeData<StackData>(b);
        return x.horizontal == y.horizontal && x.vertical == y.vertical && x.spacing == y.spacing;
    }
    case NodeKind::progress:
        return nodeData<ProgressData>(a).value.has_value() == nodeData<ProgressData>(b).value.has_value();
    case NodeKind::customLayout:
        return nodeData<CustomLayoutData>(a).layout == nodeData<CustomLayoutData>(b).layout;
    // Sized by their children (compared on their own) and the environment.
    case NodeKind::empty:
    case NodeKind::shape:
    case NodeKind::color:
    case NodeKind::divider:
    case NodeKind::group:
    case NodeKind::forEach:
    case NodeKind::section:
    case NodeKind::component:
    case NodeKind::scrollViewReader:
    case NodeKind::asyncImage:
    case NodeKind::button:
    case NodeKind::navigationLink:
    case NodeKind::link:
    case NodeKind::shareLink:
    case NodeKind::menu:
    case NodeKind::photosPicker:
    case NodeKind::toggle:
    case NodeKind::stepper:
    case NodeKind::slider:
        return true;
    default:
        return false;
    }
}

// Kinds whose layout reads what no rebuild reports: a binding's current
// value, scroll offsets, lazy rows' remembered sizes, the viewport, the
// focused field.
bool layoutIsVolatile(NodeKind k) {
    switch (k) {
    case NodeKind::textField:
    case NodeKind::picker:
    case NodeKind::datePicker:
    case NodeKind::lazyVStack:
    case NodeKind::lazyHStack:
    case NodeKind::lazyVGrid:
    case NodeKind::list:
    case NodeKind::form:
    case NodeKind::scrollView:
    case NodeKind::geometryReader:
    case NodeKind::navigationStack:
        return true;
    default:
        return false;
    }
}
} // namespace

void ViewHost::Impl::layoutChanged(Record& r) {
    for (Record* x = &r; x && x->markedIn != changeMark; x = x->parent) {
        x->markedIn = changeMark;
        x->layoutEpoch = ++gLayoutEpochs;
        // A sheet's, an alert's or an open menu's content is laid out in its
        // layer: what presents it measures and places nothing of it.
        if (x->parent && x->parent->layer != x->layer) break;
    }
}

void ViewHost::Impl::compareLayout(Record& r, bool fresh, const View& before, const Env* envBefore, const std::string& textBefore) {
    if (!r.layoutVolatile && layoutIsVolatile(r.kind())) {
        r.layoutVolatile = true;
        volatileRecords.push_back(r.alive);
    }
    if (fresh || r.layoutVolatile || !envBefore) {
        layoutChanged(r);
        return;
    }
    bool same = &before.node() == &r.view.node() ? r.kind() != NodeKind::text || r.resolvedText == textBefore
                                                  : sameNodeLayout(r, before.node(), r.view.node(), textBefore);
    if (same && before.modifiers() != r.view.modifiers()) {
        std::size_t i = r.mods.size();
        for (const ModLink* l = before.modifiers().get(); same && l; l = l->inner.get())
            same = i > 0 && sameModLayout(l->mod, *r.mods[--i]);
        same = same && i == 0;
    }
    if (same && envBefore != r.env.get()) same = sameLayoutEnv(*envBefore, *r.env);
    if (!same) layoutChanged(r);
}

std::string detail::shownText(const Record& r) {
    switch (r.kind()) {
    case NodeKind::text: return r.resolvedText;
    case NodeKind::textField: return r.data<TextFieldData>().text.get();
    default: break;
    }
    std::string out;
    for (auto& c : r.children) {
        if (c->role != Role::content) continue;
        std::string s = shownText(*c);
        if (s.empty()) continue;
        if (!out.empty()) out += " ";
        out += s;
    }
    return out;
}

std::string detail::pickerSelectionText(const Record& picker) { return Engine::selectedOptionText(&picker); }

std::string detail::datePickerText(const Record& picker) {
    auto& d = picker.data<DatePickerData>();
    auto when = d.selection.get();
    switch (d.options.displayedComponents) {
    case DatePickerComponents::date: return formatDate(when, DateStyle::medium, DateStyle::none);
    case DatePickerComponents::hourAndMinute: return formatDate(when, DateStyle::none, DateStyle::shortStyle);
    case DatePickerComponents::dateAndTime: break;
    }
    return formatDate(when, DateStyle::medium, DateStyle::shortStyle);
}

double detail::datePickerControlWidth(const Record& picker, const TextMeasurer& measurer) {
    double text = measurer.measure(datePickerText(picker), picker.env->resolvedFont(), std::nullopt, 1).size.width;
    return std::ceil(text) + 2 * kDatePickerPadding;
}
const std::any* detail::pickerTag(const Record& option) { return Engine::tagOf(option); }

detail::FittedText detail::fitText(const TextMeasurer& measurer, const std::string& text, const Env& env,
                                   std::optional<double> width) {
    FittedText fit{env.resolvedFont(), {}};
    fit.measured = measurer.measure(text, fit.font, width, env.lineLimit);
    if (!fit.measured.truncated || !width || env.minimumScaleFactor >= 1 || text.empty()) return fit;
    // Quarter points from the top down, the first that fits. A text placed
    // in the width it answered finds that size again (each larger one did not
    // fit the wider offer, and the one found fits its own width), so what is
    // drawn is what was measured; a search that jumps could land elsewhere.
    const double least = fit.font.size * env.minimumScaleFactor;
    Font font = fit.font;
    for (double size = std::ceil(fit.font.size * 4 - 1) / 4;; size -= 0.25) {
        font.size = std::max(size, least);
        TextMeasurer::Result r = measurer.measure(text, font, width, env.lineLimit);
        if (!r.truncated || font.size <= least) return {font, r};
    }
}

bool detail::pickerOpensMenu(const Record& picker) {
    if (picker.kind() != NodeKind::picker || !picker.env) return false;
    switch (picker.env->pickerStyle) {
    case PickerStyle::automatic:
    case PickerStyle::menu:
    case PickerStyle::navigationLink: return true;
    default: return false;
    }
}

TextMeasurer::Result FixedTextMeasurer::measure(const std::string& text, const Font& font, std::optional<double> width,
                                                std::optional<int> lineLimit) const {
    // Tracking widens every character's advance; the last one on a line
    // keeps no gap after it.
    double tracking = font.tracking;
    double charW = charWidth_ * font.size + tracking;
    double lineH = lineHeight_ * font.size;
    // Split into code points; only spaces and line breaks matter here, so
    // each is kept as its first byte (0 for a multi-byte one).
    std::string chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        chars.push_back(len == 1 ? char(c) : '\0');
        i += len;
    }
    std::vector<double> lines;  // widths, without trailing spaces
    double current = 0;
    int pendingSpaces = 0;
    std::size_t i = 0;
    auto fits = [&](double w) { return !width || w - tracking <= *width + 1e-9; };
    while (i < chars.size()) {
        if (chars[i] == '\n') {
            lines.push_back(current);
            current = 0;
            pendingSpaces = 0;
            ++i;
            continue;
        }
        if (chars[i] == ' ') {
            ++pendingSpaces;
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < chars.size() && chars[j] != ' ' && chars[j] != '\n') ++j;
        double wordW = double(j - i) * charW;
        double withSpaces = current + double(pendingSpaces) * charW;
        if (current > 0 && !fits(withSpaces + wordW)) {
            lines.push_back(current);
            withSpaces = 0;
        } else if (current == 0) {
            withSpaces = double(pendingSpaces) * charW;  // leading spaces count
        }
        pendingSpaces = 0;
        current = withSpaces;
        if (!fits(current + wordW)) {
            // Break the word between characters.
            for (std::size_t k = i; k < j; ++k) {
                if (current > 0 && !fits(current + charW)) {
                    lines.push_back(current);
                    current = 0;
                }
                current += charW;
            }
        } else {
            current += wordW;
        }
        i = j;
    }
    if (pendingSpaces && lines.empty() && current == 0) current = double(pendingSpaces) * charW;
    lines.push_back(current);
    // Trailing spaces do not widen a wrapped line.
    Result result;
    int count = int(lines.size());
    if (lineLimit && *lineLimit > 0 && count > *lineLimit) {
        result.truncated = true;
        count = *lineLimit;
    }
    double w = 0;
    for (int k = 0; k < count; ++k) w = std::max(w, lines[std::size_t(k)] > 0 ? lines[std::size_t(k)] - tracking : 0.0);
    if (width) w = std::min(w, *width);
    if (text.empty()) w = 0;
    result.size = {w, lineH * count};
    result.lines = count;
    return result;
}

} // namespace tundo::platform::ui
