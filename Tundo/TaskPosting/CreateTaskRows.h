#pragma once

// The posting form's rows sit straight on the screen background, inset by
// the page gutter.

#include "Platform/UI/UI.h"

#include <vector>

namespace tundo {

platform::ui::View createTaskRow(const platform::ui::View& row);
std::vector<platform::ui::View> createTaskRows(std::vector<platform::ui::View> rows);
// The chip of the templates, the suggestions and the days.
platform::ui::View createTaskChip(platform::ui::View label, bool selected, std::function<void()> action);

} // namespace tundo
