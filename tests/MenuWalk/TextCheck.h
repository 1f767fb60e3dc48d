#pragma once

// The texts of a walked screen: in French, none of the English table (a
// keyed text with no French, or an English text shown as it is, to the eye
// or to a screen reader) and none of the stand-in's English; in either
// language, at the narrowest window with real fonts, no interface text
// (tabs, segments, chips, titles, any text of the tables) cut or cut short.

#include "Platform/UI/Testing/ScreenDriver.h"

#include <string>
#include <vector>

namespace tundo::testing {

// What is wrong with the texts shown inside `screen` (and the title of the
// innermost shown stack) in `language` ("en" or "fr"). Lays the window out
// at the narrowest size and back; `name` names the screen's picture
// (TUNDO_MENU_WALK_SHOTS).
std::vector<std::string> textProblems(platform::ui::testing::ScreenDriver& ui, const platform::ui::testing::Query& screen,
                                      const std::string& language, const std::string& name);

} // namespace tundo::testing
