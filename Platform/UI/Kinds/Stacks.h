#pragma once

// Stacks: vertical, horizontal and overlaid children, eager or lazy.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct StackData {
    HorizontalAlignment horizontal = HorizontalAlignment::center;
    VerticalAlignment vertical = VerticalAlignment::center;
    std::optional<double> spacing;
};

} // namespace tundo::platform::ui::detail
