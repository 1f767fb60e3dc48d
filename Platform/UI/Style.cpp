/*
 * Turns the styling values of views into what is drawn and into short texts. Colours written as
 * light values pass through the role table to become their dark or app-given values, and a whole
 * style (colour, gradient or material) is resolved by applying that same step to each colour it
 * holds. Gradients are built from stops and sampled by position, and fonts get their size and
 * weight from a text style. The describe functions share one number format and build on each
 * other, a gradient's text being made of its colours' texts. Several tables are indexed by enum
 * value, so their rows must follow the order in which the header declares the enumerators.
 */
#include "Platform/UI/Style.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>

namespace tundo::platform::ui {

namespace {
// %g keeps six significant digits and drops trailing zeros, so 12.0 gives "12" and 0.5 gives
// "0.5".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
} // namespace

// Position, then size: a rect at 10,20 that is 300 wide and 44 high reads "(10,20 300x44)".
std::string describe(const Rect& r) {
    return "(" + number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height) + ")";
}

std::ostream& operator<<(std::ostream& out, const Rect& rect) { return out << describe(rect); }
std::ostream& operator<<(std::ostream& out, const Size& size) { return out << number(size.width) << "x" << number(size.height); }

// Each byte is shifted down, masked and divided by 255, so bits above the low 24 are ignored. The
// role stays fixed, which means the result no longer adapts to a scheme by itself.
Color Color::hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}

namespace {

// Each role's light value (the constant's own) and its dark value.
struct RoleValues {
    // Only the alpha of this value is read, to work out how much opacity was applied to a role's
    // colour.
    Color light;
    Color dark;
};

constexpr Color darkLabel(double alpha) { return {0.922, 0.922, 0.961, alpha}; }

// The role's number is the row index, so a new role needs its row at the same place as in
// ColorRole.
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
    // This catches a missing or extra row, not two rows that have changed places.
    static_assert(std::size(table) == std::size_t(ColorRole::accent) + 1, "a value pair per role");
    return table[std::size_t(role)];
}

} // namespace

Color Color::resolved(ColorScheme scheme, const RoleColors* roles) const {
    // Leaving here keeps row 0, a mere filler, from ever being used.
    if (role == ColorRole::fixed) return *this;
    // The app's colour counts only if its set was made for this scheme and holds this role;
    // otherwise the platform's value applies.
    const bool own = roles && roles->scheme == scheme && (*roles)[role];
    if (!own && scheme == ColorScheme::light) return *this;
    const RoleValues& v = roleValues(role);
    // Recovers the applied opacity by dividing by the role's light alpha. For
    // systemFill.opacity(0.5), a is 0.1 and the light alpha 0.2, so the factor is 0.5 and the dark
    // alpha 0.36 becomes 0.18. A light alpha of zero would divide by zero, hence the 1.
    const double factor = v.light.a > 0 ? a / v.light.a : 1;
    const Color& to = own ? *(*roles)[role] : v.dark;
    // The role is kept, so a result still looks like a light value to this method: resolve a
    // colour once, from its written form, or the alpha is scaled again.
    return {to.r, to.g, to.b, std::min(1.0, to.a * factor), role};
}

double contrastRatio(const Color& a, const Color& b) {
    // Undoes the sRGB transfer curve, since luminance is a weighted sum of linear light.
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](const Color& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so argument order doesn't matter and the ratio is at least
    // 1; black and white give 1.05 / 0.05 = 21.
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string Color::describe() const {
    char buf[48];
    // Adding 0.5 rounds to the nearest byte: blue's 0.48 * 255 = 122.4 gives 7A, so the text is
    // "#007AFF". Alpha follows only when it isn't 1, and the role is not shown.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", int(r * 255 + 0.5), int(g * 255 + 0.5), int(b * 255 + 0.5));
    std::string s = buf;
    if (a != 1) s += "@" + number(a);
    return s;
}

// Three colours land at 0, 0.5 and 1. A single one is put at 0, as the even spacing would divide
// by zero, and an empty list gives no stops.
LinearGradient LinearGradient::of(std::vector<Color> colors, UnitPoint start, UnitPoint end) {
    LinearGradient g;
    g.startPoint = start;
    g.endPoint = end;
    for (std::size_t i = 0; i < colors.size(); ++i)
        g.stops.push_back({colors[i], colors.size() == 1 ? 0.0 : double(i) / double(colors.size() - 1)});
    return g;
}

// Expects stops in ascending order of location. The result has no role, so adaptive stops must be
// resolved before sampling.
Color LinearGradient::colorAt(double t) const {
    if (stops.empty()) return Color::clear;
    const GradientStop* before = &stops.front();
    const GradientStop* after = &stops.back();
    // Finds the last stop at or before t and the first at or after it. Outside the stops' range
    // both end up on the same end stop, which gives its plain colour.
    for (const auto& stop : stops) {
        if (stop.location <= t) before = &stop;
        if (stop.location >= t) {
            after = &stop;
            break;
        }
    }
    const double span = after->location - before->location;
    // A zero span means t is on a stop or beyond the ends; f is then 0 and the division is
    // skipped.
    const double f = span > 0 ? std::clamp((t - before->location) / span, 0.0, 1.0) : 0;
    const Color& a = before->color;
    const Color& b = after->color;
    const double alpha = a.a + (b.a - a.a) * f;
    // With nothing visible there is no alpha to divide by, so the channels are blended directly.
    if (alpha <= 0) return Color::rgb(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 0);
    // Weights each channel by its alpha, blends, then divides the alpha out again. Half-way from
    // opaque red to clear, red is 0.5 / 0.5 = 1 at alpha 0.5, not a darkened 0.5.
    auto channel = [&](double x, double y) { return (x * a.a + (y * b.a - x * a.a) * f) / alpha; };
    return Color::rgb(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), alpha);
}

std::string describe(const ShapeStyle& style) {
    if (auto* c = std::get_if<Color>(&style)) return c->describe();
    if (auto* g = std::get_if<LinearGradient>(&style)) {
        std::string s = "gradient(";
        // Only the colours are listed, so gradients that differ just in locations or direction
        // read the same.
        for (std::size_t i = 0; i < g->stops.size(); ++i) s += (i ? "," : "") + g->stops[i].color.describe();
        return s + ")";
    }
    static const char* names[] = {"ultraThin", "thin", "regular", "thick", "ultraThick", "bar"};
    return std::string("material(") + names[int(std::get<Material>(style))] + ")";
}

ShapeStyle resolved(const ShapeStyle& style, ColorScheme scheme, const RoleColors* roles) {
    // Colours made for the other scheme are dropped here, so the material branch below can't pick
    // up a surface of the wrong scheme.
    if (roles && roles->scheme != scheme) roles = nullptr;
    if (scheme == ColorScheme::light && !roles) return style;
    if (auto* c = std::get_if<Color>(&style)) return c->resolved(scheme, roles);
    if (auto* g = std::get_if<LinearGradient>(&style)) {
        LinearGradient out = *g;
        for (GradientStop& stop : out.stops) stop.color = stop.color.resolved(scheme, roles);
        return out;
    }
    // A dark frosted layer, as thick as the light one the renderer paints;
    // where the app gives its own colours, a layer of its surface colour.
    const std::optional<Color> surface = roles ? (*roles)[ColorRole::secondarySystemBackground] : std::nullopt;
    // In the light scheme a material turns into a colour only when the app supplies a surface.
    if (scheme == ColorScheme::light && !surface) return style;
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
    // The thickness multiplies the surface's own alpha: an opaque surface under a thin material is
    // drawn at 0.5.
    if (surface) return surface->opacity(thickness(std::get<Material>(style)));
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
// Names are in TextStyle's order, which the index relies on.
const char* styleName(TextStyle s) {
    static const char* names[] = {"largeTitle", "title", "title2", "title3", "headline", "subheadline",
                                  "body", "callout", "footnote", "caption", "caption2"};
    return names[int(s)];
}
} // namespace

// Headline and body share size 17; the semibold weight set here is what tells them apart. Keeping
// the style lets describe print its name.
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
    // A headline's semibold is implied by its name, so it reads "headline 17", while a bold one
    // reads "headline 17 bold".
    if (weight != FontWeight::regular && !(style == TextStyle::headline && weight == FontWeight::semibold))
        s += std::string(" ") + weights[int(weight)];
    if (design != FontDesign::standard) s += std::string(" ") + designs[int(design)];
    if (italic) s += " italic";
    if (monospacedDigits) s += " monoDigits";
    if (tracking != 0) s += " tracking " + number(tracking);
    return s;
}

// These are built at run time during static initialisation, so another source file's static
// initialisers can't count on them being ready.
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

// The radius is given for rounded rectangles only, and the corner style is left out of the text.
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
