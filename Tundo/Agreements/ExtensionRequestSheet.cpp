/*
 * Collects extra minutes, an amount and a note, and sends them as one extension request.
 * canRequest enables the button from the current text, and submit parses that text again before
 * sending. isHourly runs through all of it: the amount field is hidden, its check is skipped and
 * zero is sent.
 */
#include "Tundo/Agreements/ExtensionRequestSheet.h"

#include "Tundo/Agreements/AgreementSheetParts.h"
#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// Depends on its arguments alone. For a job not billed hourly, "15" with "20" passes, while "14"
// with "20" or "30" with "0" doesn't; for an hourly one, "30" with no amount passes.
bool ExtensionRequestSheet::canRequest(bool isSaving, bool isHourly, const std::string& minutes, const std::string& amount) {
    if (isSaving) return false;
    const std::optional<std::int64_t> wholeMinutes = strictInteger(minutes);
    if (!wholeMinutes || *wholeMinutes < 15) return false;
    // Returns before the amount is parsed, because the form gives hourly agreements no field in
    // which to enter one.
    if (isHourly) return true;
    const std::optional<double> money = parseAmount(amount);
    return money && *money > 0;
}

Task<void> ExtensionRequestSheet::submit() {
    // Text that doesn't parse becomes 0, which fails the limits below, so a single test covers
    // missing, unreadable and too small values.
    const std::int64_t minutes = strictInteger(*addedMinutes).value_or(0);
    const double amount = parseAmount(*addedAmount).value_or(0);
    if (minutes < 15 || (!isHourly && !(amount > 0))) {
        errorMessage = L("agreement_ext.invalid_values", "Add at least 15 minutes and a positive amount.").resolve();
        co_return;
    }
    // The call is handed isSaving and errorMessage, so submit sets neither around it. Only success
    // closes the sheet; after a failure it stays open with the entries kept. An empty note is sent
    // as none, but one made of spaces goes out as typed.
    if (co_await screenCall(services->agreementsApi->requestExtension(
                                agreementId, ExtensionRequest{minutes, isHourly ? 0.0 : amount,
                                                              note->empty() ? std::nullopt : std::optional<std::string>(*note)}),
                            {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        dismiss();
}


// The amount field is left out under the same flag that makes canRequest ignore the amount, so a
// field the user can't see never blocks the button.
View ExtensionRequestSheet::body() {
    View form = Form({Section(Text(L("agreement_ext.additional_time", "Additional time")),
                              {TextField(L("agreement_ext.added_minutes", "Added minutes"), addedMinutes.binding())
                                   .keyboardType(KeyboardType::numberPad),
                               when(!isHourly,
                                    [&] {
                                        return TextField(L("agreement_ext.added_amount", "Added amount"), addedAmount.binding())
                                            .keyboardType(KeyboardType::decimalPad);
                                    })}),
                      Section(Text(L("agreement.note", "Note")),
                              {TextField(L("agreement_ext.why", "Why do you need the extension?"), note.binding(), Axis::vertical)
                                   .lineLimit(2, 5)
                                   .modifier(TundoCharacterLimit{.text = note.binding(), .max = 2000, .showCounter = true})}),
                      agreementErrorSection(*errorMessage)});
    // The button's state is worked out from the live field values on each build. Its callback is
    // an ordinary function, so runTask starts the submit coroutine.
    return NavigationStack(tundoDismissKeyboardOnScroll(form)
                               .navigationTitle(L("agreement.request_extension", "Request extension"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                                         ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                     Button(L("agreement_ext.request", "Request"), [this] { runTask([this] { return submit(); }); })
                                                         .disabled(!canRequest(*isSaving, isHourly, *addedMinutes, *addedAmount))}}));
}

} // namespace tundo
