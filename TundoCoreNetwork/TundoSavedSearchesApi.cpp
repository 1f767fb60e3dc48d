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
    if (!wrapper.savedSearch) throw ApiException("decoding", "Missing saved_search in response");
    co_return std::move(*wrapper.savedSearch);
}

}  // namespace

using platform::Task;
using Impl = TundoSavedSearchesApiImpl;

Task<SavedSearchesEnvelope> Impl::listSaved() { return client->getEnvelope<SavedSearchesEnvelope>("/api/search/saved"); }

Task<SavedSearchDocument> Impl::saveSearch(CreateSavedSearchRequest request) {
    return unwrapped(client->postEnvelope<SavedSearchWrapper>("/api/search/save", std::move(request)));
}

Task<SavedSearchDocument> Impl::getSaved(std::string searchId) {
    return unwrapped(client->getEnvelope<SavedSearchWrapper>(apiPath("/api/search/saved/{}", searchId)));
}

Task<SavedSearchDocument> Impl::updateSaved(std::string searchId, UpdateSavedSearchRequest body) {
    return unwrapped(
        client->patchEnvelope<SavedSearchWrapper>(apiPath("/api/search/saved/{}", searchId), std::move(body)));
}

Task<MutationStatus> Impl::deleteSaved(std::string searchId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/search/saved/{}", searchId));
}

Task<SavedSearchRunEnvelope> Impl::runSaved(std::string searchId) {
    return client->postEnvelope<SavedSearchRunEnvelope>(apiPath("/api/search/saved/{}/run", searchId));
}

}  // namespace tundo
