#pragma once

// The second sign-in step: the typed code, normalised as it is typed, goes
// with the server's challenge to the two-factor sign-in; a user id in the
// answer completes the sign-in. An expired challenge closes the step
// without a message. Main loop only.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Auth/SignInFormState.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tundo {

class LoginSessionMarking;
class TundoAuthApi;

class LoginTwoFactorModel final : public platform::ObservableObject {
public:
    using FormState = SignInFormState;

    LoginTwoFactorModel(std::string challenge, std::shared_ptr<TundoAuthApi> authApi,
                        std::shared_ptr<LoginSessionMarking> session, std::function<void()> onDismiss);

    const std::string challenge;
    platform::Published<std::string> code{this, ""};
    platform::Published<FormState> state{this, FormState::idle()};

    // Stores the field's text upper-cased with only its letters and digits;
    // an error goes back to idle.
    void updateCode(const std::string& text);
    platform::Task<void> submit();
    void cancel();

    // Any script's letters and numbers, upper-cased; everything else dropped.
    static std::string normalizedCode(std::string_view text);

private:
    std::shared_ptr<TundoAuthApi> authApi_;
    std::shared_ptr<LoginSessionMarking> session_;
    std::function<void()> onDismiss_;
};

} // namespace tundo
