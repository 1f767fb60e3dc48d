#pragma once

// The keyboard alone and a screen reader over the screen on top: Tab is
// pressed until the focus comes round again, and what a screen reader reads
// (the accessibility snapshot, which the desktop's bridge hands over as it
// is) is compared with where the focus went.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <string>
#include <vector>

namespace tundo::testing {

// What is wrong: an actionable element Tab never reaches (a chosen item of
// a list, tab list or menu picker counts as reached with its control), a
// focus stop the reader does not see focused or that has no name, and a
// selected element (or one of its group's peers) not telling that it can be
// selected. Presses Tab (at most `maxPresses` times); the focus is left
// where the cycle ended.
std::vector<std::string> focusCensus(platform::ui::testing::ScreenDriver& ui, int maxPresses = 300);

} // namespace tundo::testing
