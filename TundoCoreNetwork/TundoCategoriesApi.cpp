#include "TundoCoreNetwork/TundoCategoriesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CategorySuggestion, CategorySuggestionsEnvelope)

using platform::Task;
using Impl = TundoCategoriesApiImpl;

Task<MutationStatus> Impl::listCategories() { return client->getEnvelope<MutationStatus>("/api/categories"); }

Task<MutationStatus> Impl::popular() { return client->getEnvelope<MutationStatus>("/api/categories/popular"); }

Task<MutationStatus> Impl::search(std::string query) {
    return client->getEnvelope<MutationStatus>("/api/categories/search", makeQuery({{"q", std::move(query)}}));
}

Task<MutationStatus> Impl::tree() { return client->getEnvelope<MutationStatus>("/api/categories/tree"); }

Task<MutationStatus> Impl::getBySlug(std::string slug) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/categories/slug/{}", slug));
}

Task<MutationStatus> Impl::getById(std::string categoryId) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/categories/{}", categoryId));
}

Task<MutationStatus> Impl::getHelpers(std::string categoryId) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/categories/{}/helpers", categoryId));
}

Task<MutationStatus> Impl::getPath(std::string categoryId) {
    return client->getEnvelope<MutationStatus>(apiPath("/api/categories/{}/path", categoryId));
}

Task<CategorySuggestionsEnvelope> Impl::suggest(std::string title, std::string description, std::int64_t limit) {
    return client->postEnvelope<CategorySuggestionsEnvelope>(
        "/api/categories/suggest",
        makeQuery({{"title", std::move(title)}, {"description", std::move(description)}, {"limit", limit}}));
}

}  // namespace tundo
