/*
 * Declares the location client, whose operations come from expanding a shared list inside the
 * class and which holds one NetworkClient.
 */
#pragma once

// The client of the server's location lookups.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoLocationApi final {
public:
    explicit TundoLocationApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Location.h"
#undef TUNDO_OPERATION

    // Const, so the client is fixed at construction; the shared pointer keeps it alive as long as
    // this object.
    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
