// Leaves that fill what they are given: the empty view, shapes, colours,
// spacers and dividers.

#include "Platform/UI/Kinds/Shapes.h"
#include "Platform/UI/detail/Painter.h"

namespace tundo::platform::ui {

using namespace detail;

View::View(const Color& color) : View(makeNode(NodeKind::color, ColorData{color})) {}
View::View(const LinearGradient& gradient) : View(makeNode(NodeKind::color, ColorData{gradient})) {}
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

void drawShape(Painter& p, const Record& r) {
    auto& d = r.data<ShapeData>();
    const Rect rect = r.contentFrame;
    switch (d.paint) {
    case ShapeData::Paint::foreground: p.fill(rect, p.foregroundOf(*r.env), d.shape); break;
    case ShapeData::Paint::fill: p.fill(rect, d.style, d.shape); break;
    case ShapeData::Paint::stroke: p.stroke(rect, d.style, d.shape, d.lineWidth); break;
    case ShapeData::Paint::strokeBorder: {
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
constinit const KindEntries shapeKind{.draw = drawShape, .sameDrawing = sameShapeDrawing, .drawsPlacesOfItsOwn = shapeDrawsPlacesOfItsOwn};
constinit const KindEntries colorKind{.draw = drawColor, .sameDrawing = sameColorDrawing};
constinit const KindEntries spacerKind{};
constinit const KindEntries dividerKind{.draw = drawDivider};

} // namespace detail

} // namespace tundo::platform::ui
