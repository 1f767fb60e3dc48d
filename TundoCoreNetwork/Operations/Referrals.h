// The operations of TundoReferralsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Referrals, getCode, (), ENVELOPE(ReferralCodeResponse), GET("/api/referrals/code"))
TUNDO_OPERATION(Referrals, invite, (ReferralInviteRequest request), ENVELOPE(MutationStatus),
                POST("/api/referrals/invite"), BODY(ReferralInviteRequest, std::move(request)))
TUNDO_OPERATION(Referrals, getStats, (), ENVELOPE(ReferralStatsResponse), GET("/api/referrals/stats"))
TUNDO_OPERATION(Referrals, listInvites, (), ENVELOPE(ReferralInvitesEnvelope), GET("/api/referrals/invites"))
TUNDO_OPERATION(Referrals, listRewards, (), ENVELOPE(ReferralRewardsEnvelope), GET("/api/referrals/rewards"))
TUNDO_OPERATION(Referrals, getAnalytics, (), ENVELOPE(ReferralAnalyticsResponse), GET("/api/referrals/analytics"))
// Both travel unchecked; the server knows the timeframes.
TUNDO_OPERATION(Referrals, getLeaderboard, (std::int64_t limit, std::string timeframe),
                ENVELOPE(ReferralLeaderboardResponse), GET("/api/referrals/leaderboard"), QUERY("limit", limit),
                QUERY("timeframe", timeframe))
TUNDO_OPERATION(Referrals, getTiers, (), ENVELOPE(ReferralTiersResponse), GET("/api/referrals/tiers"))
TUNDO_OPERATION(Referrals, getMyReferralSummary, (), ENVELOPE(ReferralMeSummary), GET("/api/referrals/me"))
// The maps travel as one JSON object of texts, keys as given.
TUNDO_OPERATION(Referrals, processCompletion, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/referrals/process-completion"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Referrals, processSignup, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/referrals/process-signup"), BODY(StringMapBody, std::move(body)))
