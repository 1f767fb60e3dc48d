/*
 * Defines the suggestion records' coding, then expands the shared operation list into the bodies
 * of the declared methods.
 */
#include "TundoCoreNetwork/TundoCategoriesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CategorySuggestion, CategorySuggestionsEnvelope)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Categories.h"
#undef TUNDO_OPERATION

}  // namespace tundo
