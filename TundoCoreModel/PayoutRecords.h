#pragma once
// Payouts: the caller's payouts and payout destinations, with the body that
// adds a destination. Amounts are in currency units.

#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct PayoutDocument {
    std::optional<std::string> id;
    std::optional<double> amount;
    std::optional<std::string> currency;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(PayoutDocument, id, amount, currency, status, createdAt)
};

struct PayoutsEnvelope {
    std::optional<std::vector<PayoutDocument>> payouts;

    TUNDO_RECORD(PayoutsEnvelope, payouts)
};

// One saved payout destination; its `id` is what a payout request names.
struct PayoutMethod {
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> name;
    std::optional<std::string> detailsMasked;
    std::optional<bool> isDefault;

    TUNDO_RECORD(PayoutMethod, id, type, name, detailsMasked, isDefault)
};

// The body that adds a destination: "bank" (bank name, account number and
// holder), "etransfer" (an e-mail address) or "paypal" (a PayPal address).
struct AddPayoutMethodRequest {
    std::string type;
    std::optional<std::string> bankName;
    std::optional<std::string> accountNumber;
    std::optional<std::string> accountHolderName;
    std::optional<std::string> email;
    std::optional<std::string> paypalEmail;

    TUNDO_RECORD(AddPayoutMethodRequest, type, bankName, accountNumber, accountHolderName, email, paypalEmail)
};

struct PayoutMethodIdResponse {
    std::optional<std::string> payoutMethodId;
    std::optional<bool> saved;

    TUNDO_RECORD(PayoutMethodIdResponse, payoutMethodId, saved)
};

struct PayoutMethodsEnvelope {
    std::optional<std::vector<PayoutMethod>> payoutMethods;

    TUNDO_RECORD(PayoutMethodsEnvelope, payoutMethods)
};

}  // namespace tundo
