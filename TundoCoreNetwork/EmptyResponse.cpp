/*
 * Defines the record schema that EmptyResponse declares in its header.
 */
#include "TundoCoreNetwork/EmptyResponse.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(EmptyResponse)

} // namespace tundo
