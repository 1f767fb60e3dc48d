/*
 * Turns each referral call into one request under /api/referrals and decodes the envelope data
 * into the matching record. Reads carry no body, and only the leaderboard adds a query. The
 * invitation and the two processing calls post a body and answer with a MutationStatus.
 */
#include "TundoCoreNetwork/TundoReferralsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoReferralsApiImpl;

Task<ReferralCodeResponse> Impl::getCode() { return client->getEnvelope<ReferralCodeResponse>("/api/referrals/code"); }

Task<MutationStatus> Impl::invite(ReferralInviteRequest request) {
    return client->postEnvelope<MutationStatus>("/api/referrals/invite", std::move(request));
}

Task<ReferralStatsResponse> Impl::getStats() {
    return client->getEnvelope<ReferralStatsResponse>("/api/referrals/stats");
}

Task<ReferralInvitesEnvelope> Impl::listInvites() {
    return client->getEnvelope<ReferralInvitesEnvelope>("/api/referrals/invites");
}

Task<ReferralRewardsEnvelope> Impl::listRewards() {
    return client->getEnvelope<ReferralRewardsEnvelope>("/api/referrals/rewards");
}

Task<ReferralAnalyticsResponse> Impl::getAnalytics() {
    return client->getEnvelope<ReferralAnalyticsResponse>("/api/referrals/analytics");
}

// Both values are sent as given, with no range or spelling check, so getLeaderboard(10, "month")
// asks for limit 10 and timeframe "month".
Task<ReferralLeaderboardResponse> Impl::getLeaderboard(std::int64_t limit, std::string timeframe) {
    return client->getEnvelope<ReferralLeaderboardResponse>(
        "/api/referrals/leaderboard", makeQuery({{"limit", limit}, {"timeframe", std::move(timeframe)}}));
}

Task<ReferralTiersResponse> Impl::getTiers() {
    return client->getEnvelope<ReferralTiersResponse>("/api/referrals/tiers");
}

Task<ReferralMeSummary> Impl::getMyReferralSummary() {
    return client->getEnvelope<ReferralMeSummary>("/api/referrals/me");
}

// The keys of the body are the caller's responsibility: the map is forwarded without looking for
// required entries. The same holds for processSignup.
Task<MutationStatus> Impl::processCompletion(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/referrals/process-completion", std::move(body));
}

Task<MutationStatus> Impl::processSignup(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/referrals/process-signup", std::move(body));
}

}  // namespace tundo
