#pragma once

// A container laid out by a Layout of the screen's own.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct CustomLayoutData {
    std::shared_ptr<const Layout> layout;
};

} // namespace tundo::platform::ui::detail
