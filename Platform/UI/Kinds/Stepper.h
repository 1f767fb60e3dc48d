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
};

} // namespace tundo::platform::ui::detail
