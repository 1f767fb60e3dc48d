#pragma once

// How well what a screen paints reads against what lies beneath it, from
// its draw list: every text in view (against the fills before it, within
// their clips, over the window's background) and the edge of every control
// given, WCAG 2.1's way (4.5:1 for text, 3:1 for large text and for a
// control's edge).

#include "Platform/UI/ViewHost.h"

#include <string>
#include <vector>

namespace tundo::testing::contrast {

using platform::ui::Color;

// A fill that shows beneath a point, as drawn (its opacity with it).
struct Layer {
    Color colour;
    double alpha = 1;
    std::vector<Color> stops;  // a gradient's, for one
};

struct Reading {
    std::string what;    // the text, or the control's name
    Color colour;        // as the screen gave it (its role kept)
    Color background;    // what it is read against, composited
    std::vector<Layer> layers;  // beneath it, from the window's up (the window's first)
    double ratio = 0;
    double needed = 4.5;
    bool edge = false;   // a control's edge, not a text
};

// A control whose edge must show: its frame and what to call it.
struct Control {
    platform::ui::Rect frame;
    std::string name;
};

// The texts and control edges that read below what they need. Texts on a
// picture (whose colours are its own), dimmed as a control that can't act
// is, or covered by something opaque drawn later (a sheet over the screen)
// are not read; nor is a control none of whose shapes is drawn.
std::vector<Reading> lowContrast(const std::vector<platform::ui::DrawCommand>& list, platform::ui::Size viewport, Color window,
                                 const std::vector<Control>& controls = {});

// `top` at `alpha` over an opaque `bottom`.
Color over(const Color& top, double alpha, const Color& bottom);

} // namespace tundo::testing::contrast
