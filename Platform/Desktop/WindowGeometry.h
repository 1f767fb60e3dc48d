#pragma once

// The window's size and place as they are kept between runs (in the app's
// state store), and a kept one fitted to the displays there are now.

#include "Platform/UI/Geometry.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tundo::platform {
class UserDefaults;
}

namespace tundo::platform::desktop {

// The keys it is kept under begin with this (the app's state, not a
// preference).
inline constexpr std::string_view windowGeometryKeyPrefix = "window.";

struct WindowGeometry {
    ui::Size size;                      // points
    std::optional<ui::Point> position;  // its top left, in the desktop's coordinates
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The size a first window asks for (none kept yet), in points: a desktop
// window's, a regular width's column with room on either side.
inline constexpr ui::Size firstWindowSize{1120, 800};

// The size a first window opens at on the displays' usable areas (the
// desktop's coordinates, at `unitsPerPoint`): `wanted`, leaving room around
// it on the display the window manager opens it on (the first): no more
// than nine tenths of that display's either way, and no less than `minimum`.
// No display known: `wanted`.
ui::Size firstWindowSizeOn(ui::Size wanted, const std::vector<ui::Rect>& displays, double unitsPerPoint, ui::Size minimum);

// Nothing when no size was kept (or a broken one).
std::optional<WindowGeometry> loadWindowGeometry(const UserDefaults& state);
void saveWindowGeometry(UserDefaults& state, const WindowGeometry& geometry);

// `kept` on the displays' usable areas (the desktop's coordinates, at
// `unitsPerPoint`): on the display it overlaps most, else with no position
// (the window manager places it), no larger than that display (else the
// first), no smaller than `minimum`, and moved to lie within it.
WindowGeometry fitToDisplays(WindowGeometry kept, const std::vector<ui::Rect>& displays, double unitsPerPoint,
                             ui::Size minimum);

} // namespace tundo::platform::desktop
