/*
 * Applies the record-definition macro to the error and metadata records, not the envelope
 * template.
 */
#include "TundoCoreModel/ApiEnvelope.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ApiError, ApiMeta)

}  // namespace tundo
