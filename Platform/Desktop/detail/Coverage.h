#pragma once

#include <cairo.h>

namespace tundo::platform::desktop::detail {

// Adds a layer of `alpha` over an A8 mask where the current path of `cr`
// covers it, as `cairo_fill` would, without Cairo's per-row compositing
// (which makes a small translucent fill into a mask cost as much as a
// large one). Handles one closed convex outline (a rounded rectangle, a
// capsule); answers false, drawing nothing, for any other path.
bool fillConvexCoverage(cairo_t* cr, unsigned char* mask, int stride, int width, int height, double alpha);

} // namespace tundo::platform::desktop::detail
