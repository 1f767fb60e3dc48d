#pragma once

// The client of the server's saved searches: named task searches with their
// filters and alert settings, and their runs.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoSavedSearchesApi final {
public:
    explicit TundoSavedSearchesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/SavedSearches.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
