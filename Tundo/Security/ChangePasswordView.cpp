/*
 * Shows the password form and keeps its button disabled until canSubmit accepts the three fields.
 * A press starts submit as a task, and submit reports back to body through shared state: isSaving
 * drives the spinner and the disabled button, while the error and success messages each add a
 * section. After a success the screen stays up for 1.2 seconds so the message can be read, then
 * dismisses itself; after a failure it stays open with the entries kept.
 */
#include "Tundo/Security/ChangePasswordView.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

// "Passw0rd" passes with 8 characters, both cases and a digit, while "password1" fails for want of
// an upper-case letter. A save in progress also answers false, which blocks a second press.
bool ChangePasswordView::canSubmit(bool isSaving, const std::string& current, const std::string& fresh, const std::string& confirm) {
    if (isSaving || current.empty() || characterCount(fresh) < 8) return false;
    bool upper = false, lower = false, digit = false;
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(fresh);
    // The index counts UTF-16 units, so a character outside the basic plane moves it by 2;
    // stepping by 1 would visit that character twice.
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        // u_isupper leaves out titlecase letters such as the single character "ǅ", so they are
        // added here as upper case.
        upper = upper || u_isupper(c) || u_charType(c) == U_TITLECASE_LETTER;
        lower = lower || u_islower(c);
        // Only decimal digits count: an Arabic-Indic digit does, a superscript two does not.
        digit = digit || u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
        i += U16_LENGTH(c);
    }
    return upper && lower && digit && fresh == confirm;
}

Task<void> ChangePasswordView::submit() {
    // Both messages are cleared before the request, because the last step announces whatever
    // errorMessage holds and would otherwise read out the error of an earlier attempt.
    errorMessage = std::nullopt;
    successMessage = std::nullopt;
    isSaving = true;
    const auto changed = co_await screenCall(
        services->usersApi->changePassword(ChangePasswordRequest{*currentPassword, *newPassword}),
        {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (changed) {
        successMessage = L("password.updated_success", "Password updated.").resolve();
        postAccessibilityAnnouncement(**successMessage);
        try {
            // isSaving is still true during this pause, so the button stays disabled and the same
            // change can't be sent again with a current password that no longer applies. Catching
            // the cancellation lets dismiss and the reset of isSaving still run.
            co_await sleepFor(1200ms);
        } catch (const CancellationError&) {
            // A cut pause simply ends early.
        }
        dismiss();
    }
    if (errorMessage->has_value()) postAccessibilityAnnouncement(**errorMessage);
    isSaving = false;
}


View ChangePasswordView::body() {
    const bool saving = *isSaving;
    // An empty repeat shows no warning, so the hint waits until typing starts there; canSubmit
    // still refuses the empty repeat.
    const bool mismatch = !confirmPassword->empty() && *confirmPassword != *newPassword;
    View form =
        Form({Section(Text(L("password.change_password", "Change password")),
                      {SecureField(LKey("password.current_password"), currentPassword.binding()).textContentType(TextContentType::password),
                       SecureField(LKey("password.new_password"), newPassword.binding()).textContentType(TextContentType::newPassword),
                       SecureField(LKey("password.confirm_new_password"), confirmPassword.binding())
                           .textContentType(TextContentType::newPassword),
                       Text(LKey("password.password_requirements")).font(Font::footnote).foregroundColor(tundoInkMuted()),
                       when(mismatch, [&] {
                           return Label(Text(LKey("password.mismatch")).font(Font::footnote), SystemImage("exclamationmark.triangle.fill"))
                               .foregroundColor(tundoError())
                               .accessibilityElement(AccessibilityChildBehavior::combine);
                       })}),
              when(errorMessage->has_value(),
                   [&] { return Section({Label(Text(**errorMessage), SystemImage("exclamationmark.triangle.fill"))
                                             .foregroundColor(tundoError())
                                             .accessibilityElement(AccessibilityChildBehavior::combine)}); }),
              when(successMessage->has_value(),
                   [&] { return Section({Label(Text(**successMessage), SystemImage("checkmark.circle.fill"))
                                             .foregroundColor(tundoSuccess())
                                             .accessibilityElement(AccessibilityChildBehavior::combine)}); }),
              Section({Button(HStack({when(saving, [] { return ProgressView().padding(Edges::trailing, 6); }),
                                      Text(saving ? LKey("password.updating") : LKey("password.update_password"))})
                                  .frame({.maxWidth = infinity}),
                              [this] { runTask([this] { return submit(); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .disabled(!canSubmit(saving, *currentPassword, *newPassword, *confirmPassword))})})
            .scrollContentBackground(Visibility::hidden)
            .listRowInsets(EdgeInsets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter})
            .background(tundoSurfaceVariant());
    return tundoToolbar(form, L("password.change_password", "Change password"));
}

} // namespace tundo
