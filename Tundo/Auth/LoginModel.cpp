#include "Tundo/Auth/LoginModel.h"

#include "Platform/Images/ImageCodec.h"
#include "Platform/UI/Localization.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

using platform::ui::L;

LoginModel::LoginModel(std::shared_ptr<TundoAuthApi> authApi, std::shared_ptr<LoginSessionMarking> session)
    : authApi_(std::move(authApi)), session_(std::move(session)) {}

platform::Task<void> LoginModel::submit() {
    const std::string name(trimmingWhitespaceAndNewlines(*username));
    if (name.empty() || password->empty()) {
        state = FormState::error(L("login.error.credentials_required", "Username and password required").resolve());
        co_return;
    }
    state = FormState::loading();
    // The Home a sign-in opens shows pictures this machine may not have yet:
    // their codec loads while the answer is on its way (loaded with Home's
    // answers, beside their frame, it tripled that frame's rebuild).
    platform::preloadImageCodec();
    std::optional<std::string> failure;
    auto answer = co_await screenCall(authApi_->login(LoginRequest{name, *password}), {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        state = FormState::failed(failure);
        co_return;
    }
    const bool challenged = answer->twoFactorRequired.value_or(false) && answer->twoFactorChallenge &&
                            !answer->twoFactorChallenge->empty();
    if (challenged) {
        state = FormState::idle();
        pendingTwoFactorChallenge = *answer->twoFactorChallenge;
    } else {
        session_->markLoggedIn();
        state = FormState::idle();
    }
}

void LoginModel::clearError() {
    if (state->isError()) state = FormState::idle();
}

void LoginModel::clearPendingChallenge() { pendingTwoFactorChallenge = std::nullopt; }

} // namespace tundo
