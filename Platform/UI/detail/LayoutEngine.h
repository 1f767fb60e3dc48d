#pragma once

// The layout pass (LayoutEngine.cpp): a parent proposes a size, the child
// answers with the size it takes, the parent places it. The engine is the
// skeleton: it lays each record's modifiers out as levels around its node,
// innermost first, keeps what records answered by their layout epochs and
// where their placements went, and asks the node's kind to measure and to
// place the node itself (KindEntries::measure, ::place), which call back
// measure() and place() for the records the kind lays out.

#include "Platform/UI/detail/HostImpl.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tundo::platform::ui::detail {

// Between a stack's or a grid's children, unless given.
constexpr double kDefaultSpacing = 8;
// A size offered infinite space answers at least this when it grows with it.
constexpr double kUnbounded = 1e6;
constexpr double kBarHeight = 44;
constexpr double kRowMinHeight = 44;

inline double finiteOr(std::optional<double> v, double fallback) { return v && std::isfinite(*v) ? *v : fallback; }
// A proposal `by` smaller (an unbounded one stays so).
inline std::optional<double> shrink(std::optional<double> v, double by) {
    if (!v || !std::isfinite(*v)) return v;
    return std::max(0.0, *v - by);
}
inline double alignOffset(HorizontalAlignment a, double space, double size) {
    switch (a) {
    case HorizontalAlignment::leading: return 0;
    case HorizontalAlignment::center: return (space - size) / 2;
    case HorizontalAlignment::trailing: return space - size;
    }
    return 0;
}
inline double alignOffset(VerticalAlignment a, double space, double size) {
    switch (a) {
    case VerticalAlignment::top:
    case VerticalAlignment::firstTextBaseline: return 0;
    case VerticalAlignment::center: return (space - size) / 2;
    case VerticalAlignment::bottom:
    case VerticalAlignment::lastTextBaseline: return space - size;
    }
    return 0;
}
inline Rect aligned(const Rect& in, Size size, Alignment a) {
    return {in.x + alignOffset(a.horizontal, in.width, size.width), in.y + alignOffset(a.vertical, in.height, size.height),
            size.width, size.height};
}

// Drops what the layout keeps of epochs gone by, when enough of it may
// have gathered: true when it did.
bool tidyLayout(ViewHost::Impl& impl);

// What a placement hands down to what it places.
struct PlaceContext {
    Rect clip;
    double opacity = 1;
    bool hidden = false;
    // The animation that changes laid out here take (none: at once).
    const Animation* animation = nullptr;
};

// The engine as the kinds see it; the skeleton itself is LayoutEngine.cpp's.
class LayoutEngine {
public:
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // What `r` answers to `p` (kept while its layout epoch stays).
    Size measure(Record* r, ProposedSize p) { return measureLevel(r, int(r->mods.size()), p); }
    // Places `r` in `rect`: its modifiers' levels, then its node.
    void place(Record* r, Rect rect, PlaceContext ctx);

    ViewHost::Impl& host() const { return im_; }
    const TextMeasurer& measurer() const { return tm_; }
    std::uint64_t pass() const { return pass_; }
    // Its first content child (a wrapper's content, a control's label).
    static Record* firstContent(const Record* r);
    // Its label (its first content child) measured across `width`.
    Size labelSize(Record* r, std::optional<double> width);
    // `c` measured in `rect` and placed at its centre.
    void placeContentIn(Record* c, Rect rect, const PlaceContext& ctx);
    // A text measured across `width` at its fitted size (`atMost`: a smaller
    // font size it is measured at instead, 0: none); measureTextIn keeps to
    // the lines a proposed height has room for.
    TextMeasurer::Result measureText(const std::string& text, const Env& env, std::optional<double> width, double atMost = 0);
    Size measureTextIn(const std::string& text, const Env& env, ProposedSize p, double atMost = 0);
    // The size of `full` (the text measured across p.width) in the height
    // proposed: the lines that fit, measured again only when some do not.
    Size cutToHeight(const std::string& text, const Env& env, ProposedSize p, double atMost,
                     const TextMeasurer::Result& full);
    // Whether what a record worked out for layout in pass `pass` still holds.
    bool keptFrom(std::uint64_t pass) const { return pass >= im_.freshLayoutPass; }
    // The font size a text is measured at while its group shares the
    // smallest scale among its texts (SharedTextScale.h); 0: its own fit.
    double sharedTextSize(const Record& text) const;
    // The room a scroller's content has before and after it in this pass
    // (the insets at the safe area's edges around it), and all it adds
    // before and after its content along a vertical axis.
    EdgeInsets scrollerInsets(const Record* r) const { return r->safeAreaPass == pass_ ? r->safeAreaInsets : EdgeInsets{}; }
    double topMargin(const Record* r) const { return scrollerInsets(r).top; }
    double bottomMargin(const Record* r) const;
    // The scroll views being placed, innermost last: where their content's
    // origin is on screen, and the part of the screen they show.
    struct ScrollFrame {
        Record* scroll;
        Point origin;
        Rect view;
        Point requested;  // the offset asked for, before it was kept in bounds
    };
    std::vector<ScrollFrame>& scrollFrames() { return scrollFrames_; }
    // Where a placed view and everything in it are drawn.
    Rect drawnExtent(const Record& r) const;

    // What a kind works out once per pass for a record it measures many
    // times (a lazy stack's runs of rows), kept until the pass ends.
    struct Scratch {
        virtual ~Scratch() = default;
    };
    template <class T>
    T* scratch(const Record* r) const {
        auto it = scratch_.find(r);
        return it == scratch_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& keepScratch(const Record* r, std::unique_ptr<T> s) {
        T& kept = *s;
        scratch_[r] = std::move(s);
        return kept;
    }

protected:
    LayoutEngine(ViewHost::Impl& impl, const TextMeasurer& measurer) : im_(impl), tm_(measurer), pass_(++impl.layoutPass) {}
    ~LayoutEngine() = default;

    // What `r` answers at modifier level `level` (0: its node), kept
    // (LayoutEngine.cpp); worked out by the level (LayoutModifiers.cpp).
    Size measureLevel(Record* r, int level, ProposedSize p);
    Size measureMod(Record* r, int level, ProposedSize p);
    // Whether a modifier of this kind measures as the level below it does,
    // given the same proposal (measureMod's plain case).
    static bool passesProposal(ModKind kind);
    Size measureBase(Record* r, ProposedSize p);
    void placeLevel(Record* r, int level, Rect rect, PlaceContext ctx);
    void placeBase(Record* r, Rect rect, const PlaceContext& ctx);
    ProposedSize aspectProposal(Record* r, int level, ProposedSize p);
    // Insets at the safe area's edges: the room those from `level` out take
    // across `width`, those outside it, the scroller under them, and their
    // levels measured and placed.
    EdgeInsets insetRoom(Record* r, int level, std::optional<double> width, Size* own = nullptr);
    EdgeInsets roomAround(Record* r, int level, std::optional<double> width);
    Record* insetScroller(Record* r, int level) const;
    Size measureInsets(Record* r, int level, ProposedSize p);
    void placeInsets(Record* r, int level, Rect rect, PlaceContext ctx);

    ViewHost::Impl& im_;
    const TextMeasurer& tm_;
    std::uint64_t pass_ = 0;
    std::unordered_map<const Record*, std::unique_ptr<Scratch>> scratch_;
    std::vector<ScrollFrame> scrollFrames_;
};

// A presented layer laid out in the window: the root content, a sheet, an
// alert, an open menu (Layers.cpp).
void layOutLayer(LayoutEngine& engine, Layer& layer, Size viewport);

// A kind laid out as its label on its leading side and a box of
// `controlWidth` at its trailing side (a toggle, a stepper, a date picker):
// the label placed there, or hidden with the labels.
void placeLabelBeside(LayoutEngine& e, Record& r, Rect rect, const PlaceContext& ctx, double controlWidth);

} // namespace tundo::platform::ui::detail
