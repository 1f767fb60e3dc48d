#pragma once

// The separate change-password screen, with the stricter rule of upper- and
// lower-case letters and a digit; it closes itself a moment after a success.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ChangePasswordView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> currentPassword;
    platform::ui::State<std::string> newPassword;
    platform::ui::State<std::string> confirmPassword;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> successMessage;

    platform::ui::View body() override;

    // At least 8 characters with an upper-case letter, a lower-case letter
    // and a decimal digit (any script); the repeat equal; a current password given.
    static bool canSubmit(bool isSaving, const std::string& current, const std::string& fresh, const std::string& confirm);

private:
    platform::Task<void> submit();
};

} // namespace tundo
