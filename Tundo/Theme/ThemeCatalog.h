#pragma once

// The built-in colour themes: their fixed list, a lookup by key that always
// gives a palette, and the default key.

#include "Tundo/Theme/TundoThemePalette.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

class ThemeCatalog {
public:
    ThemeCatalog() = delete;

    static constexpr std::string_view defaultKey = "theme-01";

    // Every palette in the order of the theme list; built once.
    static const std::vector<TundoThemePalette>& all();
    // The same palettes by key; built once.
    static const std::map<std::string, TundoThemePalette, std::less<>>& catalog();
    // The palette of `key` (exact, case-sensitive); the default palette when
    // the key is absent or names none.
    static const TundoThemePalette& palette(std::optional<std::string_view> key);
};

} // namespace tundo
