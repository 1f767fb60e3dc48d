/*
 * Applies the record definition macro to the saved search types, request bodies included.
 */
#include "TundoCoreModel/SavedSearchRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(SavedSearchParams, SavedSearchDocument, SavedSearchesEnvelope, CreateSavedSearchRequest,
                     UpdateSavedSearchRequest)

}  // namespace tundo
