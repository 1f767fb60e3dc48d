/*
 * Applies the record definition macro to the payout types, envelopes and request body included.
 */
#include "TundoCoreModel/PayoutRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(PayoutDocument, PayoutsEnvelope, PayoutMethod, AddPayoutMethodRequest, PayoutMethodIdResponse,
                     PayoutMethodsEnvelope)

}  // namespace tundo
