#pragma once

// Puts an in-memory defaults store in place (holding a stored theme or none)
// and leaves the palette in force unloaded, so the next read loads it from
// that store; undone when the scope ends.

#include "Platform/Preferences/UserDefaults.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo::testing {

class ThemeScope {
public:
    explicit ThemeScope(std::optional<std::string> storedTheme = std::nullopt) {
        if (storedTheme) defaults->setString(TundoThemeRuntime::preferredThemeKey, *storedTheme);
        platform::UserDefaults::setStandard(defaults);
        TundoThemeRuntime::unload();
    }
    ~ThemeScope() {
        TundoThemeRuntime::unload();
        platform::UserDefaults::setStandard(std::make_shared<platform::UserDefaults>());
    }
    ThemeScope(const ThemeScope&) = delete;
    ThemeScope& operator=(const ThemeScope&) = delete;

    // Puts the palette of `key` in force, as the theme manager does.
    static void use(std::string_view key) { TundoThemeRuntime::setCurrent(ThemeCatalog::palette(key)); }

    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
};

} // namespace tundo::testing
