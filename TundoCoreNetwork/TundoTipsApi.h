#pragma once

// The client of the server's tips domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

class NetworkClient;

class TundoTipsApi {
public:
    virtual ~TundoTipsApi() = default;

    // Read as the general write answer: only the keys MutationStatus knows
    // reach the result.
    virtual platform::Task<MutationStatus> randomTip() = 0;
};

class TundoTipsApiImpl final : public TundoTipsApi {
public:
    explicit TundoTipsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> randomTip() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
