/*
 * Turns the typed amount and description into one claim request and shows the outcome in the form.
 * The same two checks, claimCents and describesEnough, decide both whether the submit button is
 * enabled and whether submit goes on to the request. submit reports through errorMessage and
 * infoMessage, which body draws as extra sections. After a filing it holds the confirmation
 * briefly before closing the sheet, with isSaving up the whole time.
 */
#include "Tundo/Agreements/ClaimSheet.h"

#include "Platform/Runtime/Completion.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCharacterLimit.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoKeyboardDismiss.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoClaimsApi.h"

#include <cmath>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace std::chrono_literals;

namespace {

// Counts what remains after trimming, so nine letters padded with spaces fail while ten pass.
// submit sends the description trimmed the same way, so the text measured is the text filed.
bool describesEnough(const std::string& description) { return characterCount(trimmingSpacesAndTabs(description)) > 9; }

} // namespace

std::optional<std::int64_t> ClaimSheet::claimCents(const std::string& amountText) {
    const std::optional<double> amount = parseAmount(amountText);
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a test
    // for <= 0 would let it through.
    if (!amount || !(*amount > 0)) return std::nullopt;
    // Cents beyond the 64-bit range cannot travel; such an amount is refused.
    if (!std::isfinite(*amount * 100) || *amount * 100 >= 9.2e18) return std::nullopt;
    // The product is known here to be finite and under 9.2e18, slightly below the 64-bit maximum
    // of about 9.22e18. An amount of 12.5 was tested as 1250.
    return dollarsToCents(*amount);
}

// The claimCents result counts as true when it holds a value, whatever the number. body asks again
// on each build, so the button follows the typing.
bool ClaimSheet::canSubmit() const { return !*isSaving && claimCents(*amountText) && describesEnough(*description); }

Task<void> ClaimSheet::submit() {
    // Kept for the request below, so the cents that passed the check are the ones sent, as decimal
    // text such as "1250".
    const std::optional<std::int64_t> cents = claimCents(*amountText);
    if (!cents) {
        errorMessage = L("agreement.claim_error_amount", "Enter a claim amount greater than $0.").resolve();
        co_return;
    }
    if (!describesEnough(*description)) {
        errorMessage = L("agreement.claim_error_description", "Please describe the issue (minimum 10 characters).").resolve();
        co_return;
    }
    // Stays up until after the pause below, which keeps the button disabled while the confirmation
    // shows; otherwise a second tap could file the same claim again.
    isSaving = true;
    if (co_await screenCall(services->claimsApi->fileClaim({{"agreement_id", agreementId},
                                                            {"amount_cents", std::to_string(*cents)},
                                                            {"description", std::string(trimmingSpacesAndTabs(*description))}}),
                            {.failure = errorMessage,
                             .whenCancelled = WhenCancelled::carryOn,
                             .otherwise = L("agreement.claim_error_generic", "Could not file the claim. Please try again.")})) {
        infoMessage = L("agreement.claim_filed", "Claim filed. Our team will review it shortly.").resolve();
        // Cancellation must not leave submit from here: dismiss and the reset of isSaving would be
        // skipped, leaving the sheet open with its button disabled.
        try {
            co_await sleepFor(800ms);
        } catch (const CancellationError&) {
            // A cut pause simply ends early.
        }
        dismiss();
    }
    // Reached after a failure as well, so the user can correct the form and file again with the
    // typed text still in place.
    isSaving = false;
}


// The two message sections are passed as builders rather than finished views, since dereferencing
// an empty optional to build one up front would be undefined.
View ClaimSheet::body() {
    View form = Form({Section({Text(L("agreement.claim_help",
                                      "Was something wrong with the work? File a guarantee claim and our team will review it."))
                                   .font(Font::footnote)
                                   .foregroundStyle(tundoInkSoft())}),
                      Section(Text(L("agreement.claim_amount_label", "Claim amount")),
                              {TextField(L("agreement.claim_amount_placeholder", "0.00"), amountText.binding()).keyboardType(KeyboardType::decimalPad),
                               Text(defaultCurrency).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                      Section(Text(L("agreement.claim_description_label", "Describe what happened")),
                              {TextEditor(description.binding())
                                   .frame({.minHeight = 100})
                                   .modifier(TundoCharacterLimit{.text = description.binding(), .max = 2000, .showCounter = true})}),
                      when(infoMessage->has_value(), [&] { return Section({Text(**infoMessage).foregroundStyle(tundoPrimary())}); }),
                      when(errorMessage->has_value(), [&] { return Section({Text(**errorMessage).foregroundStyle(tundoError())}); })});
    return NavigationStack(tundoDismissKeyboardOnScroll(form)
                               .navigationTitle(L("agreement.claim_title", "File a damage claim"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })},
                                         ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                     Button(L("agreement.claim_submit_button", "File claim"), [this] {
                                                         runTask([this] { return submit(); });
                                                     }).disabled(!canSubmit())}}));
}

} // namespace tundo
