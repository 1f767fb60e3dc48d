#pragma once
// Payments: the fee breakdown of a task amount, the guarantee fund, the
// user's saved payment methods with the body that adds one, the platform's
// payment settings, and the users the user has blocked (listed beside them).
// Amounts are in currency units except the guarantee claim's cents.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The fees on a task amount: the helper receives the amount, the buyer pays
// the fees on top. The names in `rates` are the server's and stay unconverted.
struct FeeBreakdownResponse {
    std::optional<double> taskAmount;
    std::optional<double> helperPayout;
    std::optional<double> platformFee;
    std::optional<double> guaranteeFee;
    std::optional<double> communityFundFee;
    std::optional<double> processingFee;
    std::optional<double> tax;
    std::optional<double> buyerTotal;
    std::optional<std::string> currency;
    std::optional<std::string> buyerSubscriptionTier;
    std::optional<std::map<std::string, double>> rates;

    TUNDO_RECORD(FeeBreakdownResponse, taskAmount, helperPayout, platformFee, guaranteeFee, communityFundFee,
                 processingFee, tax, buyerTotal, currency, buyerSubscriptionTier, rates)
};

// The caller's standing in the guarantee fund; `rate` is a fraction
// (0.025), `ratePercent` the same rate in percent (2.5).
struct GuaranteeBalanceResponse {
    std::optional<double> balance;
    std::optional<std::string> currency;
    std::optional<double> poolBalance;
    std::optional<double> rate;
    std::optional<double> ratePercent;

    TUNDO_RECORD(GuaranteeBalanceResponse, balance, currency, poolBalance, rate, ratePercent)
};

// One claim on the guarantee fund; the amount is in integer cents.
struct GuaranteeClaim {
    std::optional<std::string> id;
    std::optional<std::string> status;
    std::optional<std::int64_t> amountCents;
    std::optional<double> creditsAwarded;
    std::optional<std::string> currency;
    std::optional<std::string> createdAt;
    std::optional<std::string> updatedAt;

    TUNDO_RECORD(GuaranteeClaim, id, status, amountCents, creditsAwarded, currency, createdAt, updatedAt)
};

struct GuaranteeClaimEnvelope {
    std::optional<GuaranteeClaim> claim;  // absent when there is none

    TUNDO_RECORD(GuaranteeClaimEnvelope, claim)
};

struct GuaranteePool {
    std::optional<double> balance;
    std::optional<std::string> currency;
    std::optional<std::string> updatedAt;

    TUNDO_RECORD(GuaranteePool, balance, currency, updatedAt)
};

struct GuaranteePoolEnvelope {
    std::optional<GuaranteePool> pool;

    TUNDO_RECORD(GuaranteePoolEnvelope, pool)
};

// One saved payment method ("bank", "etransfer", or a card saved at checkout).
struct PaymentMethod {
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> brand;
    std::optional<std::string> last4;
    std::optional<std::int64_t> expMonth;
    std::optional<std::int64_t> expYear;
    std::optional<std::string> bankName;
    std::optional<std::string> email;
    std::optional<bool> isDefault;
    std::optional<bool> chargeable;
    std::optional<bool> unverified;

    TUNDO_RECORD(PaymentMethod, id, type, brand, last4, expMonth, expYear, bankName, email, isDefault, chargeable,
                 unverified)
};

// The body that adds a payment method; the app sends "bank" (bank name and
// last four digits) or "etransfer" (an e-mail address).
struct AddPaymentMethodRequest {
    std::string type;
    std::optional<std::string> brand;
    std::optional<std::string> last4;
    std::optional<std::int64_t> expMonth;
    std::optional<std::int64_t> expYear;
    std::optional<std::string> bankName;
    std::optional<std::string> email;

    TUNDO_RECORD(AddPaymentMethodRequest, type, brand, last4, expMonth, expYear, bankName, email)
};

struct PaymentMethodIdResponse {
    std::optional<std::string> paymentMethodId;
    std::optional<bool> saved;

    TUNDO_RECORD(PaymentMethodIdResponse, paymentMethodId, saved)
};

struct PaymentMethodsEnvelope {
    std::optional<std::vector<PaymentMethod>> paymentMethods;

    TUNDO_RECORD(PaymentMethodsEnvelope, paymentMethods)
};

// The platform's payment settings: percentages in percent, amounts in
// currency units, and ready-made phrases for the periods. The payments
// policy page also builds one from its own fallback values.
struct PaymentSettingsDoc {
    std::optional<double> posterFeePercent;
    std::optional<double> helperFeePercent;
    std::optional<double> minTaskAmount;
    std::optional<double> maxTaskAmount;
    std::optional<std::string> autoReleaseDisplay;
    std::optional<std::string> disputeWindowDisplay;
    std::optional<std::string> payoutDisplay;
    std::optional<std::string> creditExpiryDisplay;
    std::optional<bool> cancellationFeeEnabled;
    std::optional<double> cancellationFeePercent;
    std::optional<std::string> cancellationFeeDetails;

    TUNDO_RECORD(PaymentSettingsDoc, posterFeePercent, helperFeePercent, minTaskAmount, maxTaskAmount,
                 autoReleaseDisplay, disputeWindowDisplay, payoutDisplay, creditExpiryDisplay,
                 cancellationFeeEnabled, cancellationFeePercent, cancellationFeeDetails)
};

// A user whom the user has blocked; `id` is the one unblocking takes.
struct BlockedUserDoc {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(BlockedUserDoc, id, displayName, username, photoUrl)
};

struct BlockedUsersEnvelope {
    std::optional<std::vector<BlockedUserDoc>> blocked;

    TUNDO_RECORD(BlockedUsersEnvelope, blocked)
};

}  // namespace tundo
