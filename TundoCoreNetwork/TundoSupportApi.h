#pragma once

// The client of the server's support domain: the user's tickets, one ticket
// with its replies, and a follow-up reply. Tickets are opened elsewhere.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/SupportRecords.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoSupportApi final {
public:
    explicit TundoSupportApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Support.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
