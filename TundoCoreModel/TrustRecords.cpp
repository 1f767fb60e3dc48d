/*
 * Instantiates the record definition for the trust figures of a person.
 */
#include "TundoCoreModel/TrustRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TrustInfo)

}  // namespace tundo
