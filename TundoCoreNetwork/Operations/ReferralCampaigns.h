// The operations of TundoReferralCampaignsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(ReferralCampaigns, getMyAnalytics, (), ENVELOPE(ReferralAnalyticsDetailed),
                GET("/api/referral-campaigns/analytics"))
TUNDO_OPERATION(ReferralCampaigns, getMyTier, (), ENVELOPE(MyReferralTierResponse), GET("/api/referral-campaigns/tier"))
// The rows in the server's order; both arguments travel unchecked.
TUNDO_OPERATION(ReferralCampaigns, getLeaderboard, (std::string timeframe, std::int64_t limit),
                ENVELOPE_AS(LeaderboardAnswer, std::vector<ReferralLeaderboardRow>, rowsOf),
                GET("/api/referral-campaigns/leaderboard"), QUERY("timeframe", timeframe), QUERY("limit", limit))
