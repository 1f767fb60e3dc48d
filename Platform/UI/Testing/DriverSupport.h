#pragma once

// What the driver's sources share (Testing/ScreenDriver.h is the driver's
// own face).

#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/UI/detail/HostImpl.h"

#include <string>

namespace tundo::platform::ui::testing {

// Whether `r` shows a localised text of `key`, or is labelled by one.
bool hasTextKey(const detail::Record& r, const std::string& key);
// From now on the host builds every row of its lazy stacks and lists.
void buildEveryRow(ScreenDriver& ui);

} // namespace tundo::platform::ui::testing
