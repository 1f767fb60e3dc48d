#pragma once

// The user's standing in the referral campaigns: the reward tier, the
// referral funnel, the breakdown by code and the leaderboard of a period.
// Read only.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ReferralCampaignsView : platform::ui::Component {
    static constexpr std::int64_t leaderboardLimit = 20;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<MyReferralTierResponse>> tier;
    platform::ui::State<std::optional<ReferralAnalyticsDetailed>> analytics;
    platform::ui::State<std::vector<ReferralLeaderboardRow>> leaderboard;
    // "all_time", "month" or "week".
    platform::ui::State<std::string> timeframe{std::string("all_time")};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::string> preferredCurrency{std::string("CAD")};

    platform::ui::View body() override;

    // "Ann Marie Smith" -> "Ann S."; a single word as received; none -> "—".
    static std::string privacyName(const std::optional<std::string>& name);

private:
    platform::Task<void> load();
    platform::Task<void> loadLeaderboard();

    platform::ui::View tierCard(const ReferralCampaignTier& current, const MyReferralTierResponse& shown);
    platform::ui::View funnel(const ReferralFunnelStats& stats);
    platform::ui::View byCode(const std::vector<ReferralByCodeBreakdown>& codes);
    platform::ui::View leaderboardSection();
};

} // namespace tundo
