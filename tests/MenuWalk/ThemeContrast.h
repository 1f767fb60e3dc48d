#pragma once

// The menu walk's contrast check: the screen on top, as loaded, drawn again
// in every theme of the catalogue (the palette put in force and the screen
// rebuilt, its state kept) and laid out tall enough to show all of it;
// every text and every control's edge read against what lies beneath it
// (tests/EndToEnd/Contrast.h). What reads below WCAG AA fails, unless both
// colours are the palette's own, as the screen names them, and the
// pair is one listed in ThemeContrast.cpp (the theme's own low contrast,
// kept as the theme defines it).

#include "Platform/UI/Testing/ScreenDriver.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tundo::testing {

struct ContrastCheck {
    std::vector<std::string> problems;
    // The listed pairs of the palette's own that the screen showed.
    std::vector<std::string> kept;
};

// In the themes of the catalogue whose places in it `inThemeAt` takes
// (every one unless it says otherwise). Leaves the screen in the theme and
// at the size it had.
ContrastCheck contrastInThemes(platform::ui::testing::ScreenDriver& ui,
                               const std::function<bool(std::size_t)>& inThemeAt = [](std::size_t) { return true; });

} // namespace tundo::testing
