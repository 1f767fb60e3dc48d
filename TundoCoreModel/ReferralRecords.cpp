/*
 * Applies the record definition macro to the referral types.
 */
#include "TundoCoreModel/ReferralRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// The analytics record nests the stats, tiers and invite records, so changing one of those changes
// analytics too.
TUNDO_DEFINE_RECORDS(ReferralCodeResponse, ReferralMeSummary, ReferralInviteRequest, ReferralStatsResponse,
                     ReferralTier, ReferralTiersResponse, ReferralInvitee, ReferralInviteDoc, ReferralInvitesEnvelope,
                     ReferralRewardDoc, ReferralRewardsEnvelope, ReferralAnalyticsResponse, ReferralLeaderboardEntry,
                     ReferralLeaderboardResponse)

}  // namespace tundo
