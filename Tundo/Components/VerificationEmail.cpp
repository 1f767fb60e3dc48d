#include "Tundo/Components/VerificationEmail.h"

#include "Tundo/Components/FailureMessage.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

platform::Task<void> resendVerificationEmail(std::shared_ptr<TundoAuthApi> api, platform::ui::State<bool>& sending,
                                             platform::ui::State<std::optional<std::string>>& status) {
    const auto context = co_await platform::currentContext();
    if (*sending) co_return;
    sending = true;
    status = std::nullopt;
    std::exception_ptr failure;
    try {
        co_await api->resendVerification();
    } catch (...) {
        failure = std::current_exception();
    }
    status =
        failure
            ? failureMessage(failure, context)
            : platform::ui::L("profile.edit.verify_email_sent", "Verification email sent. Check your inbox.").resolve();
    sending = false;
}

} // namespace tundo
