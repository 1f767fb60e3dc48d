#pragma once

// Steppers: a label and a pair of buttons that step a value.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct StepperData {
    std::function<void()> increment;
    std::function<void()> decrement;
    std::function<bool()> canIncrement;
    std::function<bool()> canDecrement;
    std::function<double()> value;
    // The bounds and step of a stepper over a value (a screen reader's range).
    double minimum = 0, maximum = 0, step = 1;
};

} // namespace tundo::platform::ui::detail
