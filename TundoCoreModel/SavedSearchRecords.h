#pragma once
// Saved task searches and the bodies that create and change them.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The filter of a saved search.
struct SavedSearchParams {
    std::optional<std::string> query;
    std::optional<std::string> neighborhoodId;
    std::optional<std::string> categoryId;
    std::optional<double> minBudget;
    std::optional<double> maxBudget;
    std::optional<bool> urgentOnly;

    TUNDO_RECORD(SavedSearchParams, query, neighborhoodId, categoryId, minBudget, maxBudget, urgentOnly)
};

// One saved search as the server sends it.
struct SavedSearchDocument {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> searchType;
    std::optional<SavedSearchParams> params;
    std::optional<bool> alertEnabled;
    std::optional<std::string> alertFrequency;
    std::optional<std::int64_t> newMatchesCount;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(SavedSearchDocument, id, name, searchType, params, alertEnabled, alertFrequency,
                 newMatchesCount, createdAt)
};

// The data of GET /api/search/saved; the list travels as "saved_searches".
struct SavedSearchesEnvelope {
    std::optional<std::vector<SavedSearchDocument>> searches;

    TUNDO_RECORD(SavedSearchesEnvelope, (searches, key("savedSearches")))
};

// The body of POST /api/search/save: the filter's fields are written flat
// beside the request's own. Encodes only.
struct CreateSavedSearchRequest {
    std::string name;
    std::string searchType;
    SavedSearchParams params;
    std::optional<bool> alertEnabled;
    std::optional<std::string> alertFrequency;

    static constexpr auto codingDirection = coding::Direction::encodeOnly;
    TUNDO_RECORD(CreateSavedSearchRequest, name, searchType, (params, flatten), alertEnabled, alertFrequency)
};

// The body of PATCH /api/search/saved/{id}: only what changes.
struct UpdateSavedSearchRequest {
    std::optional<std::string> name;
    std::optional<bool> alertEnabled;
    std::optional<std::string> alertFrequency;

    TUNDO_RECORD(UpdateSavedSearchRequest, name, alertEnabled, alertFrequency)
};

}  // namespace tundo
