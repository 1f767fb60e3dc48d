/*
 * Generates the coding of the two FAQ records and expands the FAQ operation list into definitions.
 */
#include "TundoCoreNetwork/TundoFaqApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(FaqItemDto, FaqEnvelope)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Faq.h"
#undef TUNDO_OPERATION

}  // namespace tundo
