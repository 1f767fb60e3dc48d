// Progress views: a spinner over an optional label, or a bar filled to a
// value of a total.

#include "Platform/UI/Kinds/Progress.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/detail/Rebuild.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

// Builds progress nodes and supplies the functions that measure, place, draw and describe them.
// Whether ProgressData holds a value picks the form throughout: a bar with one, a spinner without.
// Measuring reserves a strip at the top for the indicator, which drawing paints directly, while
// placing puts the label child at the bottom. The heights used in measuring and drawing must
// therefore change together.
View ProgressView() { return makeNode(NodeKind::progress, ProgressData{}, {View()}); }
View ProgressView(const LocalizedString& label) { return makeNode(NodeKind::progress, ProgressData{}, {Text(label)}); }
View ProgressView(double value, double total) { return makeNode(NodeKind::progress, ProgressData{value, total}, {View()}); }

namespace detail {

namespace {

// A bar over its label, or a spinner over it.
Size measureProgress(LayoutEngine& engine, Record& r, ProposedSize p) {
    auto& d = r.data<ProgressData>();
    Size label = engine.labelSize(&r, p.width);
    // The bar is 4 high, plus a gap of 4 when the label has height: a label 10 high gives 4 + 10 +
    // 4 = 18.
    if (d.value) return {finiteOr(p.width, 100), 4 + (label.height > 0 ? label.height + 4 : 0)};
    return {std::max(20.0, label.width), 20 + (label.height > 0 ? label.height + 8 : 0)};
}
void placeProgress(LayoutEngine& engine, Record& r, Rect rect, const PlaceContext& ctx) {
    if (Record* c = engine.firstContent(&r)) {
        Size s = engine.measure(c, {rect.width, std::nullopt});
        // Centred and set against the bottom edge, so height beyond the measured size widens the
        // gap under the indicator.
        engine.place(c, {rect.x + (rect.width - s.width) / 2, rect.maxY() - s.height, s.width, s.height}, ctx);
    }
}
bool sameProgressLayout(const Node& a, const Node& b) {
    // Only gaining or losing the value changes the size; going from 0.2 to 0.5 moves the fill
    // alone, which sameProgressDrawing catches.
    return nodeData<ProgressData>(a).value.has_value() == nodeData<ProgressData>(b).value.has_value();
}

void drawProgress(Painter& p, const Record& r) {
    const Env& env = *r.env;
    const Rect rect = r.contentFrame;
    auto& d = r.data<ProgressData>();
    if (d.value) {
        Rect track{rect.x, rect.y, rect.width, 4};
        p.fill(track, Color::gray.opacity(0.3), Capsule());
        // A total of zero or less draws an empty bar instead of dividing by it. 3 of 4 fills 0.75
        // of the track, and 5 of 4 is held at the full width.
        double f = d.total > 0 ? std::clamp(*d.value / d.total, 0.0, 1.0) : 0;
        p.fill({track.x, track.y, track.width * f, 4}, env.tint.value_or(Color::accentColor), Capsule());
    } else {
        p.stroke({rect.midX() - 10, rect.y, 20, 20}, env.tint.value_or(Color::gray), Circle(), 2);
    }
    p.children(r);
}
bool sameProgressDrawing(const Node& a, const Node& b) {
    auto& x = nodeData<ProgressData>(a);
    auto& y = nodeData<ProgressData>(b);
    return x.value == y.value && x.total == y.total;
}


// A bar filled to its value, or busy (a spinner).
void progressAccessible(const ViewHost::Impl&, const Record& r, AccessibleNode& n) {
    const auto& d = r.data<ProgressData>();
    n.role = AccessibleRole::progressBar;
    if (!d.value) {
        n.states |= AccessibleState::busy;
        return;
    }
    n.range = AccessibleNode::Range{*d.value, 0, d.total, 0};
    // The percentage is clamped as the drawn fill is: 1 of 3 reads "33%". Without a positive total
    // no text is set.
    if (d.total > 0) n.value = std::to_string(int(std::lround(100 * std::clamp(*d.value / d.total, 0.0, 1.0)))) + "%";
}

} // namespace

constinit const KindEntries progressKind{.rebuild = rebuildLabel,
                                         .measure = measureProgress,
                                         .place = placeProgress,
                                         .sameLayout = sameProgressLayout,
                                         .draw = drawProgress,
                                         .sameDrawing = sameProgressDrawing,
                                         .drawsPlacesOfItsOwn = always,
                                         .accessible = progressAccessible};

} // namespace detail

} // namespace tundo::platform::ui
