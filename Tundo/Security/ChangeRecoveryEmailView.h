#pragma once

// Asks for a new recovery e-mail address: the change takes effect once the
// link sent to the new address is followed.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ChangeRecoveryEmailView : platform::ui::Component {
    struct FormState {
        enum class Kind { idle, submitting, sent, error } kind = Kind::idle;
        std::string text;  // the error's
        static FormState error(std::string text) { return {Kind::error, std::move(text)}; }
        // A failed call's state: its text; idle again when it was cancelled.
        static FormState failed(std::optional<std::string> text) { return text ? error(std::move(*text)) : FormState{}; }
        friend bool operator==(const FormState&, const FormState&) = default;
    };

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> currentPassword;
    platform::ui::State<std::string> newEmail;
    platform::ui::State<FormState> state;

    platform::ui::View body() override;

private:
    bool emailFormatOk() const;
    platform::Task<void> submit();
};

} // namespace tundo
