#pragma once

// The realtime service's two HTTP status endpoints. The realtime connection
// itself is TundoSocketClient's.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

class NetworkClient;

class TundoWebsocketApi final {
public:
    explicit TundoWebsocketApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Websocket.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
