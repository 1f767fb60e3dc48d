#include "Tundo/Theme/ThemeManager.h"

#include "Platform/Preferences/UserDefaults.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

namespace tundo {

namespace {
std::string storedTheme() {
    auto stored = platform::UserDefaults::standard().string(TundoThemeRuntime::preferredThemeKey);
    return stored ? *stored : std::string(ThemeCatalog::defaultKey);
}
} // namespace

ThemeManager::ThemeManager() : currentTheme_(this, storedTheme()) {
    TundoThemeRuntime::setCurrent(ThemeCatalog::palette(*currentTheme_));
}

void ThemeManager::setCurrentTheme(std::string key) {
    currentTheme_ = std::move(key);
    TundoThemeRuntime::setCurrent(ThemeCatalog::palette(*currentTheme_));
}

// The palette in force is the one of currentTheme (its setter and the
// initialiser put it in force), so the scheme and the colours the screens
// read always agree.
platform::ui::ColorScheme ThemeManager::preferredColorScheme() const {
    return TundoThemeRuntime::current().isDark ? platform::ui::ColorScheme::dark : platform::ui::ColorScheme::light;
}

void ThemeManager::apply(const std::string& key) {
    if (!ThemeCatalog::catalog().contains(key)) return;
    setCurrentTheme(key);
    platform::UserDefaults::standard().setString(TundoThemeRuntime::preferredThemeKey, key);
}

} // namespace tundo
