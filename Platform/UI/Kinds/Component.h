#pragma once

// Components: views with state, whose body the host runs.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ComponentData {
    std::shared_ptr<ComponentBase> instance;
    const void* type = nullptr;
    ComponentAssign assign = nullptr;
    ComponentClone clone = nullptr;
    ComponentEquals equals = nullptr; // none: its inputs do not compare
    const char* name = "";
    std::size_t size = 0;
};

} // namespace tundo::platform::ui::detail
