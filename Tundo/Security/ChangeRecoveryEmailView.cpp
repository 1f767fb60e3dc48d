/*
 * Asks for the current password and a new recovery address, sends the request, and then shows that
 * a confirmation link is on its way. One state value steers the screen: submit moves it to
 * submitting and then to sent or to a failure, and body chooses its sections from its kind. The
 * checks in submit stand apart from the disabled button, so a call that gets past the button still
 * ends in a message instead of a request.
 */
#include "Tundo/Security/ChangeRecoveryEmailView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// An empty or blank field counts as fine here, so the format hint doesn't greet the user before
// typing. This serves the hint only; submit refuses an empty address itself.
bool ChangeRecoveryEmailView::emailFormatOk() const {
    auto trimmed = trimmingWhitespaceAndNewlines(*newEmail);
    return trimmed.empty() || isValidEmailFormat(trimmed);
}

Task<void> ChangeRecoveryEmailView::submit() {
    // Nothing suspends between this test and the switch to submitting, so a second call started
    // while a request runs returns at once.
    if (state->kind == FormState::Kind::submitting) co_return;
    const std::string address(trimmingWhitespaceAndNewlines(*newEmail));
    // Tested before the format, so a blank address is reported as missing and not as malformed.
    if (currentPassword->empty() || address.empty()) {
        state = FormState::error(L("change_recovery_email.error_required", "All fields are required").resolve());
        co_return;
    }
    if (!isValidEmailFormat(address)) {
        state = FormState::error(L("auth.email_invalid", "Please enter a valid email address").resolve());
        co_return;
    }
    // Replacing the whole state also drops the error of the previous attempt from the screen.
    state = FormState{FormState::Kind::submitting, {}};
    std::optional<std::string> failure;
    if (co_await screenCall(services->usersApi->requestEmailChange(ChangeEmailRequest{*currentPassword, address}),
                            {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        state = FormState{FormState::Kind::sent, {}};
        // Cleared only after a success: the password doesn't linger in the state behind the sent
        // message, while a failed attempt keeps both entries for another try.
        currentPassword = std::string();
        newEmail = std::string();
    } else {
        state = FormState::failed(failure);
    }
}


View ChangeRecoveryEmailView::body() {
    const auto kind = state->kind;
    const bool sent = kind == FormState::Kind::sent;
    const bool submitting = kind == FormState::Kind::submitting;
    const bool canSend = !submitting && !currentPassword->empty() && isValidEmailFormat(*newEmail);
    std::vector<View> sections{Section({Text(L("change_recovery_email.intro",
                                               "We will email a confirmation link to the new address. The change only takes "
                                               "effect after you click that link."))
                                            .font(Font::footnote)
                                            .foregroundColor(tundoInkSoft())})};
    // Once sent, the form gives way to the message and a Done button, so this screen offers no
    // second request.
    if (sent) {
        sections.push_back(Section({Label(L("change_recovery_email.sent_label", "Check your new inbox — we sent a confirmation link."),
                                          "envelope.badge")
                                        .foregroundColor(tundoSuccess())}));
        sections.push_back(Section({Button(L("common.done", "Done"), [this] { dismiss(); })}));
    } else {
        sections.push_back(Section(Text(L("change_recovery_email.reauth_section", "Re-authenticate")),
                                   {SecureField(L("change_recovery_email.current_password", "Current password"),
                                                currentPassword.binding())
                                        .textContentType(TextContentType::password)}));
        sections.push_back(Section(
            Text(L("change_recovery_email.new_email_section", "New recovery email")),
            {TextField(LKey("change_recovery_email.email_placeholder"), newEmail.binding())
                 .textContentType(TextContentType::emailAddress)
                 .keyboardType(KeyboardType::emailAddress)
                 .textInputAutocapitalization(TextInputAutocapitalization::never)
                 .autocorrectionDisabled(),
             when(!emailFormatOk(), [] {
                 return Text(L("auth.email_invalid", "Please enter a valid email address")).font(Font::caption).foregroundColor(tundoError());
             })}));
        // The text comes from the checks in submit or from the failed request, and sits between
        // the fields and the button.
        if (kind == FormState::Kind::error) sections.push_back(Section({Text(state->text).foregroundColor(tundoError())}));
        sections.push_back(Section({Button(HStack({when(submitting, [] { return ProgressView(); }),
                                                   Text(L("change_recovery_email.send_link", "Send confirmation link"))})
                                               .frame({.maxWidth = infinity}),
                                           [this] { runTask([this] { return submit(); }); })
                                        .disabled(!canSend)}));
    }
    return tundoToolbar(Form(std::move(sections)), L("change_recovery_email.title", "Change recovery email"));
}

} // namespace tundo
