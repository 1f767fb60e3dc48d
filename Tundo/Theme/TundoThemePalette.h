#pragma once

// One colour theme: its key, its name in the theme list, whether it is dark,
// and its colours. Screens never read these fields for colours; they use the
// roles of ThemeColors.h, which follow the palette in force.

#include "Platform/UI/Style.h"

#include <string>

namespace tundo {

struct TundoThemePalette {
    // "theme-01" ... "theme-19"; kept in the user defaults and on the profile.
    std::string key;
    // Shown as it stands, not localised.
    std::string displayName;
    bool isDark = false;
    platform::ui::Color primary;
    platform::ui::Color secondary;
    platform::ui::Color accent;
    platform::ui::Color bg;
    platform::ui::Color surface;
    platform::ui::Color surface2;
    platform::ui::Color text;
    platform::ui::Color muted;
    platform::ui::Color success;
    platform::ui::Color warn;
    platform::ui::Color danger;
    platform::ui::Color link;
    platform::ui::Color onPrimary;
    platform::ui::Color onSecondary;
    platform::ui::Color onDanger;

    const std::string& id() const { return key; }
    friend bool operator==(const TundoThemePalette&, const TundoThemePalette&) = default;
};

} // namespace tundo
