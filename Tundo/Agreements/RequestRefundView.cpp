/*
 * Draws the full-screen refund form and replaces it with the server's answer once there is one.
 * The button runs submit as a task, which sends the trimmed reason and stores the answer in
 * result; body chooses between the form and the answer line by that field alone. The busy flag,
 * the error and the result are state shared by submit and body.
 */
#include "Tundo/Agreements/RequestRefundView.h"

#include "Tundo/Agreements/RefundText.h"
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

// Measures the reason as the hint in body does, so when no call is running the button is on
// exactly when the hint is gone.
bool RequestRefundView::canSubmit() const { return !*isSaving && refundReasonIsLongEnough(*reason); }

Task<void> RequestRefundView::submit() {
    // Clears the message of the previous attempt, so an old failure is not shown while the new
    // request runs.
    errorMessage = std::nullopt;
    // A container passed to the constructor wins; the environment is asked only when none was
    // given.
    auto api = (givenServices ? givenServices : services.shared())->agreementsApi;
    if (auto answer = co_await screenCall(
            api->requestRefund(agreementId, RefundRequest{std::string(trimmingWhitespaceAndNewlines(*reason))}),
            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        result = std::move(*answer);
}


View RequestRefundView::body() {
    std::vector<View> sections;
    // With an answer present, neither the form, the error nor the button is added, so the request
    // cannot be sent again from this screen.
    if (result->has_value()) {
        sections.push_back(Section({refundResultLine(**result, LKey("refund.dispute_opened"), tundoInkMuted())}));
    } else {
        const bool saving = *isSaving;
        sections.push_back(Section({Text(LKey("refund.help")).font(Font::footnote).foregroundStyle(tundoInkMuted())}));
        sections.push_back(Section(LKey("refund.reason_label"),
                                   {TextEditor(reason.binding())
                                        .accessibilityLabel(LKey("refund.reason_label"))
                                        .frame({.minHeight = 100})
                                        .modifier(TundoCharacterLimit{.text = reason.binding(), .max = 2000, .showCounter = true}),
                                    when(!refundReasonIsLongEnough(*reason), [] {
                                        // Shown for an empty reason too, so the user sees the
                                        // minimum before typing. The 10 passed here repeats the
                                        // limit inside refundReasonIsLongEnough and must change
                                        // with it.
                                        return Text(L("refund.reason_hint", "Please enter at least %lld characters.", 10))
                                            .font(Font::footnote)
                                            .foregroundStyle(tundoInkMuted());
                                    })}));
        // The error sits between the reason and the button and takes no room when there is none.
        if (errorMessage->has_value()) sections.push_back(Section({Text(**errorMessage).foregroundStyle(tundoError())}));
        sections.push_back(Section({Button(HStack({when(saving, [] { return ProgressView().padding(Edges::trailing, 6); }),
                                                   Text(saving ? LKey("refund.submitting") : LKey("refund.submit_button"))})
                                               .frame({.maxWidth = infinity}),
                                           [this] { runTask([this] { return submit(); }); })
                                        .buttonStyle(ButtonStyle::borderedProminent)
                                        .disabled(!canSubmit())}));
    }
    return tundoToolbar(Form(std::move(sections)), L("refund.title", "Request refund"));
}

} // namespace tundo
