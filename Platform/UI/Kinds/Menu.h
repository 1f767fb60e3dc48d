#pragma once

// Menus, and the controls that open a menu of their own (a picker of the
// menu style, a date picker's steps).

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

// Whether its menu is open now.
bool menuIsOpen(const Record& r);
// A tap that opens the control's menu, scrolled to its start.
void openMenu(Tap& tap, Record& r);

} // namespace tundo::platform::ui::detail
