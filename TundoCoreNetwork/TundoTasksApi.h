#pragma once

// The client of the server's tasks domain: listing, reading, posting, editing
// and closing tasks, a helper's request to take one, buyer offers, schedule
// slots, matching tasks, bundle suggestions and task photos.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/ChatRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"
#include "TundoCoreModel/TaskPostingRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoTasksApi final {
public:
    explicit TundoTasksApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Tasks.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
