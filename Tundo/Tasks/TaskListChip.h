#pragma once

// The filter chip of the task lists: bold caption text on a capsule, filled
// with the primary colour when chosen, with the surface and a hairline
// otherwise. A plain-style button.

#include "Platform/UI/View.h"

#include <functional>
#include <string>

namespace tundo {

platform::ui::View taskListFilterChip(const platform::ui::LocalizedString& label, bool selected,
                                      std::function<void()> action, double horizontalPadding = 14,
                                      double verticalPadding = 7);
// The same chip with a text shown as it stands.
platform::ui::View taskListFilterChip(const std::string& verbatimLabel, bool selected, std::function<void()> action,
                                      double horizontalPadding = 14, double verticalPadding = 7);

} // namespace tundo
