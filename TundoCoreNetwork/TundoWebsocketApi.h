#pragma once

// The realtime service's two HTTP status endpoints. The realtime connection
// itself is TundoSocketClient's.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

class NetworkClient;

class TundoWebsocketApi {
public:
    virtual ~TundoWebsocketApi() = default;

    // Both answers reach the caller only as far as MutationStatus reads them.
    virtual platform::Task<MutationStatus> onlineUsers() = 0;
    virtual platform::Task<MutationStatus> status() = 0;
};

class TundoWebsocketApiImpl final : public TundoWebsocketApi {
public:
    explicit TundoWebsocketApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> onlineUsers() override;
    platform::Task<MutationStatus> status() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
