#pragma once

// The client of the server's payouts domain: a helper's withdrawals of
// earned money to one of their payout methods.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/PayoutRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoPayoutsApi final {
public:
    explicit TundoPayoutsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Payouts.h"
#undef TUNDO_OPERATION

    // The first page of 50.
    platform::Task<PayoutsEnvelope> listPayouts() { return listPayouts(1, 50); }

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
