#include "Tundo/Auth/LoginModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Components/TextRules.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

using platform::ui::L;

LoginModel::LoginModel(std::shared_ptr<TundoAuthApi> authApi, std::shared_ptr<LoginSessionMarking> session)
    : authApi_(std::move(authApi)), session_(std::move(session)) {}

platform::Task<void> LoginModel::submit() {
    const auto context = co_await platform::currentContext();
    const std::string name(trimmingWhitespaceAndNewlines(*username));
    if (name.empty() || password->empty()) {
        state = FormState::error(L("login.error.credentials_required", "Username and password required").resolve());
        co_return;
    }
    state = FormState::loading();
    std::exception_ptr failure;
    try {
        AuthSessionSummary answer = co_await authApi_->login(LoginRequest{name, *password});
        const bool challenged = answer.twoFactorRequired.value_or(false) && answer.twoFactorChallenge &&
                                !answer.twoFactorChallenge->empty();
        if (challenged) {
            state = FormState::idle();
            pendingTwoFactorChallenge = *answer.twoFactorChallenge;
        } else {
            session_->markLoggedIn();
            state = FormState::idle();
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    state = FormState::failed(failureMessage(failure, context));
}

void LoginModel::clearError() {
    if (state->isError()) state = FormState::idle();
}

void LoginModel::clearPendingChallenge() { pendingTwoFactorChallenge = std::nullopt; }

} // namespace tundo
