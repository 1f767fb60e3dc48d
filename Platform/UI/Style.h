#pragma once

// Colours, gradients, materials, fonts and shapes: the plain values that
// views are styled with.

#include "Platform/UI/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tundo::platform::ui {

class View;

// The appearance content is drawn for.
enum class ColorScheme { light, dark };

// The platform's adaptive colours. A colour of a role stands for its light
// value wherever it is written; drawing takes the role's dark value where the
// scheme in force is dark (an opacity over it carries over). A fixed colour
// is the same in both.
enum class ColorRole : std::uint8_t {
    fixed,
    label, secondaryLabel, tertiaryLabel, quaternaryLabel, placeholderText,
    systemBackground, secondarySystemBackground, tertiarySystemBackground,
    systemGroupedBackground, secondarySystemGroupedBackground, tertiarySystemGroupedBackground,
    separator, opaqueSeparator,
    systemFill, secondarySystemFill, tertiarySystemFill, quaternarySystemFill,
    systemGray, systemGray2, systemGray3, systemGray4, systemGray5, systemGray6,
    red, green, blue, orange, yellow, pink, accent,
};

struct RoleColors;

// An sRGB colour with straight alpha, components 0...1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;
    ColorRole role = ColorRole::fixed;

    static Color rgb(double red, double green, double blue, double alpha = 1) { return {red, green, blue, alpha}; }
    // 0xRRGGBB, fully opaque.
    static Color hex(std::uint32_t rgb);
    static Color whiteLevel(double level, double alpha = 1) { return {level, level, level, alpha}; }
    Color opacity(double factor) const { return {r, g, b, a * factor, role}; }
    // As drawn in `scheme`: a role's value there, with the opacity applied
    // to its light value carried over; a fixed colour as it is. Given an
    // app's own colours for the roles (drawn in that scheme), a role they
    // hold takes theirs, the opacity carried over alike.
    Color resolved(ColorScheme scheme, const RoleColors* roles = nullptr) const;
    std::string describe() const;

    static const Color clear;
    static const Color black;
    static const Color white;
    static const Color gray;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color orange;
    static const Color yellow;
    static const Color pink;
    // Text and symbols: the default (primary), then less prominent levels.
    static const Color primary;
    static const Color secondary;
    static const Color tertiary;
    static const Color quaternary;
    static const Color placeholderText;
    static const Color accentColor;
    // Backgrounds: plain content, and grouped content (a form's background,
    // then its sections' cards, then what lies in a card).
    static const Color systemBackground;
    static const Color secondarySystemBackground;
    static const Color tertiarySystemBackground;
    static const Color systemGroupedBackground;
    static const Color secondarySystemGroupedBackground;
    static const Color tertiarySystemGroupedBackground;
    static const Color separator;
    static const Color opaqueSeparator;
    // Fills of controls' shapes (a track, a segmented control, a field).
    static const Color systemFill;
    static const Color secondarySystemFill;
    static const Color tertiarySystemFill;
    static const Color quaternarySystemFill;
    // The system greys; gray (systemGray) is the same in both schemes.
    static const Color systemGray2;
    static const Color systemGray3;
    static const Color systemGray4;
    static const Color systemGray5;
    static const Color systemGray6;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::gray{0.56, 0.56, 0.58, 1, ColorRole::systemGray};
inline constexpr Color Color::red{1, 0.23, 0.19, 1, ColorRole::red};
inline constexpr Color Color::green{0.2, 0.78, 0.35, 1, ColorRole::green};
inline constexpr Color Color::blue{0, 0.48, 1, 1, ColorRole::blue};
inline constexpr Color Color::orange{1, 0.58, 0, 1, ColorRole::orange};
inline constexpr Color Color::yellow{1, 0.8, 0, 1, ColorRole::yellow};
inline constexpr Color Color::pink{1, 0.18, 0.33, 1, ColorRole::pink};
inline constexpr Color Color::primary{0, 0, 0, 1, ColorRole::label};
inline constexpr Color Color::secondary{0.24, 0.24, 0.26, 0.6, ColorRole::secondaryLabel};
inline constexpr Color Color::tertiary{0.24, 0.24, 0.26, 0.3, ColorRole::tertiaryLabel};
inline constexpr Color Color::quaternary{0.24, 0.24, 0.26, 0.18, ColorRole::quaternaryLabel};
inline constexpr Color Color::placeholderText{0.56, 0.56, 0.58, 1, ColorRole::placeholderText};
inline constexpr Color Color::accentColor{0, 0.48, 1, 1, ColorRole::accent};
inline constexpr Color Color::systemBackground{1, 1, 1, 1, ColorRole::systemBackground};
inline constexpr Color Color::secondarySystemBackground{0.949, 0.949, 0.969, 1, ColorRole::secondarySystemBackground};
inline constexpr Color Color::tertiarySystemBackground{1, 1, 1, 1, ColorRole::tertiarySystemBackground};
inline constexpr Color Color::systemGroupedBackground{0.949, 0.949, 0.969, 1, ColorRole::systemGroupedBackground};
inline constexpr Color Color::secondarySystemGroupedBackground{1, 1, 1, 1, ColorRole::secondarySystemGroupedBackground};
inline constexpr Color Color::tertiarySystemGroupedBackground{0.949, 0.949, 0.969, 1, ColorRole::tertiarySystemGroupedBackground};
inline constexpr Color Color::separator{0.24, 0.24, 0.26, 0.29, ColorRole::separator};
inline constexpr Color Color::opaqueSeparator{0.776, 0.776, 0.784, 1, ColorRole::opaqueSeparator};
inline constexpr Color Color::systemFill{0.47, 0.47, 0.5, 0.2, ColorRole::systemFill};
inline constexpr Color Color::secondarySystemFill{0.47, 0.47, 0.5, 0.16, ColorRole::secondarySystemFill};
inline constexpr Color Color::tertiarySystemFill{0.46, 0.46, 0.5, 0.12, ColorRole::tertiarySystemFill};
inline constexpr Color Color::quaternarySystemFill{0.45, 0.45, 0.5, 0.08, ColorRole::quaternarySystemFill};
inline constexpr Color Color::systemGray2{0.682, 0.682, 0.698, 1, ColorRole::systemGray2};
inline constexpr Color Color::systemGray3{0.78, 0.78, 0.8, 1, ColorRole::systemGray3};
inline constexpr Color Color::systemGray4{0.82, 0.82, 0.839, 1, ColorRole::systemGray4};
inline constexpr Color Color::systemGray5{0.898, 0.898, 0.918, 1, ColorRole::systemGray5};
inline constexpr Color Color::systemGray6{0.949, 0.949, 0.969, 1, ColorRole::systemGray6};

// An app's own colours for the platform's adaptive roles, as a desktop
// theme gives a toolkit its colours: where drawing is in `scheme`, each
// role held here is drawn in its colour instead of the platform's (an
// opacity applied to the role carries over); the roles left out, and
// drawing in the other scheme (a bar of a scheme of its own), keep the
// platform's values.
struct RoleColors {
    ColorScheme scheme = ColorScheme::light;
    std::array<std::optional<Color>, std::size_t(ColorRole::accent) + 1> roles{};
    // Content drawn on a fill of the accent colour (a prominent button's
    // label), where the platform draws white.
    std::optional<Color> onAccent;

    const std::optional<Color>& operator[](ColorRole role) const { return roles[std::size_t(role)]; }
    std::optional<Color>& operator[](ColorRole role) { return roles[std::size_t(role)]; }
    friend bool operator==(const RoleColors&, const RoleColors&) = default;
};

// The WCAG contrast ratio of two opaque colours (1 to 21), their
// opacities left out.
double contrastRatio(const Color& a, const Color& b);

struct GradientStop {
    Color color;
    double location = 0;
    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

struct LinearGradient {
    std::vector<GradientStop> stops;
    UnitPoint startPoint = UnitPoint::top;
    UnitPoint endPoint = UnitPoint::bottom;

    // Colours spread evenly from start to end.
    static LinearGradient of(std::vector<Color> colors, UnitPoint start, UnitPoint end);
    // The colour at `t` (0 at the start, 1 at the end), the stops blended
    // with their opacities (premultiplied), as layers of light blend: from
    // an opaque colour to a faint one it fades, never darkens half-way.
    Color colorAt(double t) const;
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

enum class Material { ultraThin, thin, regular, thick, ultraThick, bar };

// What a shape or a background is filled with.
using ShapeStyle = std::variant<Color, LinearGradient, Material>;
std::string describe(const ShapeStyle& style);
// As drawn in `scheme`: colours (a gradient's stops too) resolved; a
// material in the dark scheme is its dark frosted colour, one in the light
// scheme stays a material for the renderer to paint.
ShapeStyle resolved(const ShapeStyle& style, ColorScheme scheme, const RoleColors* roles = nullptr);

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
enum class FontDesign { standard, rounded, monospaced, serif };
enum class TextStyle { largeTitle, title, title2, title3, headline, subheadline, body, callout, footnote, caption, caption2 };

struct Font {
    std::optional<TextStyle> style;
    double size = 17;
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::standard;
    bool italic = false;
    bool monospacedDigits = false;
    // A bundled font by name (the brand font); empty for the system font.
    std::string family;
    // Extra space between characters, in points (.tracking / .kerning).
    double tracking = 0;

    static Font textStyle(TextStyle style, FontDesign design = FontDesign::standard);
    static Font system(double size, FontWeight weight = FontWeight::regular, FontDesign design = FontDesign::standard);
    static Font custom(std::string family, double size);

    Font weighted(FontWeight w) const {
        Font f = *this;
        f.weight = w;
        return f;
    }
    Font bold() const { return weighted(FontWeight::bold); }
    Font italicized() const {
        Font f = *this;
        f.italic = true;
        return f;
    }
    Font monospacedDigit() const {
        Font f = *this;
        f.monospacedDigits = true;
        return f;
    }
    Font withDesign(FontDesign d) const {
        Font f = *this;
        f.design = d;
        return f;
    }
    std::string describe() const;

    static const Font largeTitle;
    static const Font title;
    static const Font title2;
    static const Font title3;
    static const Font headline;
    static const Font subheadline;
    static const Font body;
    static const Font callout;
    static const Font footnote;
    static const Font caption;
    static const Font caption2;

    friend bool operator==(const Font&, const Font&) = default;
};

enum class ShapeKind { rectangle, roundedRectangle, capsule, circle, ellipse };
enum class RoundedCornerStyle { circular, continuous };

// A shape as a value: used as a view (filled or stroked), a background, a
// clip or a hit area.
struct ShapeValue {
    ShapeKind kind = ShapeKind::rectangle;
    double cornerRadius = 0;
    RoundedCornerStyle cornerStyle = RoundedCornerStyle::circular;

    View fill(const ShapeStyle& style) const;
    // A stroke centred on the outline; strokeBorder keeps it inside.
    View stroke(const ShapeStyle& style, double lineWidth = 1) const;
    View strokeBorder(const ShapeStyle& style, double lineWidth = 1) const;
    friend bool operator==(const ShapeValue&, const ShapeValue&) = default;
};

inline ShapeValue Rectangle() { return {ShapeKind::rectangle, 0, RoundedCornerStyle::circular}; }
inline ShapeValue RoundedRectangle(double cornerRadius, RoundedCornerStyle style = RoundedCornerStyle::circular) {
    return {ShapeKind::roundedRectangle, cornerRadius, style};
}
inline ShapeValue Capsule(RoundedCornerStyle style = RoundedCornerStyle::circular) {
    return {ShapeKind::capsule, 0, style};
}
inline ShapeValue Circle() { return {ShapeKind::circle, 0, RoundedCornerStyle::circular}; }
inline ShapeValue Ellipse() { return {ShapeKind::ellipse, 0, RoundedCornerStyle::circular}; }

std::string describe(const ShapeValue& shape);

struct Shadow {
    Color color = Color::black.opacity(0.33);
    double radius = 0;
    double x = 0;
    double y = 0;
    friend bool operator==(const Shadow&, const Shadow&) = default;
};

} // namespace tundo::platform::ui
