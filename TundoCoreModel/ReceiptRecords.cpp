/*
 * Applies the record definition macro to the receipt types, nested ones included.
 */
#include "TundoCoreModel/ReceiptRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ReceiptLineItem, ReceiptOtherUser, ReceiptDoc, ReceiptsEnvelope, ReceiptDetailEnvelope)

}  // namespace tundo
