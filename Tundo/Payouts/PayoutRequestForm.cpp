// The payout request form of the payouts screen (currency, amount,
// destination, request) and the cancellation of a pending payout after a
// confirmation. Each success reloads the whole screen.

#include "Tundo/Payouts/PayoutsListView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoPayoutsApi.h"

#include <charconv>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Formats with a "." and no grouping in every locale, so 12.5 becomes "12.50". The result goes
// into the editable amount field and into the request body, so it must stay free of currency
// signs. A value too long for the 64-byte buffer yields an empty string instead of cut-off digits.
std::string twoDecimals(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string money(double amount, const std::string& currency) { return TaskDetailFormatting::formatMoney(amount, currency); }

} // namespace

// Builds the text of one entry in the destination picker. With the English texts, a type of "BANK"
// with details "**1234" that is the default reads "Bank account · **1234 — default".
std::string PayoutsListView::methodLabel(const PayoutMethod& method) {
    std::string text;
    // Lowercasing makes the match independent of the server's letter case. A missing type stays
    // nullopt, equals none of the literals below and so ends at the generic label.
    const std::optional<std::string> type = method.type ? std::optional<std::string>(lowercased(*method.type)) : std::nullopt;
    if (type == "bank" || type == "bank_account") text = L("payouts.method_bank", "Bank account").resolve();
    else if (type == "paypal") text = "PayPal";
    else if (type == "interac" || type == "interac_etransfer") text = L("payouts.method_interac", "Interac e-Transfer").resolve();
    else text = L("payouts.method", "Payout method").resolve();
    if (method.detailsMasked && !method.detailsMasked->empty()) text += " \u00B7 " + *method.detailsMasked;
    if (method.isDefault == true) text += L("payouts.default_suffix", " \u2014 default").resolve();
    return text;
}

bool PayoutsListView::requestDisabled() const {
    const auto amount = parseAmount(*payoutAmount);
    if (!amount) return true;
    // The first dereference reads the state, the second the optional inside it. An empty id counts
    // as no destination, because the picker uses "" as the tag of a method without an id.
    if (!*selectedMethodId || (*selectedMethodId)->empty()) return true;
    if (*isSubmitting) return true;
    if (*amount < minimumPayout) return true;
    return *amount > *availableBalance;
}

// Expects the picker to have stored the code in balanceCurrency itself; this brings the balance
// and the amount into line with it. Choosing a bucket of 42.5 fills in "42.50", while a code
// without a bucket gives a balance of 0 and an empty field.
void PayoutsListView::currencyChanged(const std::string& code) {
    double balance = 0;
    for (const auto& b : *availableBuckets)
        if (b.currency == code) {
            balance = b.balance;
            break;
        }
    availableBalance = balance;
    // Replaces whatever was typed, since that amount was entered against another currency's
    // balance.
    payoutAmount = balance > 0 ? twoDecimals(balance) : std::string();
}

View PayoutsListView::balanceCard() {
    const std::string currency = *balanceCurrency;
    const std::string minimum = money(minimumPayout, currency);
    std::vector<View> rows;
    // With fewer than two buckets there is nothing to choose, and load() has already set the
    // currency.
    if (availableBuckets->size() >= 2) {
        std::vector<View> options;
        for (const auto& b : *availableBuckets)
            options.push_back(Text(b.currency + " \u2014 " + money(b.balance, b.currency)).tag(b.currency));
        // The binding writes the chosen code to balanceCurrency; onChange then hands the new code
        // to currencyChanged, which updates the balance and the amount.
        rows.push_back(Picker(L("payouts.currency_bucket", "Currency bucket"), balanceCurrency.binding(), std::move(options))
                           .pickerStyle(PickerStyle::menu)
                           .onChange(currency, [this](const std::string&, const std::string& code) { currencyChanged(code); }));
    }
    rows.push_back(Text(L("payouts.available_balance", "Available balance")).font(Font::caption).foregroundColor(tundoInkSoft()));
    rows.push_back(Text(money(*availableBalance, currency)).font(Font::title2.bold()).foregroundColor(tundoPrimary()));
    rows.push_back(TextField(L("payouts.amount_placeholder", "Payout amount"), payoutAmount.binding())
                       .keyboardType(KeyboardType::decimalPad)
                       .textFieldStyle(TextFieldStyle::roundedBorder));
    rows.push_back(Text(L("payouts.minimum_hint", "Minimum payout: %@", minimum)).font(Font::caption).foregroundColor(tundoInkMuted()));
    // Shown for an amount above 0 but under the minimum: "3" brings up the hint, while an empty
    // field, "0" and "5" do not.
    if (const auto typed = parseAmount(*payoutAmount); typed && *typed > 0 && *typed < minimumPayout)
        rows.push_back(Text(L("payouts.below_minimum", "Enter at least %@ to request a payout.", minimum))
                           .font(Font::caption)
                           .foregroundColor(tundoError()));

    if (!payoutMethods->empty()) {
        std::vector<View> options;
        for (const auto& m : *payoutMethods) options.push_back(Text(methodLabel(m)).tag(m.id.value_or("")));
        auto selected = selectedMethodId.binding();
        // The picker works on plain strings while the selection is optional, so this binding
        // translates both ways: no selection reads as "", and choosing "" stores nullopt. The tags
        // above use the same "" for a missing id, and the two must stay in step.
        Binding<std::string> tag([selected] { return selected.get().value_or(""); },
                                 [selected](const std::string& id) {
                                     selected.set(id.empty() ? std::nullopt : std::optional<std::string>(id));
                                 });
        rows.push_back(Picker(L("payouts.send_to", "Send to"), tag, std::move(options)).pickerStyle(PickerStyle::menu));
    } else {
        rows.push_back(Text(L("payouts.no_methods", "Add a payout method in Settings before requesting a payout."))
                           .font(Font::caption)
                           .foregroundColor(tundoError()));
    }

    rows.push_back(Button(L("payouts.request", "Request payout"), [this] { runTask([this] { return requestPayout(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())
                       .disabled(requestDisabled()));

    const ShapeValue shape = RoundedRectangle(16, RoundedCornerStyle::continuous);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(rows))
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .padding(16)
        .background(ShapeStyle(tundoSurfaceVariant()), shape)
        .overlay(shape.stroke(tundoPrimary().opacity(0.2), 1));
}

// The dialog is driven by pendingCancel alone: payoutRow stores a payout there to open it, and
// clearing it closes it. Without a pending payout there is no message and just the Keep button.
View PayoutsListView::cancelDialog(View content) {
    auto pending = pendingCancel.binding();
    std::vector<View> actions;
    std::optional<View> message;
    if (auto payout = *pendingCancel) {
        // A copy, because the button's action clears pendingCancel and still needs the payout's
        // id.
        const PayoutDocument target = *payout;
        const std::string amount = money(target.amount.value_or(0), target.currency.value_or(*balanceCurrency));
        message = Text(L("payouts.cancel_confirm_message",
                         "This releases the %@ payout reservation back to your available balance. You will need to "
                         "request a new withdrawal.",
                         amount));
        actions.push_back(Button(
            L("payouts.cancel_confirm_action", "Cancel payout"),
            [this, target, pending] {
                if (target.id && !target.id->empty()) {
                    const std::string id = *target.id;
                    runTask([this, id] { return cancelPayout(id); });
                }
                // Closes the dialog at once; the cancellation runs on with its own copy of the id,
                // and the row shows its progress through cancellingPayoutIds.
                pending.set(std::nullopt);
            },
            ButtonRole::destructive));
    }
    actions.push_back(Button(L("common.keep", "Keep"), [pending] { pending.set(std::nullopt); }, ButtonRole::cancel));
    // Shown is derived from the pending payout, so no separate flag can disagree with it. A set to
    // true is ignored, as opening needs a payout and not just a flag.
    Binding<bool> shown([pending] { return pending.get().has_value(); },
                        [pending](const bool& isShown) {
                            if (!isShown) pending.set(std::nullopt);
                        });
    return content.confirmationDialog(Text(L("payouts.cancel_confirm_title", "Cancel this payout?")), shown,
                                      Visibility::visible, std::move(actions), std::move(message));
}

// Repeats the form's checks with a message for each, so a call that gets past the button still
// explains itself. The first check that fails decides the message, and nothing has been sent by
// then.
Task<void> PayoutsListView::requestPayout() {
    const std::string minimum = money(minimumPayout, *balanceCurrency);
    const auto amount = parseAmount(*payoutAmount);
    if (!amount || *amount < minimumPayout) {
        errorMessage = L("payouts.below_minimum", "Enter at least %@ to request a payout.", minimum).resolve();
        co_return;
    }
    if (!*selectedMethodId || (*selectedMethodId)->empty()) {
        errorMessage = L("payouts.error_method_required", "Select a payout method first.").resolve();
        co_return;
    }
    if (balanceCurrency->empty()) {
        errorMessage = L("payouts.error_currency_missing", "Currency missing \u2014 refresh and try again.").resolve();
        co_return;
    }
    // There is no suspension between this test and the assignment below, so a second call that
    // runs while the first one waits finds the flag set and leaves.
    if (*isSubmitting) co_return;
    isSubmitting = true;
    // The amount travels as text with two decimals, 5 as "5.00". The selected id can be
    // dereferenced here because the check above ruled out an empty optional.
    StringMapBody body{{"amount", twoDecimals(*amount)}, {"payout_method_id", **selectedMethodId}, {"currency", *balanceCurrency}};
    if (co_await screenCall(services->payoutsApi->requestPayout(std::move(body)),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The reload happens while isSubmitting is still true, which keeps the request button
        // disabled until the balance has been refreshed.
        co_await load();
        errorMessage = std::nullopt;
    }
    // Reached after a success and after a reported failure alike, so the form can be used again in
    // both cases.
    isSubmitting = false;
}


// Guards per payout instead of per screen: a repeated call for the same id returns at once, while
// different payouts can be cancelled side by side. The id is taken by value so that it lives as
// long as the coroutine.
Task<void> PayoutsListView::cancelPayout(std::string payoutId) {
    if (cancellingPayoutIds->count(payoutId)) co_return;
    auto ids = *cancellingPayoutIds;
    ids.insert(payoutId);
    cancellingPayoutIds = ids;
    if (co_await screenCall(services->payoutsApi->cancelPayout(payoutId),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The id stays in the set during the reload, so the row's Cancel button remains disabled
        // until the new list has been fetched.
        co_await load();
        errorMessage = std::nullopt;
    }
    // Reads the set afresh, because other cancellations may have changed it during the waits. If B
    // started while A was running, the set is {A, B} and must become {B}; writing back the earlier
    // copy would lose B.
    auto remaining = *cancellingPayoutIds;
    remaining.erase(payoutId);
    cancellingPayoutIds = remaining;
}


} // namespace tundo
