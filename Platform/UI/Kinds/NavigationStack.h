#pragma once

// Navigation stacks: screens pushed on a path, under a bar.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct NavigationStackData {
    std::optional<PathAccess> path;
};

} // namespace tundo::platform::ui::detail
