/*
 * Declares the tips operations by expanding a shared list, which the source file expands again
 * into definitions. The client shares ownership of the network client, and the const pointer
 * cannot be reseated.
 */
#pragma once

// The client of the server's tips domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

class NetworkClient;

class TundoTipsApi final {
public:
    explicit TundoTipsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Tips.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
