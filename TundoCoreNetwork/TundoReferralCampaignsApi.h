#pragma once

// The client of the server's referral-campaign domain and its records: the
// campaign tier the caller has reached, the caller's referral funnel and the
// campaign leaderboard. Several fields are read from keys of the server's
// that differ from their names, and from those keys only.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

struct ReferralCampaignTier {
    std::optional<std::string> name;
    std::optional<std::int64_t> minReferrals;
    // Credits per referral at this tier.
    std::optional<std::int64_t> rewardCredits;
    // Cash per referral at this tier, in currency units.
    std::optional<double> rewardCash;
    std::optional<std::string> rewardDescription;
    std::optional<double> bonusMultiplier;

    TUNDO_RECORD(ReferralCampaignTier, (name, key("tier")), minReferrals, rewardCredits,
                 (rewardCash, key("rewardPerReferral")), rewardDescription, bonusMultiplier)
};

struct MyReferralTierResponse {
    std::optional<ReferralCampaignTier> currentTier;
    // The next tier's name only.
    std::optional<std::string> nextTier;
    std::optional<std::int64_t> successfulReferrals;

    TUNDO_RECORD(MyReferralTierResponse, currentTier, nextTier, successfulReferrals)
};

struct ReferralFunnelStats {
    std::optional<std::int64_t> totalInvites;
    std::optional<std::int64_t> clickedLinks;
    std::optional<std::int64_t> signups;
    // Completed referrals.
    std::optional<std::int64_t> successful;
    // Referrals flagged as fraudulent.
    std::optional<std::int64_t> fraudulent;

    TUNDO_RECORD(ReferralFunnelStats, totalInvites, clickedLinks, (signups, key("totalSignups")),
                 (successful, key("completed")), (fraudulent, key("flagged")))
};

struct ReferralByCodeBreakdown {
    std::optional<std::string> code;
    std::optional<std::int64_t> invites;
    std::optional<std::int64_t> signups;
    std::optional<std::int64_t> successful;

    TUNDO_RECORD(ReferralByCodeBreakdown, code, invites, signups, successful)
};

struct ReferralByCampaignBreakdown {
    std::optional<std::string> campaignId;
    std::optional<std::string> campaignName;
    std::optional<std::int64_t> signups;
    std::optional<std::int64_t> successful;

    TUNDO_RECORD(ReferralByCampaignBreakdown, campaignId, campaignName, signups, successful)
};

struct ReferralAnalyticsDetailed {
    std::optional<ReferralFunnelStats> summary;
    std::optional<std::vector<ReferralByCodeBreakdown>> byCode;
    std::optional<std::vector<ReferralByCampaignBreakdown>> byCampaign;

    TUNDO_RECORD(ReferralAnalyticsDetailed, (summary, key("stats")), byCode, byCampaign)
};

struct ReferralLeaderboardRow {
    std::optional<std::string> userId;
    std::optional<std::string> displayName;
    std::optional<std::int64_t> successfulReferrals;
    std::optional<double> totalEarned;
    // As the server ranks; rows keep the server's order whatever it says.
    std::optional<std::int64_t> rank;

    TUNDO_RECORD(ReferralLeaderboardRow, userId, displayName, successfulReferrals, totalEarned, rank)
};

class TundoReferralCampaignsApi final {
public:
    explicit TundoReferralCampaignsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/ReferralCampaigns.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
