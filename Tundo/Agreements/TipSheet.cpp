/*
 * Takes a tip amount and carries it through two stages: a payment intent from the server, then the
 * payment sheet. submit asks for the intent and stores its configuration in pendingPaymentIntent,
 * whose binding body hands to the payment sheet. That sheet reports back through handleOutcome,
 * which closes the tip sheet or leaves it open for another attempt.
 */
#include "Tundo/Agreements/TipSheet.h"

#include "Tundo/Agreements/AgreementSheetParts.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Payments/TundoPaymentSheetPresenter.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

// The amount is parsed again when the task runs. Text that does not parse would give 0, but body
// keeps the button off for such text and for amounts of 0 or less.
Task<void> TipSheet::submit() {
    auto response = co_await screenCall(
        services->paymentsApi->createTipIntent(agreementId, TipIntentRequest{parseAmount(*amountText).value_or(0), currency}),
        {.busy = isSaving, .failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!response) co_return;
    // The server can answer without the answer yielding a usable configuration. Then nothing is
    // pending, and the user gets a message instead of a payment sheet.
    std::optional<TundoPaymentIntentConfig> config = TundoPaymentIntentConfig::from(*response, "Tundo tip");
    if (!config) errorMessage = L("agreement.error_stripe_unavailable", "Stripe is not available right now.").resolve();
    else pendingPaymentIntent = std::move(config);
}


// Only a completed payment closes the sheet. After a failure or a cancellation the amount stays,
// and pressing Tip again asks the server for a new intent; a cancellation sets no message.
void TipSheet::handleOutcome(const TundoPaymentOutcome& outcome) {
    switch (outcome.kind) {
    case TundoPaymentOutcome::Kind::completed: dismiss(); break;
    case TundoPaymentOutcome::Kind::failed: errorMessage = outcome.message; break;
    case TundoPaymentOutcome::Kind::canceled: break;
    }
}

View TipSheet::body() {
    const std::optional<double> amount = parseAmount(*amountText);
    // "0" parses but is refused by the last test, and an empty or unreadable amount is expected to
    // fail the middle one.
    const bool canTip = !*isSaving && amount && *amount > 0;
    View form = Form({Section(Text(L("tip.amount", "Tip amount")),
                              {TextField(L("direct_invoice.amount", "Amount"), amountText.binding()).keyboardType(KeyboardType::decimalPad),
                               Text(currency).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                      agreementErrorSection(*errorMessage)});
    View stack = NavigationStack(
        tundoDismissKeyboardOnScroll(form)
            .navigationTitle(L("tip.add", "Add tip"))
            .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                      ToolbarItem{ToolbarPlacement::topBarTrailing,
                                  Button(L("tip.tip_button", "Tip"), [this] { runTask([this] { return submit(); }); }).disabled(!canTip)}}));
    // Wraps the whole stack, so the payment sheet is presented over the form and the form is still
    // there when it ends.
    return tundoPaymentSheet(stack, pendingPaymentIntent.binding(), [this](const TundoPaymentOutcome& outcome) { handleOutcome(outcome); });
}

} // namespace tundo
