#pragma once

// The app's name on the desktop: its desktop entry (ca.tundo.Tundo.desktop),
// icon, metainfo and session bus name all carry it (the install rules in
// cmake/TundoInstall.cmake use the same).

#include <string_view>

namespace tundo::platform {

struct AppIdentity {
    static constexpr std::string_view id = "ca.tundo.Tundo";
    // The bus object of a name, by the freedesktop convention.
    static constexpr std::string_view objectPath = "/ca/tundo/Tundo";
    // The window's class (WM_CLASS), which the desktop entry's StartupWMClass names.
    static constexpr std::string_view windowClass = "tundo";
};

} // namespace tundo::platform
