#pragma once

// Colours, gradients, materials, fonts and shapes: the plain values that
// views are styled with.

#include "Platform/UI/Geometry.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace tundo::platform::ui {

class View;

// An sRGB colour with straight alpha, components 0...1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    static Color rgb(double red, double green, double blue, double alpha = 1) { return {red, green, blue, alpha}; }
    // 0xRRGGBB, fully opaque.
    static Color hex(std::uint32_t rgb);
    static Color whiteLevel(double level, double alpha = 1) { return {level, level, level, alpha}; }
    Color opacity(double factor) const { return {r, g, b, a * factor}; }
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
    // The platform's adaptive roles; fixed light-mode values headlessly.
    static const Color primary;
    static const Color secondary;
    static const Color accentColor;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::clear{0, 0, 0, 0};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::gray{0.56, 0.56, 0.58, 1};
inline constexpr Color Color::red{1, 0.23, 0.19, 1};
inline constexpr Color Color::green{0.2, 0.78, 0.35, 1};
inline constexpr Color Color::blue{0, 0.48, 1, 1};
inline constexpr Color Color::orange{1, 0.58, 0, 1};
inline constexpr Color Color::yellow{1, 0.8, 0, 1};
inline constexpr Color Color::pink{1, 0.18, 0.33, 1};
inline constexpr Color Color::primary{0, 0, 0, 1};
inline constexpr Color Color::secondary{0.24, 0.24, 0.26, 0.6};
inline constexpr Color Color::accentColor{0, 0.48, 1, 1};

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
    friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

enum class Material { ultraThin, thin, regular, thick, ultraThick, bar };

// What a shape or a background is filled with.
using ShapeStyle = std::variant<Color, LinearGradient, Material>;
std::string describe(const ShapeStyle& style);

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
