#pragma once

// The client of the server's categories domain: the category reads and the
// suggestions for a task being written.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// A suggested category; the server may leave its name out.
struct CategorySuggestion {
    std::optional<std::string> name;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CategorySuggestion, name)
};

struct CategorySuggestionsEnvelope {
    std::vector<CategorySuggestion> suggestions;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(CategorySuggestionsEnvelope, suggestions)
};

class TundoCategoriesApi {
public:
    virtual ~TundoCategoriesApi() = default;

    // The reads reach the caller only as far as MutationStatus reads them;
    // the category data itself is dropped.
    virtual platform::Task<MutationStatus> listCategories() = 0;
    virtual platform::Task<MutationStatus> popular() = 0;
    virtual platform::Task<MutationStatus> search(std::string query) = 0;
    virtual platform::Task<MutationStatus> tree() = 0;
    virtual platform::Task<MutationStatus> getBySlug(std::string slug) = 0;
    virtual platform::Task<MutationStatus> getById(std::string categoryId) = 0;
    virtual platform::Task<MutationStatus> getHelpers(std::string categoryId) = 0;
    virtual platform::Task<MutationStatus> getPath(std::string categoryId) = 0;
    // A POST whose arguments travel only in the query.
    virtual platform::Task<CategorySuggestionsEnvelope> suggest(std::string title, std::string description,
                                                                std::int64_t limit) = 0;
};

class TundoCategoriesApiImpl final : public TundoCategoriesApi {
public:
    explicit TundoCategoriesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> listCategories() override;
    platform::Task<MutationStatus> popular() override;
    platform::Task<MutationStatus> search(std::string query) override;
    platform::Task<MutationStatus> tree() override;
    platform::Task<MutationStatus> getBySlug(std::string slug) override;
    platform::Task<MutationStatus> getById(std::string categoryId) override;
    platform::Task<MutationStatus> getHelpers(std::string categoryId) override;
    platform::Task<MutationStatus> getPath(std::string categoryId) override;
    platform::Task<CategorySuggestionsEnvelope> suggest(std::string title, std::string description,
                                                        std::int64_t limit) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
