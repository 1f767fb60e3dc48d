#pragma once

// The fixed brand palette of the front door (welcome, sign-in, registration).
// Unlike the theme's colour roles it never follows the chosen theme.

#include "Platform/UI/Style.h"

namespace tundo {

namespace detail {
constexpr platform::ui::Color rgb255(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1}; }
} // namespace detail

struct BrandColor {
    using Color = platform::ui::Color;
    static constexpr Color brandGreenDeep = tundo::detail::rgb255(28, 42, 34);  // top of the backdrop
    static constexpr Color brandGreen = tundo::detail::rgb255(37, 57, 46);      // bottom of the backdrop
    static constexpr Color brandGreenMid = tundo::detail::rgb255(47, 126, 104);
    static constexpr Color brandCream = tundo::detail::rgb255(250, 248, 236);
    static constexpr Color brandCreamDim = tundo::detail::rgb255(232, 226, 206);
    static constexpr Color brandRust = tundo::detail::rgb255(192, 99, 42);
    static constexpr Color brandGold = tundo::detail::rgb255(197, 138, 54);
    static constexpr Color brandRed = tundo::detail::rgb255(178, 63, 55);
    // Text on the cream card; its own token although it shares the deep green's value.
    static constexpr Color brandInk = tundo::detail::rgb255(28, 42, 34);
};

} // namespace tundo
