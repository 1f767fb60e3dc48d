#pragma once
// Referrals: the caller's code and summary, the invitation body, statistics,
// tiers, sent invitations and rewards, the analytics that gather them, and
// the referral leaderboard. Tier names are map keys and travel as sent.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

struct ReferralCodeResponse {
    std::string referralCode;

    TUNDO_RECORD(ReferralCodeResponse, referralCode)
};

struct ReferralMeSummary {
    std::optional<std::string> referralCode;
    std::optional<std::string> referralLink;
    std::optional<std::string> profileReferralLink;
    std::optional<std::int64_t> invitesSent;
    std::optional<std::int64_t> invitesAccepted;

    TUNDO_RECORD(ReferralMeSummary, referralCode, referralLink, profileReferralLink, invitesSent, invitesAccepted)
};

// The body of an invitation: "email", "sms" or "link" (which sends no contact).
struct ReferralInviteRequest {
    std::string channel;
    std::optional<std::string> inviteeContact;

    TUNDO_RECORD(ReferralInviteRequest, channel, inviteeContact)
};

// The counts are the server's.
struct ReferralStatsResponse {
    std::optional<std::int64_t> totalInvites;
    std::optional<std::int64_t> completedReferrals;
    std::optional<double> totalEarned;
    std::optional<std::int64_t> successful;
    std::optional<std::string> currentTier;
    std::optional<std::int64_t> totalSignups;
    std::optional<std::int64_t> pending;
    std::optional<std::int64_t> completed;
    std::optional<std::int64_t> flagged;
    std::optional<double> conversionRate;

    TUNDO_RECORD(ReferralStatsResponse, totalInvites, completedReferrals, totalEarned, successful, currentTier,
                 totalSignups, pending, completed, flagged, conversionRate)
};

struct ReferralTier {
    std::optional<std::string> name;
    std::optional<std::int64_t> minReferrals;
    std::optional<std::int64_t> maxReferrals;
    std::optional<double> rewardPerReferral;
    std::optional<double> bonusReward;
    std::optional<std::vector<std::string>> perks;

    TUNDO_RECORD(ReferralTier, name, minReferrals, maxReferrals, rewardPerReferral, bonusReward, perks)
};

// Every tier keyed by its name; readers that list them choose the order.
struct ReferralTiersResponse {
    std::optional<std::map<std::string, ReferralTier>> tiers;
    std::optional<std::string> currentTier;
    std::optional<std::string> nextTier;
    std::optional<std::int64_t> referralsToNext;

    TUNDO_RECORD(ReferralTiersResponse, tiers, currentTier, nextTier, referralsToNext)
};

struct ReferralInvitee {
    std::optional<std::string> displayName;

    TUNDO_RECORD(ReferralInvitee, displayName)
};

// One sent invitation. `status`: "accepted", "completed", "pending",
// "expired", "failed" or another word of the server's.
struct ReferralInviteDoc {
    std::optional<std::string> id;
    std::optional<std::string> channel;
    std::optional<std::string> inviteeContact;
    std::optional<std::string> email;
    std::optional<std::string> status;
    std::optional<ReferralInvitee> invitee;
    std::optional<std::string> createdAt;
    std::optional<std::string> acceptedAt;

    TUNDO_RECORD(ReferralInviteDoc, id, channel, inviteeContact, email, status, invitee, createdAt, acceptedAt)
};

struct ReferralInvitesEnvelope {
    std::optional<std::vector<ReferralInviteDoc>> invites;

    TUNDO_RECORD(ReferralInvitesEnvelope, invites)
};

struct ReferralRewardDoc {
    std::optional<std::string> id;
    std::optional<std::string> description;
    std::optional<double> amount;
    std::optional<double> amountCash;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(ReferralRewardDoc, id, description, amount, amountCash, createdAt)
};

struct ReferralRewardsEnvelope {
    std::optional<std::vector<ReferralRewardDoc>> rewards;
    std::optional<double> total;

    TUNDO_RECORD(ReferralRewardsEnvelope, rewards, total)
};

// ---- Analytics and the referral leaderboard ---------------------------------
// The server's keys differ from the field names here; a field is never read
// from its own name.

struct ReferralAnalyticsResponse {
    std::optional<ReferralStatsResponse> stats;
    std::optional<ReferralTiersResponse> tiers;
    std::optional<std::vector<ReferralInviteDoc>> recentInvites;

    TUNDO_RECORD(ReferralAnalyticsResponse, stats, (tiers, key("tier")), (recentInvites, key("recentReferrals")))
};

struct ReferralLeaderboardEntry {
    std::optional<std::string> userId;
    std::optional<std::string> displayName;
    std::optional<std::int64_t> referralCount;
    std::optional<std::string> tier;
    std::optional<std::int64_t> rank;

    TUNDO_RECORD(ReferralLeaderboardEntry, userId, displayName, (referralCount, key("successfulReferrals")), tier, rank)
};

struct ReferralLeaderboardResponse {
    std::optional<std::vector<ReferralLeaderboardEntry>> entries;
    std::optional<std::int64_t> myRank;
    std::optional<std::string> timeframe;

    TUNDO_RECORD(ReferralLeaderboardResponse, (entries, key("leaderboard")), myRank, timeframe)
};

}  // namespace tundo
