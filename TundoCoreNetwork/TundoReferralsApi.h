#pragma once

// The client of the server's referrals domain: the caller's code, sent
// invitations, statistics, rewards, tiers, leaderboard and summary, and the
// server's processing of a referral sign-up and completion. Its records are
// the records module's.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/ReferralRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tundo {

class NetworkClient;

class TundoReferralsApi {
public:
    virtual ~TundoReferralsApi() = default;

    virtual platform::Task<ReferralCodeResponse> getCode() = 0;
    virtual platform::Task<MutationStatus> invite(ReferralInviteRequest request) = 0;
    virtual platform::Task<ReferralStatsResponse> getStats() = 0;
    virtual platform::Task<ReferralInvitesEnvelope> listInvites() = 0;
    virtual platform::Task<ReferralRewardsEnvelope> listRewards() = 0;
    virtual platform::Task<ReferralAnalyticsResponse> getAnalytics() = 0;
    // Both travel unchecked; the server knows the timeframes.
    virtual platform::Task<ReferralLeaderboardResponse> getLeaderboard(std::int64_t limit, std::string timeframe) = 0;
    virtual platform::Task<ReferralTiersResponse> getTiers() = 0;
    virtual platform::Task<ReferralMeSummary> getMyReferralSummary() = 0;
    // The maps travel as one JSON object of texts, keys as given.
    virtual platform::Task<MutationStatus> processCompletion(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> processSignup(StringMapBody body) = 0;
};

class TundoReferralsApiImpl final : public TundoReferralsApi {
public:
    explicit TundoReferralsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<ReferralCodeResponse> getCode() override;
    platform::Task<MutationStatus> invite(ReferralInviteRequest request) override;
    platform::Task<ReferralStatsResponse> getStats() override;
    platform::Task<ReferralInvitesEnvelope> listInvites() override;
    platform::Task<ReferralRewardsEnvelope> listRewards() override;
    platform::Task<ReferralAnalyticsResponse> getAnalytics() override;
    platform::Task<ReferralLeaderboardResponse> getLeaderboard(std::int64_t limit, std::string timeframe) override;
    platform::Task<ReferralTiersResponse> getTiers() override;
    platform::Task<ReferralMeSummary> getMyReferralSummary() override;
    platform::Task<MutationStatus> processCompletion(StringMapBody body) override;
    platform::Task<MutationStatus> processSignup(StringMapBody body) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
