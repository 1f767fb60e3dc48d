#pragma once

// Two-factor sign-in with an authenticator app: its status, the set-up with
// a QR code, the recovery codes, and turning it off. The server decides every
// code; the screen only tidies what was typed before sending it.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TwoFactorView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<bool> isEnabled{false};
    platform::ui::State<int> recoveryRemaining{0};
    platform::ui::State<bool> globallyDisabled{false};
    platform::ui::State<std::optional<std::string>> setupOtpAuthUrl;
    platform::ui::State<std::optional<std::string>> setupSecret;
    platform::ui::State<std::string> verifyCode;
    platform::ui::State<std::string> verifyPassword;
    platform::ui::State<std::string> disablePassword;
    platform::ui::State<std::string> disableCode;
    platform::ui::State<std::string> regeneratePassword;
    platform::ui::State<std::string> regenerateCode;
    platform::ui::State<std::vector<std::string>> freshlyIssuedCodes;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isWorking{false};
    platform::ui::State<bool> statusLoadFailed{false};
    platform::ui::State<std::optional<std::string>> statusMessage;
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // The set-up code: only the characters with a numeric value, in order.
    static std::string setupCodeDigits(const std::string& typed);
    // The recovery-codes code: without spaces and tabs at either end.
    static std::string regenerateCodeTrimmed(const std::string& typed);
    // The turn-off code: no white space or line break anywhere, upper case.
    static std::string disableCodeCompacted(const std::string& typed);

private:
    platform::Task<void> loadStatus();
    platform::Task<void> beginSetup();
    platform::Task<void> verifyAndEnable();
    platform::Task<void> regenerate();
    platform::Task<void> disable();

    std::vector<platform::ui::View> stateSections();
    platform::ui::View actionButton(platform::ui::LocalizedString title, bool enabled, std::function<platform::Task<void>()> run,
                                    platform::ui::ButtonRole role = platform::ui::ButtonRole::none);
    platform::ui::View stepOneSection();
};

} // namespace tundo
