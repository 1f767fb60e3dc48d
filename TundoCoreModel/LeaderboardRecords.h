#pragma once
// Recognition: the leaderboards with the caller's own rank, and the badges
// with the caller's progress towards them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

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
