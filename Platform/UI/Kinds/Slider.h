#pragma once

// Sliders: a value set along a track.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct SliderData {
    Binding<double> value;
    double minimum = 0;
    double maximum = 1;
    std::optional<double> step;
};
// A slider's round thumb: its centre runs from half of it in at either end
// of the track, where it is drawn and where the pointer sets the value.
constexpr double kSliderThumbSize = 28;

} // namespace tundo::platform::ui::detail
