#pragma once

// The user's achievements: the badges earned, the progress toward others
// and the whole catalogue by category; an earned or catalogue badge opens
// its detail sheet. Reads only.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/LeaderboardRecords.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

// The badge a detail sheet shows, and whether it shows it as earned.
struct BadgeDetailPayload {
    BadgeDoc badge;
    bool earned = false;
    // The badge's id, or a UUID made once for a badge without one.
    std::string id;

    BadgeDetailPayload(BadgeDoc badge, bool earned);
};

struct BadgesView : platform::ui::Component {
    using Category = std::pair<std::string, std::vector<BadgeDoc>>;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<BadgeDoc>> earned;
    platform::ui::State<std::vector<BadgeProgressDoc>> progress;
    platform::ui::State<std::vector<Category>> allByCategory;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<BadgeDetailPayload>> selectedBadge;

    platform::ui::View body() override;
    platform::Task<void> load();

    // By category ("Other" without one), groups ordered by key in code-point
    // order, each in the server's order.
    static std::vector<Category> groupByCategory(const std::vector<BadgeDoc>& catalogue);
    static std::string categoryName(const std::string& key);
    static std::string categoryIcon(const std::string& key);
    // Earned when the badge has an id that some earned badge has too.
    bool isEarned(const BadgeDoc& badge) const;

private:
    platform::ui::View content();
    platform::ui::View earnedCard(const BadgeDoc& badge);
    platform::ui::View progressCard(const BadgeProgressDoc& entry);
    platform::ui::View availableCard(const BadgeDoc& badge, bool isEarned);
    platform::ui::View badgeDetailSheet(const BadgeDetailPayload& payload);
};

} // namespace tundo
