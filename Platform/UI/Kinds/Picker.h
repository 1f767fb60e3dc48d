#pragma once

// Pickers: options tagged with the values they choose.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct PickerData {
    PickerAccess access;
};

} // namespace tundo::platform::ui::detail
