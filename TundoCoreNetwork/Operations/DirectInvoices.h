// The operations of TundoDirectInvoicesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(DirectInvoices, createInvoice, (CreateDirectInvoiceRequest request), ENVELOPE(DirectInvoiceEnvelope),
                POST("/api/direct-invoices"), BODY(CreateDirectInvoiceRequest, std::move(request)))
TUNDO_OPERATION(DirectInvoices, listMyInvoices, (std::optional<std::string> status, std::int64_t limit),
                ENVELOPE(DirectInvoicesListEnvelope), GET("/api/direct-invoices/mine"), QUERY("status", status),
                QUERY("limit", limit))
TUNDO_OPERATION(DirectInvoices, getInvoice, (std::string invoiceId), ENVELOPE(DirectInvoiceEnvelope),
                GET("/api/direct-invoices/{}", invoiceId))
// Always sends the confirmation itself.
TUNDO_OPERATION(DirectInvoices, cancelInvoice, (std::string invoiceId), ENVELOPE(MutationStatus),
                POST("/api/direct-invoices/{}/cancel", invoiceId), BODY(ConfirmDirectInvoiceCancellationRequest, true))
// Asks the server to write the accounting record of a paid invoice again
// (status "paid_pending_accounting"); the invoice as it now stands.
TUNDO_OPERATION(DirectInvoices, retryAccounting, (std::string invoiceId), ENVELOPE(DirectInvoiceEnvelope),
                POST("/api/direct-invoices/{}/retry-accounting", invoiceId))
