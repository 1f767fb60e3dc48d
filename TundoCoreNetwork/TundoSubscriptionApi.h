#pragma once

// The client of the server's subscription domain: the plan tiers, the
// signed-in user's subscription state, a change of tier that needs no card
// payment, the report of a paid subscription, cancellation and the schema of
// the subscription answers. Paid tiers are bought through the payments client.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/SubscriptionRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <map>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoSubscriptionApi {
public:
    virtual ~TundoSubscriptionApi() = default;

    virtual platform::Task<SubscriptionTiersEnvelope> getTiers() = 0;
    virtual platform::Task<SubscriptionStatusEnvelope> getStatus() = 0;
    // The subscription screen sends "tier_id" and "interval".
    virtual platform::Task<SubscriptionUpgradeResponse> upgrade(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> paymentSuccess(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> cancel() = 0;
    virtual platform::Task<SubscriptionSchemaEnvelope> getSchema() = 0;
};

class TundoSubscriptionApiImpl final : public TundoSubscriptionApi {
public:
    explicit TundoSubscriptionApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<SubscriptionTiersEnvelope> getTiers() override;
    platform::Task<SubscriptionStatusEnvelope> getStatus() override;
    platform::Task<SubscriptionUpgradeResponse> upgrade(StringMapBody body) override;
    platform::Task<MutationStatus> paymentSuccess(StringMapBody body) override;
    platform::Task<MutationStatus> cancel() override;
    platform::Task<SubscriptionSchemaEnvelope> getSchema() override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
