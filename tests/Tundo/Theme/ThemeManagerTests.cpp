// The theme manager: the device's choice at launch, the scheme that goes with
// it, and apply() as the one checked way to change it.

#include "Tundo/Theme/ThemeManager.h"

#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/TundoThemeRuntime.h"
#include "tests/Tundo/Support/ThemeScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using tundo::platform::ui::ColorScheme;
using tundo::testing::ThemeScope;

TEST(ThemeManager, StartsWithTheStoredKeyAsItStands) {
    struct Case {
        std::optional<std::string> stored;
        std::string current;
        std::string palette;
        ColorScheme scheme;
    };
    // The bogus case shows that the manager's key and the palette can disagree: the manager keeps
    // the unknown key while the runtime falls back to the default palette. The scheme follows the
    // palette, hence light.
    const Case cases[] = {
        {std::nullopt, "theme-01", "Nordic Frost", ColorScheme::light},
        {"theme-14", "theme-14", "Gruvbox Retro", ColorScheme::dark},
        {"bogus", "bogus", "Nordic Frost", ColorScheme::light},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // The scope has to come before the manager, which takes up the stored key when it is
        // built.
        ThemeScope scope(c.stored);
        ThemeManager manager;
        EXPECT_EQ(manager.currentTheme(), c.current);
        EXPECT_EQ(TundoThemeRuntime::current().displayName, c.palette);
        EXPECT_EQ(manager.preferredColorScheme(), c.scheme);
    }
}

TEST(ThemeManager, ApplyPutsACatalogueKeyInForceAndStoresIt) {
    ThemeScope scope("theme-03");
    ThemeManager manager;
    int announcements = 0;
    auto observation = manager.objectWillChange.connect([&] { ++announcements; });
    manager.apply("theme-13");
    // One call announces once, although it changes the manager's key, the palette, the scheme and
    // the store.
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(manager.currentTheme(), "theme-13");
    EXPECT_EQ(TundoThemeRuntime::current().key, "theme-13");
    EXPECT_EQ(manager.preferredColorScheme(), ColorScheme::dark);
    EXPECT_EQ(scope.defaults->string(TundoThemeRuntime::preferredThemeKey), "theme-13");
    // The same key again still announces.
    manager.apply("theme-13");
    EXPECT_EQ(announcements, 2);
}

TEST(ThemeManager, ApplyIgnoresKeysOutsideTheCatalogue) {
    // A palette lookup answers these keys with the default; apply() must refuse them. theme-1
    // fails because it lacks the padding zero.
    for (const char* key : {"theme-20", "THEME-01", "", "theme-1"}) {
        SCOPED_TRACE(key);
        // Starting from theme-05 and not from the default lets a wrong fallback to theme-01 show
        // up.
        ThemeScope scope("theme-05");
        ThemeManager manager;
        int announcements = 0;
        auto observation = manager.objectWillChange.connect([&] { ++announcements; });
        manager.apply(key);
        EXPECT_EQ(announcements, 0);
        EXPECT_EQ(manager.currentTheme(), "theme-05");
        EXPECT_EQ(scope.defaults->string(TundoThemeRuntime::preferredThemeKey), "theme-05");
    }
}
