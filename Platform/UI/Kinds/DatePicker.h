#pragma once

// Date pickers: a date shown in a box, stepped in a menu.

#include "Platform/UI/detail/Tree.h"

namespace tundo::platform::ui::detail {

struct DatePickerData {
    Binding<std::chrono::system_clock::time_point> selection;
    DatePickerOptions options;
};
// The rows an open date picker shows in its menu (DatePickerSteps.cpp).
std::vector<View> datePickerStepRows(const DatePickerData& picker);

} // namespace tundo::platform::ui::detail
