#pragma once

// The sign-in form's state and its first step: checks the typed credentials,
// sends them, and either holds the server's two-factor challenge for the
// next step or tells the session that the user is signed in. The login
// screen owns one per screen. Main loop only.

#include "Platform/Runtime/Published.h"
#include "Platform/Runtime/Task.h"
#include "Tundo/Auth/SignInFormState.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class LoginSessionMarking;
class TundoAuthApi;

class LoginModel final : public platform::ObservableObject {
public:
    using FormState = SignInFormState;

    LoginModel(std::shared_ptr<TundoAuthApi> authApi, std::shared_ptr<LoginSessionMarking> session);

    platform::Published<std::string> username{this, ""};
    platform::Published<std::string> password{this, ""};
    platform::Published<FormState> state{this, FormState::idle()};
    platform::Published<std::optional<std::string>> pendingTwoFactorChallenge{this, std::nullopt};

    // Never throws; the outcome shows in `state`, the pending challenge or
    // the session's login flag.
    platform::Task<void> submit();
    // An error goes back to idle; idle and loading stay.
    void clearError();
    void clearPendingChallenge();

private:
    std::shared_ptr<TundoAuthApi> authApi_;
    std::shared_ptr<LoginSessionMarking> session_;
};

} // namespace tundo
