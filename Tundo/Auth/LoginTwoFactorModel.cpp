/*
 * Takes the typed code through normalisation to the two-factor call and sorts the outcome into
 * four: signed in, expired challenge, failure with a message, or an answer without a user.
 * updateCode() feeds the code that submit() reads. Only a user id marks the session as logged in,
 * and only an expired challenge makes submit() call the dismiss callback.
 */
#include "Tundo/Auth/LoginTwoFactorModel.h"

#include "Platform/UI/Localization.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/LoginSessionMarking.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace tundo {

using platform::ui::L;

namespace {

// Works on Unicode general categories. Combining marks are neither letters nor numbers, so an
// accent typed as a separate code point is dropped and its base letter stays.
bool isLetterOrNumber(UChar32 c) {
    const int32_t mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return lowercased(a) == lowercased(b); }

} // namespace

LoginTwoFactorModel::LoginTwoFactorModel(std::string challenge, std::shared_ptr<TundoAuthApi> authApi,
                                         std::shared_ptr<LoginSessionMarking> session, std::function<void()> onDismiss)
    : challenge(std::move(challenge)), authApi_(std::move(authApi)), session_(std::move(session)),
      onDismiss_(std::move(onDismiss)) {}

// For example, "ab-12 cd" becomes "AB12CD".
std::string LoginTwoFactorModel::normalizedCode(std::string_view text) {
    // Upper-cased first, so letters that change length or form are filtered
    // in their upper-case form.
    const std::string upper = uppercased(text);
    const auto* s = reinterpret_cast<const uint8_t*>(upper.data());
    const int32_t length = int32_t(upper.size());
    std::string out;
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        // Reads one code point and moves i past it; an ill-formed sequence gives a negative value,
        // which the next line drops. Copying the bytes from start to i keeps multi-byte characters
        // whole.
        U8_NEXT(s, i, length, c);
        if (c >= 0 && isLetterOrNumber(c)) out.append(upper, std::size_t(start), std::size_t(i - start));
    }
    return out;
}

void LoginTwoFactorModel::updateCode(const std::string& text) {
    std::string normalized = normalizedCode(text);
    // A typed dash or blank normalises to the code already held, so nothing is assigned. The error
    // below is cleared even then.
    if (normalized != *code) code = std::move(normalized);
    if (state->isError()) state = FormState::idle();
}

platform::Task<void> LoginTwoFactorModel::submit() {
    // Checked before the code, as no code can help without a challenge. The step stays open with
    // its message here.
    if (challenge.empty()) {
        state = FormState::error(L("login.two_factor.error.challenge_expired", "Challenge expired. Sign in again.").resolve());
        co_return;
    }
    if (code->empty()) {
        state = FormState::error(
            L("login.two_factor.error.code_required", "Enter a 6-digit code or a recovery code.").resolve());
        co_return;
    }
    state = FormState::loading();
    std::optional<std::string> failure;
    // An expired challenge is no failure to show: the step ends and sign-in
    // starts over, so its code is read before the failure's text is used.
    bool challengeExpired = false;
    auto answer = co_await screenCall(authApi_->loginTwoFactor(LoginTwoFactorRequest{challenge, *code}),
                                      {.failure = failure,
                                       .whenCancelled = WhenCancelled::carryOn,
                                       .onFailure = [&challengeExpired](std::exception_ptr error) {
                                           // The type behind an exception_ptr shows only by
                                           // rethrowing it. Other errors are swallowed here, leave
                                           // the flag false and end in the failure branch below.
                                           try {
                                               std::rethrow_exception(error);
                                           } catch (const ApiException& e) {
                                               challengeExpired = equalsIgnoringCase(e.code, "invalid_challenge");
                                           } catch (...) {
                                           }
                                       }});
    if (challengeExpired) {
        // The state is settled first, because cancel() hands control to the owner's callback;
        // nothing in the model is touched after it.
        state = FormState::idle();
        cancel();
        co_return;
    }
    if (!answer) {
        state = FormState::failed(failure);
        co_return;
    }
    // An answer alone is not a sign-in: without a user id the session stays unmarked and the user
    // may try again.
    if (answer->userId) {
        session_->markLoggedIn();
        state = FormState::idle();
    } else {
        state = FormState::error(L("login.two_factor.error.sign_in_failed", "Sign-in failed. Try again.").resolve());
    }
}

void LoginTwoFactorModel::cancel() {
    if (onDismiss_) onDismiss_();
}

} // namespace tundo
