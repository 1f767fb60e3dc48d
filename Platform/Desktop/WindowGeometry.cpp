/*
 * Keeps the window's size and position in the state store and fits them to the displays present
 * now. Sizes are in points, while positions and display areas are in desktop coordinates, so
 * unitsPerPoint converts between them, and a value of zero or less counts as 1. Loading checks
 * only that the numbers are sane; fitToDisplays then handles displays that have gone or shrunk.
 */
#include "Platform/Desktop/WindowGeometry.h"

#include "Platform/Preferences/UserDefaults.h"

#include <algorithm>
#include <cmath>

namespace tundo::platform::desktop {

namespace {
constexpr const char* widthKey = "window.width";
constexpr const char* heightKey = "window.height";
constexpr const char* xKey = "window.x";
constexpr const char* yKey = "window.y";

bool usable(std::optional<double> v) { return v && std::isfinite(*v) && std::abs(*v) < 1e6; }
} // namespace

std::optional<WindowGeometry> loadWindowGeometry(const UserDefaults& state) {
    auto w = state.number(widthKey), h = state.number(heightKey);
    if (!usable(w) || !usable(h) || *w <= 0 || *h <= 0) return std::nullopt;
    WindowGeometry g{{*w, *h}, std::nullopt};
    // Negative coordinates pass, since a display may lie left of or above the origin; one unusable
    // coordinate drops both, but the size is still returned.
    if (auto x = state.number(xKey), y = state.number(yKey); usable(x) && usable(y)) g.position = ui::Point{*x, *y};
    return g;
}

void saveWindowGeometry(UserDefaults& state, const WindowGeometry& geometry) {
    state.setNumber(widthKey, geometry.size.width);
    state.setNumber(heightKey, geometry.size.height);
    if (geometry.position) {
        state.setNumber(xKey, geometry.position->x);
        state.setNumber(yKey, geometry.position->y);
    } else {
        // Coordinates left from an earlier save would otherwise be loaded with the new size.
        state.remove(xKey);
        state.remove(yKey);
    }
}

ui::Size firstWindowSizeOn(ui::Size wanted, const std::vector<ui::Rect>& displays, double unitsPerPoint, ui::Size minimum) {
    if (displays.empty()) return wanted;
    constexpr double share = 0.9;
    const double u = unitsPerPoint > 0 ? unitsPerPoint : 1;
    const ui::Rect& display = displays.front();
    // The minimum is applied last, so it wins: a display 1000 wide at 2 units per point allows
    // floor(450) points, but a minimum of 600 gives 600.
    return {std::max(minimum.width, std::min(wanted.width, std::floor(display.width * share / u))),
            std::max(minimum.height, std::min(wanted.height, std::floor(display.height * share / u)))};
}

WindowGeometry fitToDisplays(WindowGeometry kept, const std::vector<ui::Rect>& displays, double unitsPerPoint,
                             ui::Size minimum) {
    const double u = unitsPerPoint > 0 ? unitsPerPoint : 1;
    kept.size = {std::max(kept.size.width, minimum.width), std::max(kept.size.height, minimum.height)};
    if (displays.empty()) return kept;
    const ui::Rect* on = nullptr;
    if (kept.position) {
        const ui::Rect window{kept.position->x, kept.position->y, kept.size.width * u, kept.size.height * u};
        double most = 0;
        for (const ui::Rect& d : displays) {
            const ui::Rect overlap = window.intersection(d);
            const double area = overlap.width > 0 && overlap.height > 0 ? overlap.width * overlap.height : 0;
            // Being strict, this ignores displays the window merely touches, and a tie stays with
            // the earlier one.
            if (area > most) {
                most = area;
                on = &d;
            }
        }
        if (!on) kept.position.reset();
    }
    const ui::Rect& display = on ? *on : displays.front();
    kept.size = {std::max(minimum.width, std::min(kept.size.width, display.width / u)),
                 std::max(minimum.height, std::min(kept.size.height, display.height / u))};
    if (kept.position) {
        const double w = kept.size.width * u, h = kept.size.height * u;
        // The inner max keeps clamp's bounds in order when the minimum size exceeds the display:
        // 1200 units on a display spanning 0 to 1000 gives 0, not -200.
        kept.position = ui::Point{std::clamp(kept.position->x, display.x, std::max(display.x, display.maxX() - w)),
                                  std::clamp(kept.position->y, display.y, std::max(display.y, display.maxY() - h))};
    }
    return kept;
}

} // namespace tundo::platform::desktop
