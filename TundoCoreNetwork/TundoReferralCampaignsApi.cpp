/*
 * Defines the coders of the campaign records and expands the operation list into methods. The
 * leaderboard's wrapper record stays private here, and rowsOf reduces it to its rows.
 */
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ReferralCampaignTier, MyReferralTierResponse, ReferralFunnelStats, ReferralByCodeBreakdown,
                     ReferralByCampaignBreakdown, ReferralAnalyticsDetailed, ReferralLeaderboardRow)

using platform::Task;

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
    // Taking the task by value keeps it in this coroutine's frame while it is awaited; a failure
    // of the call passes through to the caller.
    co_return (co_await std::move(answer)).leaderboard;
}

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/ReferralCampaigns.h"
#undef TUNDO_OPERATION

}  // namespace tundo
