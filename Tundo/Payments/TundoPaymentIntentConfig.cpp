/*
 * Turns three kinds of server answer into the one configuration the payment sheet presenter works
 * from. Each overload first requires a client secret, then copies what its answer carries and
 * leaves the rest at the struct's defaults. Those defaults steer later steps: fee fields left at
 * zero make hasFeeLines() false, so the breakdown is skipped, and isSetupIntent picks which kind
 * of sheet is prepared.
 */
#include "Tundo/Payments/TundoPaymentIntentConfig.h"

#include "TundoCoreNetwork/TundoPaymentsApi.h"

namespace tundo {

namespace {

// Absent and empty count alike, so the dereference in each from() is reached only when there is
// text to copy.
bool hasSecret(const std::optional<std::string>& secret) { return secret && !secret->empty(); }

} // namespace

// Looks at amounts only: a processingFeeRate without a processing fee amount does not bring up the
// breakdown.
bool TundoPaymentIntentConfig::hasFeeLines() const {
    return platformFeeCents > 0 || guaranteeFeeCents > 0 || communityFundCents > 0 || processingFeeCents > 0 ||
           taxCents > 0;
}

std::optional<TundoPaymentIntentConfig> TundoPaymentIntentConfig::from(const PaymentIntentResponse& r,
                                                                       std::string merchantDisplayName) {
    if (!hasSecret(r.clientSecret)) return std::nullopt;
    TundoPaymentIntentConfig c;
    c.clientSecret = *r.clientSecret;
    c.customerId = r.customerId.value_or("");
    c.ephemeralKey = r.ephemeralKey.value_or("");
    c.merchantDisplayName = std::move(merchantDisplayName);
    // Falls back to the charged amount only when the subtotal is absent; a subtotal of 0 that was
    // sent is kept as 0.
    c.subtotalCents = r.subtotal ? *r.subtotal : r.amount.value_or(0);
    c.platformFeeCents = r.platformFee.value_or(0);
    c.guaranteeFeeCents = r.guaranteeFee.value_or(0);
    c.communityFundCents = r.communityFundFee.value_or(0);
    c.processingFeeCents = r.processingFee.value_or(0);
    c.taxCents = r.tax.value_or(0);
    c.processingFeeRate = r.processingFeeRate.value_or(0.0);
    // This and the next line back each other up. With total 5500 and amount 5000 the payer sees
    // 5500 and the charge is 5000; with only amount 5000 both become 5000.
    c.totalCents = r.total ? *r.total : r.amount.value_or(0);
    c.providerChargeCents = r.amount ? *r.amount : r.total.value_or(0);
    c.creditsAppliedDollars = r.creditsApplied.value_or(0.0);
    c.subscriptionDiscountDollars = r.subscriptionDiscount.value_or(0.0);
    c.currencyCode = r.currency.value_or("CAD");
    c.paymentIntentId = r.paymentIntentId;
    c.isSetupIntent = false;
    return c;
}

std::optional<TundoPaymentIntentConfig> TundoPaymentIntentConfig::from(const SubscriptionIntentResponse& r,
                                                                       std::string merchantDisplayName) {
    if (!hasSecret(r.clientSecret)) return std::nullopt;
    TundoPaymentIntentConfig c;
    c.clientSecret = *r.clientSecret;
    c.customerId = r.customerId.value_or("");
    c.ephemeralKey = r.ephemeralKey.value_or("");
    c.merchantDisplayName = std::move(merchantDisplayName);
    // One amount serves as subtotal and total. The fee fields and providerChargeCents stay 0, so
    // no breakdown is shown and the charge is read as the total.
    c.subtotalCents = r.amount.value_or(0);
    c.totalCents = r.amount.value_or(0);
    c.currencyCode = r.currency.value_or("CAD");
    c.paymentIntentId = r.paymentIntentId;
    c.isSetupIntent = false;
    return c;
}

std::optional<TundoPaymentIntentConfig> TundoPaymentIntentConfig::from(const SetupIntentResponse& r,
                                                                       std::string merchantDisplayName) {
    if (!hasSecret(r.clientSecret)) return std::nullopt;
    TundoPaymentIntentConfig c;
    c.clientSecret = *r.clientSecret;
    c.customerId = r.customerId.value_or("");
    c.ephemeralKey = r.ephemeralKey.value_or("");
    c.merchantDisplayName = std::move(merchantDisplayName);
    c.currencyCode = r.currency.value_or("CAD");
    // No amounts or intent id are copied here, which is why a completed set-up reports no id.
    c.isSetupIntent = true;
    return c;
}

} // namespace tundo
