#pragma once

// Progress views: a spinner, or a bar filled to a value.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ProgressData {
    std::optional<double> value;
    double total = 1;
};

} // namespace tundo::platform::ui::detail
