/*
 * Implements each direct invoice operation as one request through the shared client, with the
 * answer decoded into the type named in the call. Nothing is kept between calls, so a changed
 * invoice is seen only in a new answer.
 */
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoDirectInvoicesApiImpl;

Task<DirectInvoiceEnvelope> Impl::createInvoice(CreateDirectInvoiceRequest request) {
    return client->postEnvelope<DirectInvoiceEnvelope>("/api/direct-invoices", std::move(request));
}

Task<DirectInvoicesListEnvelope> Impl::listMyInvoices(std::optional<std::string> status, std::int64_t limit) {
    return client->getEnvelope<DirectInvoicesListEnvelope>(
        "/api/direct-invoices/mine", makeQuery({{"status", std::move(status)}, {"limit", limit}}));
}

Task<DirectInvoiceEnvelope> Impl::getInvoice(std::string invoiceId) {
    return client->getEnvelope<DirectInvoiceEnvelope>(apiPath("/api/direct-invoices/{}", invoiceId));
}

Task<MutationStatus> Impl::cancelInvoice(std::string invoiceId) {
    // The confirmation sent is always true, so any question to the user has to come before this
    // call. Only a status comes back, not the cancelled invoice.
    return client->postEnvelope<MutationStatus>(apiPath("/api/direct-invoices/{}/cancel", invoiceId),
                                                ConfirmDirectInvoiceCancellationRequest{true});
}

Task<DirectInvoiceEnvelope> Impl::retryAccounting(std::string invoiceId) {
    return client->postEnvelope<DirectInvoiceEnvelope>(apiPath("/api/direct-invoices/{}/retry-accounting", invoiceId));
}

}  // namespace tundo
