#pragma once

// How the user and the neighbours rank: the user's own standing, tabs for
// the global board, the user's neighbourhood (when the server names one)
// and the top rated, and the list of the chosen tab exactly as the server
// ranked it.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/LeaderboardRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct LeaderboardView : platform::ui::Component {
    enum class Scope { global, neighborhood, topRated };

    struct RankedLeader {
        std::string id;
        LeaderEntry entry;
    };

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<LeaderEntry>> leaders;
    platform::ui::State<std::vector<LeaderEntry>> neighborhoodLeaders;
    platform::ui::State<std::optional<std::string>> neighborhoodName;
    platform::ui::State<std::vector<LeaderEntry>> topRated;
    platform::ui::State<std::optional<MyRankEnvelope>> myRank;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<int> tab{0};

    platform::ui::View body() override;
    platform::Task<void> load();

    std::vector<Scope> tabs() const;
    Scope currentScope() const;
    const std::vector<LeaderEntry>& currentList() const;
    // The rows' identities: user id, else username, else display name, else
    // "rank-" and the rank (the position without one); never repeated.
    static std::vector<RankedLeader> rankedLeaders(const std::vector<LeaderEntry>& list);
    // The display name, else the user's display name, else the username, else "Neighbor".
    static std::string leaderName(const LeaderEntry& entry);
    // completedCount when at least 1, else jobsCompleted, else 0.
    static std::int64_t taskCount(std::optional<std::int64_t> completedCount, std::optional<std::int64_t> jobsCompleted);

private:
    platform::ui::View content();
    platform::ui::View tabBar();
    platform::ui::View myRankCard(const MyRankEnvelope& rank);
    platform::ui::View leaderRow(const LeaderEntry& entry, bool isTopRated);
    platform::ui::View avatar(const std::optional<std::string>& photoUrl, const std::string& fallback);
};

} // namespace tundo
