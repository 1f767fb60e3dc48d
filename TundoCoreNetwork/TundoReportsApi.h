#pragma once

// The client of the server's reports domain: a person or content reported
// for review by the service.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/CommunityRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoReportsApi final {
public:
    explicit TundoReportsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Reports.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
