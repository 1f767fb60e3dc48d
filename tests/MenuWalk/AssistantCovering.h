#pragma once

// The menu walk's check that the assistant's floating button covers no
// control: on the screen on top, laid out again at three desktop window
// sizes, no element a person can act on (press, toggle, step, type into)
// has any of its area under the button.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <string>
#include <vector>

namespace tundo::testing {

// What is covered, one line each ("800x600: \"Save\" (push button)").
// Leaves the screen at the size it had.
std::vector<std::string> controlsUnderTheAssistant(platform::ui::testing::ScreenDriver& ui);

} // namespace tundo::testing
