#pragma once

// Toggles: a switch, or a button that stays pressed.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct ToggleData {
    Binding<bool> isOn;
};

} // namespace tundo::platform::ui::detail
