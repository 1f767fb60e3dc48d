/*
 * Runs the reset request from one card with two faces, the name form and the confirmation, chosen
 * by hasSent. Sending and resending both go through submit(), which takes the state from loading
 * to sent or failed. Since hasSent changes only on success or when another name is wanted, a
 * failed resend shows its error below the confirmation and does not return to the form.
 */
#include "Tundo/Auth/ForgotPasswordView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/BrandComponents.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "TundoCoreNetwork/TundoAuthApi.h"

namespace tundo {

using namespace platform::ui;

platform::Task<void> ForgotPasswordView::submit() {
    const std::string name(trimmingWhitespaceAndNewlines(*username));
    // A name of blanks alone stops here without a request. The trimmed copy is what gets sent; the
    // field keeps the text as typed.
    if (name.empty()) {
        state = FormState::error(L("forgot_password.username_required", "Username is required").resolve());
        co_return;
    }
    state = FormState::loading();
    // The local copy holds the api for as long as the coroutine waits on it.
    auto api = services->authApi;
    std::optional<std::string> failure;
    if (!co_await screenCall(api->resetPassword(PasswordResetRequest{name}), {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        state = FormState::failed(failure);
        co_return;
    }
    state = FormState::sent();
    // Kept apart from the state because a resend sets the state back to loading; a body that
    // judged by the state would flip to the name form in the middle of it.
    hasSent = true;
}

View ForgotPasswordView::body() {
    // One snapshot for the whole pass, so the error line and the button's loading flag agree.
    const FormState current = *state;
    auto send = [this] { runTask([this] { return submit(); }); };
    // Holds the snapshot by reference, so it may only be called within this body().
    auto errorLine = [&current] {
        return when(current.isError(),
                    [&] { return Text(current.message).font(Font::caption).foregroundStyle(BrandColor::brandRed); });
    };
    std::vector<View> content{Text(L("forgot_password.title", "Reset password"))
                                  .font(Font::title2)
                                  .bold()
                                  .foregroundStyle(BrandColor::brandInk)};
    if (!*hasSent) {
        content.push_back(Text(L("forgot_password.instructions",
                                 "Enter your username — we will email a reset link to the address on file."))
                              .foregroundStyle(BrandColor::brandInk.opacity(0.75)));
        content.push_back(TextField(L("forgot_password.username_placeholder", "Username"), username.binding())
                              .textContentType(TextContentType::username)
                              .textInputAutocapitalization(TextInputAutocapitalization::never)
                              .autocorrectionDisabled()
                              .textFieldStyle(TextFieldStyle::roundedBorder));
        content.push_back(errorLine());
        content.push_back(BrandPrimaryButton(L("forgot_password.send_link", "Send reset link").resolve(), current.isLoading(), send));
    } else {
        content.push_back(Text(L("forgot_password.sent_hint", "Check your email for a reset link."))
                              .foregroundStyle(BrandColor::brandGreenMid));
        content.push_back(errorLine());
        content.push_back(BrandPrimaryButton(L("forgot_password.resend_link", "Resend email").resolve(), current.isLoading(), send));
        content.push_back(Button(Text(L("forgot_password.use_different_username", "Use a different username"))
                                     .font(Font::subheadline)
                                     .foregroundStyle(BrandColor::brandGreenMid)
                                     .frame({.maxWidth = infinity, .alignment = Alignment::center}),
                                 [this] {
                                     // The user name is left alone, so the form reopens with the
                                     // earlier name ready to edit. Going to idle also clears the
                                     // error of a failed resend.
                                     hasSent = false;
                                     state = FormState::idle();
                                 }));
    }
    View card = brandCard(VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(content)));
    return View(AuthBrandBackground(false, [card] { return card; }))
        .navigationTitle(L("forgot_password.nav_title", "Forgot password"))
        .navigationBarTitleDisplayMode(TitleDisplayMode::inlined);
}

} // namespace tundo
