#pragma once
// Direct invoices: bills a helper issues straight to a customer, tied to no
// task, paid through a pay link. Money is in integer cents of `currency`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct DirectInvoice {
    std::string id;
    std::optional<std::string> helperId;
    std::optional<std::string> description;
    std::optional<std::int64_t> amountCents;
    std::optional<std::string> currency;
    std::optional<std::int64_t> platformFeeCents;
    std::optional<std::int64_t> helperPayoutCents;
    std::optional<std::string> token;
    // Kept as sent; the screens compare it in lower case ("paid",
    // "paid_pending_accounting", "cancelled", ...).
    std::optional<std::string> status;
    std::optional<std::string> customerEmail;
    std::optional<std::string> createdAt;
    std::optional<std::string> paidAt;
    std::optional<std::string> expiresAt;
    std::optional<std::string> payUrl;

    TUNDO_RECORD(DirectInvoice, id, helperId, description, amountCents, currency, platformFeeCents,
                 helperPayoutCents, token, status, customerEmail, createdAt, paidAt, expiresAt, payUrl)
};

// The answer of create, get and retry-accounting.
struct DirectInvoiceEnvelope {
    DirectInvoice invoice;
    std::optional<std::string> payUrl;

    TUNDO_RECORD(DirectInvoiceEnvelope, invoice, payUrl)
};

struct DirectInvoicesListEnvelope {
    std::optional<std::vector<DirectInvoice>> invoices;

    TUNDO_RECORD(DirectInvoicesListEnvelope, invoices)
};

struct CreateDirectInvoiceRequest {
    std::string description;
    std::int64_t amountCents = 0;
    std::optional<std::string> currency;

    TUNDO_RECORD(CreateDirectInvoiceRequest, description, amountCents, currency)
};

// The body of a cancellation; the client always confirms.
struct ConfirmDirectInvoiceCancellationRequest {
    bool confirmed = false;

    TUNDO_RECORD(ConfirmDirectInvoiceCancellationRequest, confirmed)
};

}  // namespace tundo
