#pragma once

// The client of the server's payments domain: the payment configuration,
// tip, subscription and card set-up intents made by the server, and the
// hourly work of an agreement (check-in, check-out, quotes, charge retry and
// the billing view), with their transfer records.
//
// Money: integer amounts are cents of the record's `currency`; the credit and
// discount amounts of PaymentIntentResponse, `hourlyRate` and the tip sent in
// TipIntentRequest are currency units. Times stay ISO-8601 texts.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// ---- Payment configuration, intents and fees --------------------------------

// Whether card payments are on, and the payment SDK's publishable key.
struct PaymentsConfigResponse {
    std::optional<bool> enabled;  // absent counts as off
    std::optional<std::string> publishableKey;
    std::optional<std::string> stripeVersion;

    TUNDO_RECORD(PaymentsConfigResponse, enabled, publishableKey, stripeVersion)
};

// The fees of one charge in cents. The names in `rates` are the server's and
// stay unconverted; their values are percents (10 means 10 %).
struct FeeBreakdownPayload {
    // The helper's price of the work; every fee is added on top.
    std::optional<std::int64_t> subtotalCents;
    std::optional<std::int64_t> platformFeeCents;
    std::optional<std::int64_t> guaranteeFeeCents;
    std::optional<std::int64_t> communityFundCents;
    std::optional<std::int64_t> processingFeeCents;
    std::optional<std::int64_t> taxCents;
    std::optional<std::int64_t> totalCents;  // what the buyer pays
    std::optional<std::string> currency;
    std::optional<std::map<std::string, double>> rates;
    std::optional<std::string> buyerSubscriptionTier;
    std::optional<std::string> feeModelVersion;

    TUNDO_RECORD(FeeBreakdownPayload, subtotalCents, platformFeeCents, guaranteeFeeCents, communityFundCents,
                 processingFeeCents, taxCents, totalCents, currency, rates, buyerSubscriptionTier, feeModelVersion)
};

// A payment intent the server made (for a tip), with the amounts of the charge.
struct PaymentIntentResponse {
    std::optional<std::string> clientSecret;
    std::optional<std::string> paymentIntentId;
    std::optional<std::int64_t> amount;
    std::optional<std::int64_t> subtotal;
    std::optional<std::int64_t> processingFee;
    std::optional<double> processingFeeRate;  // a fraction: 0.029 is 2.9 %
    std::optional<std::int64_t> total;
    std::optional<std::string> currency;
    std::optional<std::string> publishableKey;
    std::optional<std::string> customerId;
    std::optional<std::string> ephemeralKey;
    std::optional<std::int64_t> platformFee;
    std::optional<std::int64_t> guaranteeFee;
    std::optional<std::int64_t> communityFundFee;
    std::optional<std::int64_t> tax;
    std::optional<FeeBreakdownPayload> feeBreakdown;
    std::optional<double> creditsApplied;
    std::optional<double> promoCreditsApplied;
    std::optional<double> guaranteeCreditsApplied;
    std::optional<double> subscriptionDiscount;
    std::optional<bool> paidByCredits;
    std::optional<bool> alreadyPaid;

    TUNDO_RECORD(PaymentIntentResponse, clientSecret, paymentIntentId, amount, subtotal, processingFee,
                 processingFeeRate, total, currency, publishableKey, customerId, ephemeralKey, platformFee,
                 guaranteeFee, communityFundFee, tax, feeBreakdown, creditsApplied, promoCreditsApplied,
                 guaranteeCreditsApplied, subscriptionDiscount, paidByCredits, alreadyPaid)
};

// A card set-up intent: saves the payer's card for the later charges of an
// hourly agreement without charging it now.
struct SetupIntentResponse {
    std::optional<std::string> agreementId;
    std::optional<std::string> clientSecret;
    std::optional<std::string> setupIntentId;
    std::optional<std::string> publishableKey;
    std::optional<std::string> customerId;
    std::optional<std::string> ephemeralKey;
    std::optional<std::string> currency;

    TUNDO_RECORD(SetupIntentResponse, agreementId, clientSecret, setupIntentId, publishableKey, customerId,
                 ephemeralKey, currency)
};

// The start of a subscription purchase.
struct SubscriptionIntentResponse {
    std::optional<std::string> subscriptionId;
    std::optional<std::string> stripeSubscriptionId;
    std::optional<std::string> clientSecret;
    std::optional<std::string> paymentIntentId;
    std::optional<std::int64_t> amount;
    std::optional<std::string> currency;
    std::optional<std::string> publishableKey;
    std::optional<std::string> customerId;
    std::optional<std::string> ephemeralKey;
    // Absent counts as true: only an explicit false skips the payment.
    std::optional<bool> requiresPayment;
    std::optional<std::string> tierId;
    std::optional<std::string> billingInterval;
    std::optional<std::string> status;
    std::optional<std::string> message;

    TUNDO_RECORD(SubscriptionIntentResponse, subscriptionId, stripeSubscriptionId, clientSecret, paymentIntentId,
                 amount, currency, publishableKey, customerId, ephemeralKey, requiresPayment, tierId,
                 billingInterval, status, message)
};

// The subscription after its paid payment intent was confirmed.
struct SubscriptionConfirmResponse {
    std::optional<std::string> subscriptionId;
    std::optional<std::string> tierId;
    std::optional<std::string> status;  // "active" when in force
    std::optional<std::string> billingInterval;
    std::optional<std::string> expiresAt;

    TUNDO_RECORD(SubscriptionConfirmResponse, subscriptionId, tierId, status, billingInterval, expiresAt)
};

// A tip in currency units as the user entered it (5 is five units, not cents).
struct TipIntentRequest {
    double amount = 0;
    std::string currency;

    TUNDO_RECORD(TipIntentRequest, amount, currency)
};

struct SubscriptionIntentRequest {
    std::string tierId;
    std::string interval;  // such as "month"
    // A fresh key for each purchase attempt.
    std::string requestKey;

    TUNDO_RECORD(SubscriptionIntentRequest, tierId, interval, requestKey)
};

struct SubscriptionConfirmRequest {
    std::string paymentIntentId;

    TUNDO_RECORD(SubscriptionConfirmRequest, paymentIntentId)
};

// ---- The billing view of an hourly agreement ----------------------------------

// One work session of the helper, from a check-in to its check-out.
struct HelperSession {
    std::optional<std::string> id;
    std::optional<std::string> checkedInAt;
    std::optional<std::string> checkedOutAt;  // absent while the session runs
    std::optional<std::int64_t> durationMinutes;
    std::optional<bool> checkedInVerified;

    TUNDO_RECORD(HelperSession, id, checkedInAt, checkedOutAt, durationMinutes, checkedInVerified)
};

// How an hourly agreement is billed: rate and rules, the helper's sessions,
// the state of the final charge and its fees.
struct AgreementBillingView {
    std::optional<std::string> id;
    std::optional<std::string> status;
    std::optional<std::string> paymentStatus;
    std::optional<std::string> chargeStatus;  // "captured", "declined", ...
    std::optional<std::string> billingMode;   // "post_completion", ...
    std::optional<std::string> pricingType;   // "hourly", ...
    std::optional<double> hourlyRate;
    std::optional<std::int64_t> minBillableMinutes;
    std::optional<std::int64_t> roundingMinutes;
    std::optional<double> maxBillableHours;  // absent: no cap
    std::optional<std::string> currency;
    std::optional<std::vector<HelperSession>> sessions;
    std::optional<FeeBreakdownPayload> feeBreakdown;
    std::optional<std::int64_t> actualMinutes;
    std::optional<std::int64_t> actualBuyerChargeCents;
    std::optional<std::string> lastDeclineCode;

    TUNDO_RECORD(AgreementBillingView, id, status, paymentStatus, chargeStatus, billingMode, pricingType,
                 hourlyRate, minBillableMinutes, roundingMinutes, maxBillableHours, currency, sessions,
                 feeBreakdown, actualMinutes, actualBuyerChargeCents, lastDeclineCode)
};

// The answer of agreementBillingView(); callers unwrap `agreement` themselves.
struct AgreementBillingViewEnvelope {
    std::optional<AgreementBillingView> agreement;

    TUNDO_RECORD(AgreementBillingViewEnvelope, agreement)
};

// ---- Hourly check-in, check-out and charges -------------------------------------

// The device's position in degrees when the helper checks in.
struct CheckinRequest {
    double lat = 0;
    double lng = 0;
    std::optional<std::string> photoUrl;
    std::optional<std::string> notes;

    TUNDO_RECORD(CheckinRequest, lat, lng, photoUrl, notes)
};

// The hourly check-out; not the records module's model::CheckoutRequest,
// which asks for a hosted payment page.
struct CheckoutRequest {
    double lat = 0;
    double lng = 0;
    std::optional<std::string> photoUrl;
    std::optional<std::string> notes;
    // True ends the work and charges the buyer's card on file; false pauses.
    bool final = false;

    TUNDO_RECORD(CheckoutRequest, lat, lng, photoUrl, notes, final)

    // The flag comes third, as callers name it, though it is the last field.
    static CheckoutRequest make(double lat, double lng, bool final, std::optional<std::string> photoUrl,
                                std::optional<std::string> notes) {
        return {lat, lng, std::move(photoUrl), std::move(notes), final};
    }
};

// The charge a final check-out made; fee lines under "breakdown" here.
struct HourlyChargeOutcome {
    std::optional<std::string> outcome;
    std::optional<std::int64_t> billableMinutes;
    std::optional<std::string> declineCode;
    std::optional<std::string> paymentIntentId;
    std::optional<FeeBreakdownPayload> breakdown;

    TUNDO_RECORD(HourlyChargeOutcome, outcome, billableMinutes, declineCode, paymentIntentId, breakdown)
};

struct CheckinResponse {
    std::optional<std::string> checkinId;  // "checkin" is one word on the wire
    std::optional<std::string> sessionId;
    std::optional<bool> locationVerified;
    std::optional<double> distanceMeters;
    std::optional<std::string> checkedInAt;
    std::optional<AgreementBillingView> agreement;

    TUNDO_RECORD(CheckinResponse, checkinId, sessionId, locationVerified, distanceMeters, checkedInAt, agreement)
};

struct CheckoutResponse {
    std::optional<std::string> checkoutId;
    std::optional<std::string> sessionId;
    std::optional<std::int64_t> durationMinutes;
    std::optional<std::string> checkedOutAt;
    std::optional<bool> final;
    std::optional<HourlyChargeOutcome> charge;
    std::optional<AgreementBillingView> agreement;

    TUNDO_RECORD(CheckoutResponse, checkoutId, sessionId, durationMinutes, checkedOutAt, final, charge, agreement)
};

// What the hourly work would cost if it were charged now.
struct HourlyQuoteResponse {
    std::optional<std::string> billingMode;
    std::optional<std::int64_t> elapsedMinutes;
    std::optional<std::int64_t> billableMinutes;
    std::optional<double> hourlyRate;
    std::optional<std::int64_t> subtotalCents;
    std::optional<FeeBreakdownPayload> feeBreakdown;

    TUNDO_RECORD(HourlyQuoteResponse, billingMode, elapsedMinutes, billableMinutes, hourlyRate, subtotalCents,
                 feeBreakdown)
};

// The retry of a declined charge. "requires_action": the bank must confirm
// the payment first; "payment_pending": declined again, still owed.
struct RetryChargeResponse {
    std::optional<std::string> outcome;
    std::optional<std::string> declineCode;
    std::optional<std::string> paymentIntentId;
    std::optional<FeeBreakdownPayload> feeBreakdown;
    std::optional<bool> alreadyCaptured;

    TUNDO_RECORD(RetryChargeResponse, outcome, declineCode, paymentIntentId, feeBreakdown, alreadyCaptured)
};

// ---- The client ---------------------------------------------------------------

class TundoPaymentsApi final {
public:
    explicit TundoPaymentsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Payments.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
