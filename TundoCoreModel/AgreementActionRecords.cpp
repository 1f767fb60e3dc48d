/*
 * Hands the agreement action, live-location, refund and checkout records to TUNDO_DEFINE_RECORDS
 * in one list.
 */
#include "TundoCoreModel/AgreementActionRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// CheckoutRequest needs its model:: prefix: an unqualified name in tundo would not find the nested
// type.
TUNDO_DEFINE_RECORDS(ShareAddressRequest, LiveLocationEnvelope, GeoUpdateRequest, AgreementCapEditRequest,
                     ExtensionRequest, ExtensionIdRequest, ScheduleAddRequest, SlotIdRequest,
                     ScheduleSelectRequest, NoShowRequest, RefundRequest, RefundEnvelope, model::CheckoutRequest,
                     CheckoutEnvelope, ExtensionCheckoutRequest, ExtensionVerifyRequest)

}  // namespace tundo
