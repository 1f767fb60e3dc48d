#pragma once

// The client of the server's meta domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"

#include <memory>

namespace tundo {

class NetworkClient;

class TundoMetaApi {
public:
    virtual ~TundoMetaApi() = default;

    // The server's locales reach the caller only as far as MutationStatus
    // reads them; the language screen uses the app's own catalogue.
    virtual platform::Task<MutationStatus> listLocales() = 0;
};

class TundoMetaApiImpl final : public TundoMetaApi {
public:
    explicit TundoMetaApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> listLocales() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
