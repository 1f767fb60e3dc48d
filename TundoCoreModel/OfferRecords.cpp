/*
 * Defines the offer records; the task types they embed are not listed here.
 */
#include "TundoCoreModel/OfferRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(OfferProposal, OfferDocument, OffersEnvelope, CreateOfferRequest,
                     BuyerOfferCreateRequest)

}  // namespace tundo
