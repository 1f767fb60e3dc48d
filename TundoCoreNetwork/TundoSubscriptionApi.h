#pragma once

// The client of the server's subscription domain: the plan tiers, the
// signed-in user's subscription state, a change of tier that needs no card
// payment, the report of a paid subscription, cancellation and the schema of
// the subscription answers. Paid tiers are bought through the payments client.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/SubscriptionRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <map>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoSubscriptionApi final {
public:
    explicit TundoSubscriptionApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Subscription.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
