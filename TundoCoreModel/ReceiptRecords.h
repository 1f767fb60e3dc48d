#pragma once
// Receipts for money the user paid or received. Money is in integer cents
// of the receipt's `currency`; a negative line item is a deduction.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One line of the breakdown; the server writes the caption in English.
struct ReceiptLineItem {
    std::optional<std::string> label;
    std::optional<std::int64_t> amountCents;

    TUNDO_RECORD(ReceiptLineItem, label, amountCents)
};

struct ReceiptOtherUser {
    std::optional<std::string> userId;
    std::optional<std::string> displayName;

    TUNDO_RECORD(ReceiptOtherUser, userId, displayName)
};

struct ReceiptDoc {
    std::optional<std::string> id;
    std::optional<std::string> receiptNumber;
    std::optional<std::string> kind;  // "payment", "refund", "tip", "subscription", "extension_payment"
    std::optional<std::string> userId;
    std::optional<ReceiptOtherUser> seller;
    std::optional<ReceiptOtherUser> otherUser;
    std::optional<std::string> agreementId;
    std::optional<std::string> taskId;
    std::optional<std::string> taskTitleSnapshot;
    std::optional<std::int64_t> amountCents;
    std::optional<std::string> currency;
    std::optional<std::vector<ReceiptLineItem>> lineItems;
    std::optional<std::int64_t> subtotalCents;
    std::optional<std::int64_t> feesCents;
    std::optional<std::int64_t> totalCents;
    std::optional<std::string> paymentMethod;
    std::optional<std::string> stripeReference;
    std::optional<std::string> issuedAt;
    std::optional<bool> voided;
    std::optional<std::string> voidReason;

    TUNDO_RECORD(ReceiptDoc, id, receiptNumber, kind, userId, seller, otherUser, agreementId, taskId,
                 taskTitleSnapshot, amountCents, currency, lineItems, subtotalCents, feesCents, totalCents,
                 paymentMethod, stripeReference, issuedAt, voided, voidReason)
};

struct ReceiptsEnvelope {
    std::optional<std::vector<ReceiptDoc>> receipts;

    TUNDO_RECORD(ReceiptsEnvelope, receipts)
};

struct ReceiptDetailEnvelope {
    ReceiptDoc receipt;

    TUNDO_RECORD(ReceiptDetailEnvelope, receipt)
};

}  // namespace tundo
