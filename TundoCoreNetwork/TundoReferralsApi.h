#pragma once

// The client of the server's referrals domain: the caller's code, sent
// invitations, statistics, rewards, tiers, leaderboard and summary, and the
// server's processing of a referral sign-up and completion. Its records are
// the records module's.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/ReferralRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoReferralsApi final {
public:
    explicit TundoReferralsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Referrals.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
