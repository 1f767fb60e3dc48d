/*
 * Applies the record definition macro to every payment type the header declares with TUNDO_RECORD;
 * a record added there belongs in this list too.
 */
#include "TundoCoreModel/PaymentRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(FeeBreakdownResponse, GuaranteeBalanceResponse, GuaranteeClaim, GuaranteeClaimEnvelope,
                     GuaranteePool, GuaranteePoolEnvelope, PaymentMethod, AddPaymentMethodRequest,
                     PaymentMethodIdResponse, PaymentMethodsEnvelope, PaymentSettingsDoc, BlockedUserDoc,
                     BlockedUsersEnvelope)

}  // namespace tundo
