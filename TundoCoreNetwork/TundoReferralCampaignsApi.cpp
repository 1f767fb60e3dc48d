#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ReferralCampaignTier, MyReferralTierResponse, ReferralFunnelStats, ReferralByCodeBreakdown,
                     ReferralByCampaignBreakdown, ReferralAnalyticsDetailed, ReferralLeaderboardRow)

using platform::Task;
using Impl = TundoReferralCampaignsApiImpl;

namespace {

// The data of the leaderboard answer; unlike every field of the records, its
// list is required.
struct LeaderboardAnswer {
    std::vector<ReferralLeaderboardRow> leaderboard;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(LeaderboardAnswer, leaderboard)
};

TUNDO_DEFINE_RECORDS(LeaderboardAnswer)

Task<std::vector<ReferralLeaderboardRow>> rowsOf(Task<LeaderboardAnswer> answer) {
    co_return (co_await std::move(answer)).leaderboard;
}

}  // namespace

Task<ReferralAnalyticsDetailed> Impl::getMyAnalytics() {
    return client->getEnvelope<ReferralAnalyticsDetailed>("/api/referral-campaigns/analytics");
}

Task<MyReferralTierResponse> Impl::getMyTier() {
    return client->getEnvelope<MyReferralTierResponse>("/api/referral-campaigns/tier");
}

Task<std::vector<ReferralLeaderboardRow>> Impl::getLeaderboard(std::string timeframe, std::int64_t limit) {
    return rowsOf(client->getEnvelope<LeaderboardAnswer>(
        "/api/referral-campaigns/leaderboard", makeQuery({{"timeframe", std::move(timeframe)}, {"limit", limit}})));
}

}  // namespace tundo
