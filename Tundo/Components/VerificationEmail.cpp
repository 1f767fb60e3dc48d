/*
 * Resends the confirmation through screenCall; both states are held by reference, so they must
 * outlive the task.
 */
#include "Tundo/Components/VerificationEmail.h"

#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

platform::Task<void> resendVerificationEmail(std::shared_ptr<TundoAuthApi> api, platform::ui::State<bool>& sending,
                                             platform::ui::State<std::optional<std::string>>& status) {
    if (*sending) co_return;
    status = std::nullopt;
    // Only a successful call sets this text; screenCall gets `status` as the place for a failure.
    if (co_await screenCall(api->resendVerification(), {.busy = sending, .failure = status, .whenCancelled = WhenCancelled::carryOn}))
        status = platform::ui::L("profile.edit.verify_email_sent", "Verification email sent. Check your inbox.").resolve();
}

} // namespace tundo
