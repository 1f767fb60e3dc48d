#pragma once

// The app's interface language, chosen from the locale catalogue: saved in
// the profile and, once the server has it, on the device under
// "TundoPreferredLanguage" (the requests' Accept-Language) and
// "AppleLanguages" (the app's own texts, at every launch); the texts on
// screen change at once.

#include "Platform/UI/UI.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

namespace platform {
class UserDefaults;
}
class AppServices;

struct LanguageSettingsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::string> selected{currentLocaleCode()};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::chrono::system_clock::time_point>> savedAt;
    platform::ui::State<platform::TaskHandle> saveTask;
    platform::ui::State<bool> profileLoadStarted{false};
    // Set by the person's own choice, which the profile's answer then leaves alone.
    platform::ui::State<bool> personChose{false};

    platform::ui::View body() override;

    // The first text of "AppleLanguages", else the system's first language,
    // else "en-CA".
    static std::string currentLocaleCode();
    static std::string currentLocaleCode(const platform::UserDefaults& defaults, const std::vector<std::string>& systemLanguages);

private:
    platform::Task<void> firstAppearance();
    platform::Task<void> loadFromProfile();
    platform::Task<void> save(std::string code);
    void scheduleSave(std::string code);
};

// At launch and after a save: the language chosen here drives the app's
// texts (the localiser's in-app choice); the table of its language is used
// when there is none for the region. Nothing changes when no choice is
// stored.
void applyChosenInterfaceLanguage(const platform::UserDefaults& defaults, platform::ui::Localizer& localizer);

} // namespace tundo
