#include "Platform/UI/Style.h"

#include <cstdio>
#include <iterator>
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

namespace {

// Each role's light value (the constant's own) and its dark value.
struct RoleValues {
    Color light;
    Color dark;
};

constexpr Color darkLabel(double alpha) { return {0.922, 0.922, 0.961, alpha}; }

const RoleValues& roleValues(ColorRole role) {
    static const RoleValues table[] = {
        {Color::clear, Color::clear},  // fixed: not looked up
        {Color::primary, Color::white},
        {Color::secondary, darkLabel(0.6)},
        {Color::tertiary, darkLabel(0.3)},
        {Color::quaternary, darkLabel(0.16)},
        // Brighter than the tertiary level it is on phones: a hint in a
        // field on a dark card still reads at 4.5:1.
        {Color::placeholderText, darkLabel(0.6)},
        {Color::systemBackground, Color::black},
        {Color::secondarySystemBackground, Color::hex(0x1C1C1E)},
        {Color::tertiarySystemBackground, Color::hex(0x2C2C2E)},
        {Color::systemGroupedBackground, Color::black},
        {Color::secondarySystemGroupedBackground, Color::hex(0x1C1C1E)},
        {Color::tertiarySystemGroupedBackground, Color::hex(0x2C2C2E)},
        {Color::separator, {0.33, 0.33, 0.345, 0.6}},
        {Color::opaqueSeparator, Color::hex(0x38383A)},
        {Color::systemFill, {0.47, 0.47, 0.5, 0.36}},
        {Color::secondarySystemFill, {0.47, 0.47, 0.5, 0.32}},
        {Color::tertiarySystemFill, {0.46, 0.46, 0.5, 0.24}},
        {Color::quaternarySystemFill, {0.46, 0.46, 0.5, 0.18}},
        {Color::gray, Color::gray},
        {Color::systemGray2, Color::hex(0x636366)},
        {Color::systemGray3, Color::hex(0x48484A)},
        {Color::systemGray4, Color::hex(0x3A3A3C)},
        {Color::systemGray5, Color::hex(0x2C2C2E)},
        {Color::systemGray6, Color::hex(0x1C1C1E)},
        {Color::red, Color::hex(0xFF453A)},
        {Color::green, Color::hex(0x30D158)},
        {Color::blue, Color::hex(0x0A84FF)},
        {Color::orange, Color::hex(0xFF9F0A)},
        {Color::yellow, Color::hex(0xFFD60A)},
        {Color::pink, Color::hex(0xFF375F)},
        {Color::accentColor, Color::hex(0x0A84FF)},
    };
    static_assert(std::size(table) == std::size_t(ColorRole::accent) + 1, "a value pair per role");
    return table[std::size_t(role)];
}

} // namespace

Color Color::resolved(ColorScheme scheme) const {
    if (role == ColorRole::fixed || scheme == ColorScheme::light) return *this;
    const RoleValues& v = roleValues(role);
    const double factor = v.light.a > 0 ? a / v.light.a : 1;
    return {v.dark.r, v.dark.g, v.dark.b, v.dark.a * factor, role};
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

ShapeStyle resolved(const ShapeStyle& style, ColorScheme scheme) {
    if (scheme == ColorScheme::light) return style;
    if (auto* c = std::get_if<Color>(&style)) return c->resolved(scheme);
    if (auto* g = std::get_if<LinearGradient>(&style)) {
        LinearGradient out = *g;
        for (GradientStop& stop : out.stops) stop.color = stop.color.resolved(scheme);
        return out;
    }
    // A dark frosted layer, as thick as the light one the renderer paints.
    auto thickness = [](Material m) {
        switch (m) {
        case Material::ultraThin: return 0.35;
        case Material::thin: return 0.5;
        case Material::regular: return 0.7;
        case Material::thick: return 0.85;
        case Material::ultraThick: return 0.98;
        case Material::bar: return 0.94;
        }
        return 0.7;
    };
    return Color::rgb(0.11, 0.11, 0.12, thickness(std::get<Material>(style)));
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
