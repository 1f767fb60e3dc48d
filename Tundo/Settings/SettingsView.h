#pragma once

// The settings hub: the rows that open the preference, account and support
// screens, and the app's sign-out sequence.

#include "Platform/UI/UI.h"

namespace tundo {

class AppServices;

struct SettingsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<bool> twoFactorAvailable{true};
    platform::ui::State<bool> confirmingLogout{false};

    platform::ui::View body() override;

    // Confirmed sign-out: forget the push token, end the server session
    // (errors dropped), then clear the local session.
    static platform::Task<void> signOut(std::shared_ptr<AppServices> services);

private:
    platform::Task<void> loadTwoFactorAvailability();
};

} // namespace tundo
