#pragma once

// Owns the choice of colour theme for the running app: the key in force, its
// place on the device ("TundoPreferredTheme" in the standard user defaults)
// and the light or dark scheme that goes with it. One instance per process,
// made by the app entry; main loop only. The app root redraws the whole tree
// when the key changes, so a new theme shows at once.

#include "Platform/Runtime/Published.h"
#include "Platform/UI/View.h"

#include <string>

namespace tundo {

class ThemeManager : public platform::ObservableObject {
public:
    // The stored key as it stands (even one the catalogue does not know),
    // else the default; its palette is put in force at once.
    ThemeManager();

    const std::string& currentTheme() const { return *currentTheme_; }
    // Publishes (also an unchanged key), then puts the key's palette in force.
    void setCurrentTheme(std::string key);
    // Dark when the palette of the current key is dark.
    platform::ui::ColorScheme preferredColorScheme() const;
    // The only way the rest of the app changes the theme: a key of the
    // catalogue (exact text) is put in force and stored; any other is ignored.
    void apply(const std::string& key);

private:
    platform::Published<std::string> currentTheme_;
};

} // namespace tundo
