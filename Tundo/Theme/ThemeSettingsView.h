#pragma once

// The screen on which the user picks one of the colour themes. A choice is
// saved to the user's profile after a short pause (only the last of quick
// choices is sent) and put in force once the server has it; on opening, the
// profile's choice, when it names a theme, replaces the device's.

#include "Platform/UI/UI.h"

#include <chrono>
#include <optional>
#include <string>

namespace tundo {

class AppServices;
class ThemeManager;

struct ThemeSettingsView : platform::ui::Component {
    static constexpr std::chrono::milliseconds saveDelay{200};

    ThemeSettingsView();

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<ThemeManager> themeManager;

    platform::ui::State<std::string> selected;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::chrono::system_clock::time_point>> savedAt;
    platform::ui::State<platform::TaskHandle> saveTask;
    // The next change of `selected` came from the screen itself: not saved.
    platform::ui::State<bool> isProgrammaticChange{false};

    platform::ui::View body() override;

    platform::Task<void> loadFromProfile();
    platform::Task<void> save(std::string key);

private:
    void selectionChanged(const std::string& key);
};

} // namespace tundo
