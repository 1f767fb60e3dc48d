#include "Platform/UI/Style.h"

#include <cstdio>
#include <ostream>

namespace tundo::platform::ui {

namespace {
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

std::string describe(const Rect& r) {
    return "(" + number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) { return out << describe(rect); }
std::ostream& operator<<(std::ostream& out, const Size& size) { return out << number(size.width) << "x" << number(size.height); }

Color Color::hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

std::string Color::describe() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5));
    std::string s = buf;
    if (a != 1) s += "@" + number(a);
    return s;
}

LinearGradient LinearGradient::of(std::vector<Color> colors, UnitPoint start, UnitPoint end) {
    LinearGradient g;
    g.startPoint = start;
    g.endPoint = end;
    for (std::size_t i = 0; i < colors.size(); ++i)
        g.stops.push_back({colors[i], colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1)});
    return g;
}

std::string describe(const ShapeStyle& style) {
    if (auto* c = std::get_if<Color>(&style)) return c->describe();
    if (auto* g = std::get_if<LinearGradient>(&style)) {
        std::string s = "gradient(";
        for (std::size_t i = 0; i < g->stops.size(); ++i) s += (i ? "," : "") + g->stops[i].color.describe();
        return s + ")";
    }
    static const char* names[] = {"ultraThin", "thin", "regular", "thick", "ultraThick", "bar"};
    return std::string("material(") + names[int(std::get<Material>(style))] + ")";
}

namespace {
double styleSize(TextStyle s) {
    switch (s) {
    case TextStyle::largeTitle: return 34;
    case TextStyle::title: return 28;
    case TextStyle::title2: return 22;
    case TextStyle::title3: return 20;
    case TextStyle::headline: return 17;
    case TextStyle::subheadline: return 15;
    case TextStyle::body: return 17;
    case TextStyle::callout: return 16;
    case TextStyle::footnote: return 13;
    case TextStyle::caption: return 12;
    case TextStyle::caption2: return 11;
    }
    return 17;
}
const char* styleName(TextStyle s) {
    static const char* names[] = {"largeTitle", "title", "title2", "title3", "headline", "subheadline",
                                  "body", "callout", "footnote", "caption", "caption2"};
    return names[int(s)];
}
} // namespace

Font Font::textStyle(TextStyle style, FontDesign design) {
    Font f;
    f.style = style;
    f.size = styleSize(style);
    f.weight = style == TextStyle::headline ? FontWeight::semibold : FontWeight::regular;
    f.design = design;
    return f;
}
Font Font::system(double size, FontWeight weight, FontDesign design) {
    Font f;
    f.size = size;
    f.weight = weight;
    f.design = design;
    return f;
}
Font Font::custom(std::string family, double size) {
    Font f;
    f.size = size;
    f.family = std::move(family);
    return f;
}

std::string Font::describe() const {
    static const char* weights[] = {"ultraLight", "thin", "light", "regular", "medium", "semibold", "bold", "heavy", "black"};
    static const char* designs[] = {"", "rounded", "monospaced", "serif"};
    std::string s = style ? styleName(*style) : (family.empty() ? "system" : family);
    s += " " + number(size);
    if (weight != FontWeight::regular && !(style == TextStyle::headline && weight == FontWeight::semibold))
        s += std::string(" ") + weights[int(weight)];
    if (design != FontDesign::standard) s += std::string(" ") + designs[int(design)];
    if (italic) s += " italic";
    if (monospacedDigits) s += " monoDigits";
    if (tracking != 0) s += " tracking " + number(tracking);
    return s;
}

const Font Font::largeTitle = Font::textStyle(TextStyle::largeTitle);
const Font Font::title = Font::textStyle(TextStyle::title);
const Font Font::title2 = Font::textStyle(TextStyle::title2);
const Font Font::title3 = Font::textStyle(TextStyle::title3);
const Font Font::headline = Font::textStyle(TextStyle::headline);
const Font Font::subheadline = Font::textStyle(TextStyle::subheadline);
const Font Font::body = Font::textStyle(TextStyle::body);
const Font Font::callout = Font::textStyle(TextStyle::callout);
const Font Font::footnote = Font::textStyle(TextStyle::footnote);
const Font Font::caption = Font::textStyle(TextStyle::caption);
const Font Font::caption2 = Font::textStyle(TextStyle::caption2);

std::string describe(const ShapeValue& shape) {
    switch (shape.kind) {
    case ShapeKind::rectangle: return "rectangle";
    case ShapeKind::roundedRectangle: return "roundedRectangle(" + number(shape.cornerRadius) + ")";
    case ShapeKind::capsule: return "capsule";
    case ShapeKind::circle: return "circle";
    case ShapeKind::ellipse: return "ellipse";
    }
    return "shape";
}

} // namespace tundo::platform::ui
