/*
 * Declares the meta client by expanding its operation list inside the class, around a shared
 * NetworkClient.
 */
#pragma once

// The client of the server's meta domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

// A forward declaration is enough for the shared_ptr held below.
class NetworkClient;

class TundoMetaApi final {
public:
    explicit TundoMetaApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Meta.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
