#pragma once

// Asks for a password-reset e-mail by user name, then shows a confirmation
// from which the mail can be sent again or another name entered. Nothing is
// kept: every visit starts with the empty request form.

#include "Platform/Runtime/Task.h"
#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "Tundo/Auth/SignInFormState.h"

#include <string>

namespace tundo {

class AppServices;

struct ForgotPasswordView : platform::ui::Component {
    using FormState = SignInFormState;

    platform::ui::View body() override;
    // Never throws; the outcome shows in `state` and `hasSent`.
    platform::Task<void> submit();

private:
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::string> username{std::string()};
    platform::ui::State<FormState> state{FormState::idle()};
    platform::ui::State<bool> hasSent{false};
};

} // namespace tundo
