/*
 * Sends a refund request and shows its outcome in the same sheet. While result is empty, body
 * draws the reason field and a Submit button, which runs submit as a task; an answer stored in
 * result makes body draw the answer line instead. A failed call leaves result empty, so the form
 * and the typed reason remain.
 */
#include "Tundo/Agreements/RefundSheet.h"

#include "Tundo/Agreements/AgreementSheetParts.h"
#include "Tundo/Agreements/RefundText.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Storing the answer is what switches body over to the result line; nothing here dismisses the
// sheet.
Task<void> RefundSheet::submit() {
    // Sent as typed: the minimum counts the trimmed text only.
    if (auto answer = co_await screenCall(services->agreementsApi->requestRefund(agreementId, RefundRequest{*reason}),
                                          {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        result = std::move(*answer);
}


View RefundSheet::body() {
    // Both conditions matter: the first keeps a second request from starting during a call, the
    // second applies the minimum shared with the full-screen form.
    const bool canSubmit = !*isSaving && refundReasonIsLongEnough(*reason);
    View content = result->has_value()
                       ? Section({refundResultLine(**result, L("refund.dispute_opened", "Dispute opened."), tundoInkSoft())})
                       : Section(Text(L("report.reason_section", "Reason")),
                                 {TextField(L("refund.reason_placeholder", "Explain what went wrong"), reason.binding(), Axis::vertical)
                                      .lineLimit(3, 8)
                                      .modifier(TundoCharacterLimit{.text = reason.binding(), .max = 2000, .showCounter = true})});
    std::vector<ToolbarItem> items{ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.close", "Close"), [this] { dismiss(); })}};
    // Submit leaves the toolbar once there is an answer, so the same sheet cannot send another
    // request; Close stays in both states.
    if (!result->has_value())
        items.push_back(ToolbarItem{ToolbarPlacement::topBarTrailing,
                                    Button(L("common.submit", "Submit"), [this] { runTask([this] { return submit(); }); }).disabled(!canSubmit)});
    return NavigationStack(Form({content, agreementErrorSection(*errorMessage)})
                               .navigationTitle(L("refund.title", "Request refund"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar(std::move(items)));
}

} // namespace tundo
