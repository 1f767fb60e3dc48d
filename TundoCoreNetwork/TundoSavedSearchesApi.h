#pragma once

// The client of the server's saved searches: named task searches with their
// filters and alert settings, and their runs.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/SavedSearchRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// What a saved search matches now.
struct SavedSearchRunEnvelope {
    std::optional<std::vector<TaskDocument>> tasks;
    std::optional<std::vector<UserDocument>> helpers;
    std::optional<std::int64_t> total;

    TUNDO_RECORD(SavedSearchRunEnvelope, tasks, helpers, total)
};

class TundoSavedSearchesApi {
public:
    virtual ~TundoSavedSearchesApi() = default;

    virtual platform::Task<SavedSearchesEnvelope> listSaved() = 0;
    // These three answer one saved search; an answer without it fails with
    // ApiException "decoding", also when the server made the change.
    virtual platform::Task<SavedSearchDocument> saveSearch(CreateSavedSearchRequest request) = 0;
    virtual platform::Task<SavedSearchDocument> getSaved(std::string searchId) = 0;
    virtual platform::Task<SavedSearchDocument> updateSaved(std::string searchId, UpdateSavedSearchRequest body) = 0;
    virtual platform::Task<MutationStatus> deleteSaved(std::string searchId) = 0;
    virtual platform::Task<SavedSearchRunEnvelope> runSaved(std::string searchId) = 0;
};

class TundoSavedSearchesApiImpl final : public TundoSavedSearchesApi {
public:
    explicit TundoSavedSearchesApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<SavedSearchesEnvelope> listSaved() override;
    platform::Task<SavedSearchDocument> saveSearch(CreateSavedSearchRequest request) override;
    platform::Task<SavedSearchDocument> getSaved(std::string searchId) override;
    platform::Task<SavedSearchDocument> updateSaved(std::string searchId, UpdateSavedSearchRequest body) override;
    platform::Task<MutationStatus> deleteSaved(std::string searchId) override;
    platform::Task<SavedSearchRunEnvelope> runSaved(std::string searchId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
