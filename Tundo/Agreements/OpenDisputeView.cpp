/*
 * Takes the reason for a dispute, checks its length and sends it trimmed. The button calls submit,
 * which marks the form busy and starts send as a task; send makes the call, ends the busy state
 * and either closes the view or fills notice. The length check, the hint and the button all
 * measure the trimmed reason, so they agree on when it is long enough.
 */
#include "Tundo/Agreements/OpenDisputeView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Blanks at the ends do not help to reach the minimum: 19 letters followed by 5 spaces count as 19
// and are refused.
std::size_t trimmedLength(const std::string& text) { return characterCount(trimmingWhitespaceAndNewlines(text)); }

} // namespace

void OpenDisputeView::submit() {
    // The button is already off for a short reason, but submit is public and can be called without
    // it.
    if (trimmedLength(*reason) < minimumReasonLength) return;
    // Set before the task starts, so the button is already off while send waits to run and a
    // second tap does not open a second dispute.
    isSubmitting = true;
    notice = std::nullopt;
    runTask([this] { return send(); });
}

// The failure goes into a local first because the notice wraps it in a longer sentence. With
// neither an answer nor a failure text, the form becomes usable again without a notice.
Task<void> OpenDisputeView::send() {
    const std::string trimmed(trimmingWhitespaceAndNewlines(*reason));
    std::optional<std::string> failure;
    const bool opened = (co_await screenCall(services->agreementsApi->openDispute(agreementId, {{"reason", trimmed}}),
                                             {.failure = failure, .whenCancelled = WhenCancelled::carryOn}))
                            .has_value();
    isSubmitting = false;
    if (opened) dismiss();
    else if (failure) notice = L("dispute.open.error_format", "Could not open dispute. %@", *failure).resolve();
}


View OpenDisputeView::body() {
    const std::size_t length = trimmedLength(*reason);
    const bool submitting = *isSubmitting;
    View form = Form(
        {Section({Text(LKey("dispute.open.help")).font(Font::callout).foregroundStyle(tundoInkMuted())}),
         Section(LKey("dispute.open.reason_section"),
                 {TextEditor(reason.binding())
                      .frame({.minHeight = 120})
                      .accessibilityLabel(LKey("dispute.open.reason_a11y"))
                      .modifier(TundoCharacterLimit{.text = reason.binding(), .max = maximumReasonLength, .showCounter = true}),
                  when(!reason->empty() && length < minimumReasonLength,
                       [&] {
                           // An untouched form shows no hint, while three spaces show 0/20. The 20
                           // is written out in the text, so it must change together with
                           // minimumReasonLength; the cast gives %lld the 64-bit signed value it
                           // expects.
                           return Text(L("dispute.open.min_chars_format", "At least 20 characters required (%lld/20)", std::int64_t(length)))
                               .font(Font::caption)
                               .foregroundStyle(tundoError());
                       })}),
         Section({Button(HStack({.spacing = 6}, {when(submitting, [] { return ProgressView(); }),
                                                 Text(submitting ? LKey("dispute.open.submitting") : LKey("dispute.open.submit"))
                                                     .fontWeight(FontWeight::semibold)})
                             .frame({.maxWidth = infinity}),
                         [this] { submit(); })
                      .disabled(submitting || length < minimumReasonLength)}),
         when(notice->has_value(), [&] { return Section({Text(**notice).font(Font::callout).foregroundStyle(tundoError())}); })});
    return tundoToolbar(form, LKey("dispute.open.title"));
}

} // namespace tundo
