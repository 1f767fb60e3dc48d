/*
 * Defines the saved-search coders and expands the operation list into methods. Answers that wrap a
 * single search go through unwrapped, which yields the document itself.
 */
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(SavedSearchRunEnvelope)

namespace {

// The data of the answers that carry one saved search.
struct SavedSearchWrapper {
    std::optional<SavedSearchDocument> savedSearch;

    TUNDO_RECORD(SavedSearchWrapper, savedSearch)
};

TUNDO_DEFINE_RECORDS(SavedSearchWrapper)

platform::Task<SavedSearchDocument> unwrapped(platform::Task<SavedSearchWrapper> call) {
    auto wrapper = co_await std::move(call);
    // The optional field lets decoding succeed without a search; this check turns that case into a
    // "decoding" error instead of an empty document.
    if (!wrapper.savedSearch) throw ApiException("decoding", "Missing saved_search in response");
    co_return std::move(*wrapper.savedSearch);
}

}  // namespace

using platform::Task;

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/SavedSearches.h"
#undef TUNDO_OPERATION

}  // namespace tundo
