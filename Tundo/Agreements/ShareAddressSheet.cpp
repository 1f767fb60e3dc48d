/*
 * Collects the exact address and sends it for one agreement. The text field writes into address,
 * the Share button runs submit as a task, and submit closes the sheet when the call succeeds.
 * While isSaving is set the button is off; a failure goes into errorMessage and body shows it
 * below the form.
 */
#include "Tundo/Agreements/ShareAddressSheet.h"

#include "Tundo/Agreements/AgreementSheetParts.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// The address goes out exactly as typed, matching the way body counts it. Without a successful
// answer the sheet stays open and keeps the text, so nothing has to be typed again.
Task<void> ShareAddressSheet::submit() {
    if (co_await screenCall(services->agreementsApi->shareAddress(agreementId, ShareAddressRequest{*address}),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        dismiss();
}


View ShareAddressSheet::body() {
    // Counted as typed: spaces and line breaks count, nothing is trimmed.
    const bool canShare = !*isSaving && characterCount(*address) >= 5;
    // The field is limited to 200 characters with the counter turned off. "1 Elm" is the shortest
    // kind of entry that enables Share: 5 characters, the space included.
    View form = Form({Section(Text(L("agreement.exact_address", "Exact address")),
                              {TextField(L("share_address.placeholder", "Street address"), address.binding(), Axis::vertical)
                                   .lineLimit(2, 4)
                                   .modifier(TundoCharacterLimit{.text = address.binding(), .max = 200, .showCounter = false})}),
                      Section({Text(L("share_address.note", "Only shared with the other party once the agreement is confirmed."))
                                   .font(Font::footnote)
                                   .foregroundStyle(tundoInkSoft())}),
                      agreementErrorSection(*errorMessage)});
    // Cancel stays enabled during a call, while Share follows canShare, so only one request at a
    // time can start from the button.
    return NavigationStack(form.navigationTitle(L("agreement.share_address", "Share address"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                                         ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                     Button(L("share_address.share_button", "Share"), [this] { runTask([this] { return submit(); }); })
                                                         .disabled(!canShare)}}));
}

} // namespace tundo
