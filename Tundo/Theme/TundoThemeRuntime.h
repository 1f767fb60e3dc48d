#pragma once

// The palette in force for the whole process. It is loaded on first read from
// the theme stored under "TundoPreferredTheme" in the standard user defaults;
// after that only the theme manager replaces it. Main thread only, except that
// the first load is safe even if first reads race.

#include "Tundo/Theme/TundoThemePalette.h"

namespace tundo {

class TundoThemeRuntime {
public:
    TundoThemeRuntime() = delete;

    static constexpr const char* preferredThemeKey = "TundoPreferredTheme";

    static const TundoThemePalette& current();
    static void setCurrent(const TundoThemePalette& palette);
    // Back to unloaded, so the next read loads the stored choice again
    // (tests that put another defaults store in place).
    static void unload();
};

} // namespace tundo
