#pragma once

// The client of the server's claims domain: guarantee claims about an
// agreement.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoClaimsApi {
public:
    virtual ~TundoClaimsApi() = default;

    // A flat JSON object of the caller's texts, keys as given; the claim form
    // sends "agreement_id", "amount_cents" (integer cents in decimal) and
    // "description".
    virtual platform::Task<MutationStatus> fileClaim(StringMapBody body) = 0;
};

class TundoClaimsApiImpl final : public TundoClaimsApi {
public:
    explicit TundoClaimsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<MutationStatus> fileClaim(StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
