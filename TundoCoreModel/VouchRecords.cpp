/*
 * Supplies the out-of-line coding definitions behind the TUNDO_RECORD declarations in the vouch
 * structs.
 */
#include "TundoCoreModel/VouchRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(VouchDocument, VouchWithName, VouchesEnvelope, VouchRequestFromUser, VouchRequestSummary,
                     VouchRequestsEnvelope, CreateVouchRequest)

}  // namespace tundo
