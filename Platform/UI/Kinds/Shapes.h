#pragma once

// Shapes, colours, spacers and dividers: leaves that fill what they are
// given.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ShapeData {
    ShapeValue shape;
    enum class Paint { foreground, fill, stroke, strokeBorder } paint = Paint::foreground;
    ShapeStyle style = Color::primary;
    double lineWidth = 1;
};
struct ColorData {
    ShapeStyle style;
};
struct SpacerData {
    std::optional<double> minLength;
};

} // namespace tundo::platform::ui::detail
