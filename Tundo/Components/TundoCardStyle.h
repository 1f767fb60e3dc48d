#pragma once

// The common surface of the screens: the card (content padded on the theme's
// surface, a hairline border, a soft shadow), the elevation shadow alone, and
// the page gutter. Applied with .modifier(...):
//
//   row.modifier(TundoCardStyle{})                       // radius 16, paddings 12
//   tile.modifier(TundoCardStyle{.cornerRadius = 12, .horizontalPadding = 10})
//   badge.modifier(TundoElevation{.radius = 8})
//   content.modifier(TundoPageGutter{})
//
// Colours and the shadow's strength are read from the palette in force each
// time the modifier is applied, not from the system's appearance.

#include "Platform/UI/View.h"

namespace tundo {

struct TundoCardStyle {
    double cornerRadius = 16;
    double verticalPadding = 12;
    double horizontalPadding = 12;

    platform::ui::View body(const platform::ui::View& content) const;
};

// The card's shadow with the caller's blur radius and downward offset.
struct TundoElevation {
    double radius = 6;
    double y = 2;

    platform::ui::View body(const platform::ui::View& content) const;
};

// 8 points on the leading and trailing edges; top and bottom untouched.
struct TundoPageGutter {
    platform::ui::View body(const platform::ui::View& content) const;
};

struct TundoSpacing {
    TundoSpacing() = delete;
    // The margin between a screen's edge and its content.
    static constexpr double pageGutter = 8;
};

// Gathering places for gradients and animation timings that several screens
// share; each screen's own values live with the screen until then.
struct TundoGradient {
    TundoGradient() = delete;
};
struct TundoMotion {
    TundoMotion() = delete;
};

} // namespace tundo
