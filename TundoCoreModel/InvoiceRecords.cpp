/*
 * Defines the direct invoice records, from the invoice itself to its create and cancel bodies.
 */
#include "TundoCoreModel/InvoiceRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(DirectInvoice, DirectInvoiceEnvelope, DirectInvoicesListEnvelope, CreateDirectInvoiceRequest,
                     ConfirmDirectInvoiceCancellationRequest)

}  // namespace tundo
