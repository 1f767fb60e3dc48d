#pragma once

// What the app learns of the machine it runs on, and opening a link outside
// the app (the user's browser or the program that claims the link).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

struct Device {
    Device() = delete;

    // The machine's host name; "Linux" when it has none.
    static std::string name();
    // A stable UUID for this app on this machine: derived from the machine id
    // with a key of the app's own, so the machine id itself never leaves the
    // machine. None when the machine has no id.
    static std::optional<std::string> identifierForVendor();

    // Hands the link to xdg-open (no shell is involved); returns at once.
    // Anything but an absolute URL without spaces is not opened. An
    // "app-settings:" link opens the app's own settings page instead, where
    // one is installed: xdg-open knows no such page.
    static void openURL(const std::string& url);
    // Another opener in place of xdg-open (tests); empty restores it.
    static void setURLOpener(std::function<void(const std::string&)> opener);

    // The link to the app's page of the system's settings.
    static constexpr std::string_view appSettingsURL = "app-settings:";
    static bool isAppSettingsURL(std::string_view url);
    // Shows the app's settings page (AppSettingsPage.h installs itself); empty
    // hands such links to the opener again.
    static void setAppSettingsOpener(std::function<void()> opener);
};

} // namespace tundo::platform
