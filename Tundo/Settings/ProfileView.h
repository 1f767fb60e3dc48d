#pragma once

// The signed-in user's own profile: header with counters, the optional cards
// the record has data for, verification with a resend of the e-mail check,
// quick links, and signing out from the top bar.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;
class SessionManager;
class NavigationPathHolder;
class DrawerController;

struct ProfileView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<SessionManager> sessionManager;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::EnvironmentObject<DrawerController> drawerController;

    platform::ui::State<std::optional<UserDocument>> user;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> showLogoutConfirm{false};
    platform::ui::State<bool> isLoggingOut{false};
    platform::ui::State<bool> isSendingVerifyEmail{false};
    platform::ui::State<std::optional<std::string>> verifyEmailStatus;

    platform::ui::View body() override;

    // The avatar's letters: the first character of each of the first two
    // words of the display name (else the username, else "?"), as typed.
    static std::string initials(const UserDocument& user);

private:
    platform::Task<void> load();
    platform::Task<void> resendEmailVerification();
    platform::Task<void> logout();

    platform::ui::View content();
    platform::ui::View header(const UserDocument& u);
    platform::ui::View verificationSection(const UserDocument& u);
    platform::ui::View quickActionsSection();
};

} // namespace tundo
