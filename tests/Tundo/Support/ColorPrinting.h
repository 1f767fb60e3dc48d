#pragma once

// Readable colours and shape styles in failure messages.

#include "Platform/UI/Style.h"

#include <ostream>

namespace tundo::platform::ui {
inline void PrintTo(const Color& color, std::ostream* out) { *out << color.describe(); }
inline void PrintTo(const ShapeStyle& style, std::ostream* out) { *out << describe(style); }
inline void PrintTo(const LinearGradient& gradient, std::ostream* out) { *out << describe(ShapeStyle(gradient)); }
} // namespace tundo::platform::ui
