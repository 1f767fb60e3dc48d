/*
 * Defines the write-call answer together with its two nested records.
 */
#include "TundoCoreModel/MutationStatus.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(PaymentActionResponse, BookingConflictSummary, MutationStatus)

}  // namespace tundo
