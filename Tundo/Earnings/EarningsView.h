#pragma once

// The signed-in user's earnings for a chosen period, all from the wallet: the
// total in the preferred currency with the change against the previous
// period, jobs and balance, the breakdown, categories, other currencies and
// the recently completed jobs.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/WalletRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct EarningsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<WalletEnvelope>> wallet;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    // "7", "30", "90", "365" or "all" (sent as no period).
    platform::ui::State<std::string> period{std::string("all")};

    platform::ui::View body() override;

    // "+12%" or "-5%": the sign, then the whole percent of the magnitude.
    static std::string signedChange(std::int64_t periodChange);
    // The task's category, completion date and client, the present ones
    // joined with " · ".
    static std::string jobSubtitle(const RecentJobItem& job);

private:
    platform::Task<void> load();
    platform::ui::View dashboard(const WalletEnvelope& shown);
    static platform::ui::View recentJobRow(const RecentJobItem& job);
};

} // namespace tundo
