/*
 * Defines the helper card and bundle suggestion records; TaskComp stays outside this list.
 */
#include "TundoCoreModel/HelperRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(HelperDocument, HelperDetailEnvelope, BundleSuggestionItem, BundleSuggestionsEnvelope)

}  // namespace tundo
