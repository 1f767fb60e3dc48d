#pragma once
// Recognition: the leaderboards with the caller's own rank, and the badges
// with the caller's progress towards them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {

// ---- Leaderboards -----------------------------------------------------------

// One row of a board. Where the row's own name or photo is absent the screen
// falls back to the embedded user's; `completedCount` is shown in preference
// to `jobsCompleted` when it is at least 1. `totalEarned` carries no currency.
struct LeaderEntry {
    std::optional<std::int64_t> rank;
    std::optional<UserDocument> user;
    std::optional<std::int64_t> jobsCompleted;
    std::optional<double> totalEarned;
    std::optional<std::int64_t> completedCount;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;
    std::optional<std::string> neighborhood;
    std::optional<double> averageRating;
    std::optional<std::int64_t> reviewCount;
    std::optional<std::vector<std::string>> badges;

    TUNDO_RECORD(LeaderEntry, rank, user, jobsCompleted, totalEarned, completedCount, displayName, username, photoUrl,
                 neighborhood, averageRating, reviewCount, badges)
};

// The overall board and the caller's neighbourhood board.
struct LeaderboardEnvelope {
    std::optional<std::vector<LeaderEntry>> leaders;
    std::optional<std::vector<LeaderEntry>> neighborhoodLeaders;
    std::optional<std::string> neighborhoodName;
    std::optional<std::string> period;

    TUNDO_RECORD(LeaderboardEnvelope, leaders, neighborhoodLeaders, neighborhoodName, period)
};

// The caller's own standing; `rank` stands in when `globalRank` is absent.
struct MyRankEnvelope {
    std::optional<std::int64_t> rank;
    std::optional<std::int64_t> globalRank;
    std::optional<std::int64_t> neighborhoodRank;
    std::optional<std::int64_t> jobsCompleted;
    std::optional<std::int64_t> completedCount;
    std::optional<double> totalEarned;

    TUNDO_RECORD(MyRankEnvelope, rank, globalRank, neighborhoodRank, jobsCompleted, completedCount, totalEarned)
};

// ---- Badges -----------------------------------------------------------------

// One badge of the catalogue with the caller's state. `icon` is a short text
// (an emoji); `category` is the server's ("tasks", "reviews", "rating",
// "vouches", "referrals", "tenure", ...).
struct BadgeDoc {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> category;
    std::optional<std::int64_t> threshold;
    std::optional<bool> earned;
    std::optional<std::string> earnedAt;

    TUNDO_RECORD(BadgeDoc, id, name, description, icon, category, threshold, earned, earnedAt)
};

// The caller's progress towards one badge; `percent` runs 0 to 100.
struct BadgeProgressDoc {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> category;
    std::optional<std::int64_t> current;
    std::optional<std::int64_t> threshold;
    std::optional<std::int64_t> percent;

    TUNDO_RECORD(BadgeProgressDoc, id, name, description, icon, category, current, threshold, percent)
};

// The caller's badges and progress.
struct BadgesEnvelope {
    std::optional<std::vector<BadgeDoc>> badges;
    std::optional<std::vector<BadgeProgressDoc>> progress;

    TUNDO_RECORD(BadgesEnvelope, badges, progress)
};

// Every badge there is.
struct AllBadgesEnvelope {
    std::optional<std::vector<BadgeDoc>> badges;

    TUNDO_RECORD(AllBadgesEnvelope, badges)
};

}  // namespace tundo
