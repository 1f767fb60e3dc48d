// Leaves that fill what they are given: the empty view, shapes, colours,
// spacers and dividers.

#include "Platform/UI/Kinds/Shapes.h"
#include "Platform/UI/detail/LayoutEngine.h"
#include "Platform/UI/detail/Painter.h"

#include <algorithm>

namespace tundo::platform::ui {

using namespace detail;

// Builds the nodes for colours, gradients, shapes, spacers and dividers, and supplies the entries
// that measure, compare and draw them. A constructor or factory packs its arguments into a node's
// data; layout later calls the kind's measure entry with a proposed size, and drawing reads the
// same data back with the record's content frame. Spacers and dividers also look up the tree,
// since the enclosing stack decides which way they run. The KindEntries tables at the end tie
// these functions to their kinds.
View::View(const Color& color) : View(makeNode(NodeKind::color, ColorData{color})) {}
View::View(const LinearGradient& gradient) : View(makeNode(NodeKind::color, ColorData{gradient})) {}
// The style and line width given here are not read for this paint: drawShape takes the colour from
// the record's environment instead.
View::View(const ShapeValue& shape)
    : View(makeNode(NodeKind::shape, ShapeData{shape, ShapeData::Paint::foreground, Color::primary, 1})) {}

View ShapeValue::fill(const ShapeStyle& style) const {
    return makeNode(NodeKind::shape, ShapeData{*this, ShapeData::Paint::fill, style, 1});
}
View ShapeValue::stroke(const ShapeStyle& style, double lineWidth) const {
    return makeNode(NodeKind::shape, ShapeData{*this, ShapeData::Paint::stroke, style, lineWidth});
}
View ShapeValue::strokeBorder(const ShapeStyle& style, double lineWidth) const {
    return makeNode(NodeKind::shape, ShapeData{*this, ShapeData::Paint::strokeBorder, style, lineWidth});
}

View Spacer(std::optional<double> minLength) { return makeNode(NodeKind::spacer, SpacerData{minLength}); }
View Divider() { return makeNode(NodeKind::divider); }

namespace detail {

namespace {

// Shapes and colours fill what they are offered.
Size measureFilling(LayoutEngine&, Record&, ProposedSize p) { return {p.width.value_or(10), p.height.value_or(10)}; }

// The stack that lays a record out, skipping transparent wrappers.
NodeKind layoutParentKind(const Record* r) {
    for (const Record* p = r->parent; p; p = p->parent) {
        NodeKind k = p->kind();
        // A spacer in a ForEach in an HStack thus sees the HStack and grows across.
        if (k == NodeKind::forEach || k == NodeKind::group || k == NodeKind::component) continue;
        return k;
    }
    // No enclosing layout: this matches neither stack test, so callers take their fallback.
    return NodeKind::empty;
}

// A spacer grows along its stack's axis, from its least length.
Size measureSpacer(LayoutEngine&, Record& r, ProposedSize p) {
    double minLength = r.data<SpacerData>().minLength.value_or(0);
    NodeKind parent = layoutParentKind(&r);
    // With a least length of 8, an offer of 30 gives 30, while 5 or no offer gives 8. An infinite
    // offer comes back infinite, which is how a stack tells that the spacer grows without bound.
    if (parent == NodeKind::hstack || parent == NodeKind::lazyHStack)
        return {std::max(minLength, p.width.value_or(minLength)), 0};
    if (parent == NodeKind::vstack || parent == NodeKind::lazyVStack)
        return {0, std::max(minLength, p.height.value_or(minLength))};
    // Outside a stack there is no single axis, so it fills both; the least length only stands in
    // for a missing offer.
    return {p.width.value_or(minLength), p.height.value_or(minLength)};
}
bool sameSpacerLayout(const Node& a, const Node& b) {
    return nodeData<SpacerData>(a).minLength == nodeData<SpacerData>(b).minLength;
}

// A divider is a line across its stack's axis.
Size measureDivider(LayoutEngine&, Record& r, ProposedSize p) {
    NodeKind parent = layoutParentKind(&r);
    if (parent == NodeKind::hstack || parent == NodeKind::lazyHStack) return {1, p.height.value_or(0)};
    // Any parent but a horizontal stack, or none, gets a horizontal line; with no width offered it
    // is 0 wide.
    return {p.width.value_or(0), 1};
}

void drawShape(Painter& p, const Record& r) {
    auto& d = r.data<ShapeData>();
    const Rect rect = r.contentFrame;
    switch (d.paint) {
    case ShapeData::Paint::foreground: p.fill(rect, p.foregroundOf(*r.env), d.shape); break;
    case ShapeData::Paint::fill: p.fill(rect, d.style, d.shape); break;
    case ShapeData::Paint::stroke: p.stroke(rect, d.style, d.shape, d.lineWidth); break;
    case ShapeData::Paint::strokeBorder: {
        // Half the line comes off each side: a width of 4 in a 100 by 50 frame strokes a 96 by 46
        // rect, 2 in from the corner.
        double inset = d.lineWidth / 2;
        p.stroke({rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset}, d.style, d.shape, d.lineWidth);
        break;
    }
    }
}
bool sameShapeDrawing(const Node& a, const Node& b) {
    auto& x = nodeData<ShapeData>(a);
    auto& y = nodeData<ShapeData>(b);
    return x.shape == y.shape && x.paint == y.paint && x.style == y.style && x.lineWidth == y.lineWidth;
}
// A border stroked inside the frame is drawn at places of its own.
bool shapeDrawsPlacesOfItsOwn(const Record& r) { return r.data<ShapeData>().paint == ShapeData::Paint::strokeBorder; }

void drawColor(Painter& p, const Record& r) { p.fill(r.contentFrame, r.data<ColorData>().style, Rectangle()); }
bool sameColorDrawing(const Node& a, const Node& b) { return nodeData<ColorData>(a).style == nodeData<ColorData>(b).style; }

void drawDivider(Painter& p, const Record& r) { p.fill(r.contentFrame, Color::gray.opacity(0.4), Rectangle()); }

} // namespace

constinit const KindEntries emptyKind{};
// No sameLayout entry here or for colours: measureFilling reads only the proposal, never the
// node's data.
constinit const KindEntries shapeKind{.measure = measureFilling,
                                      .draw = drawShape,
                                      .sameDrawing = sameShapeDrawing,
                                      .drawsPlacesOfItsOwn = shapeDrawsPlacesOfItsOwn};
constinit const KindEntries colorKind{.measure = measureFilling, .draw = drawColor, .sameDrawing = sameColorDrawing};
constinit const KindEntries spacerKind{.measure = measureSpacer, .sameLayout = sameSpacerLayout};
constinit const KindEntries dividerKind{.measure = measureDivider, .draw = drawDivider};

} // namespace detail

} // namespace tundo::platform::ui
