#pragma once

// What the app learns of the machine it runs on, and opening a link outside
// the app (the user's browser or the program that claims the link).

#include <functional>
#include <optional>
#include <string>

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
    // Anything but an absolute URL without spaces is not opened.
    static void openURL(const std::string& url);
    // Another opener in place of xdg-open (tests); empty restores it.
    static void setURLOpener(std::function<void(const std::string&)> opener);
};

} // namespace tundo::platform
