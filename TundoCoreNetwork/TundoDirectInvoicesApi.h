#pragma once

// The client of the server's direct invoices domain: invoices a helper
// issues to a customer outside any agreement, paid through a pay link.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/InvoiceRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoDirectInvoicesApi {
public:
    virtual ~TundoDirectInvoicesApi() = default;

    virtual platform::Task<DirectInvoiceEnvelope> createInvoice(CreateDirectInvoiceRequest request) = 0;
    virtual platform::Task<DirectInvoicesListEnvelope> listMyInvoices(std::optional<std::string> status,
                                                                      std::int64_t limit) = 0;
    virtual platform::Task<DirectInvoiceEnvelope> getInvoice(std::string invoiceId) = 0;
    // Always sends the confirmation itself.
    virtual platform::Task<MutationStatus> cancelInvoice(std::string invoiceId) = 0;
    // Asks the server to write the accounting record of a paid invoice again
    // (status "paid_pending_accounting"); the invoice as it now stands.
    virtual platform::Task<DirectInvoiceEnvelope> retryAccounting(std::string invoiceId) = 0;
};

class TundoDirectInvoicesApiImpl final : public TundoDirectInvoicesApi {
public:
    explicit TundoDirectInvoicesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<DirectInvoiceEnvelope> createInvoice(CreateDirectInvoiceRequest request) override;
    platform::Task<DirectInvoicesListEnvelope> listMyInvoices(std::optional<std::string> status,
                                                              std::int64_t limit) override;
    platform::Task<DirectInvoiceEnvelope> getInvoice(std::string invoiceId) override;
    platform::Task<MutationStatus> cancelInvoice(std::string invoiceId) override;
    platform::Task<DirectInvoiceEnvelope> retryAccounting(std::string invoiceId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
