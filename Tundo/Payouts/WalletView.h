#pragma once

// The user's money at a glance: the balance in the preferred currency with
// pending money, refund clawbacks owed and the other currencies held; four
// figures; shortcuts to earnings, payouts and all activity; the latest five
// transactions and the recently completed jobs. The screen only reads.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/WalletRecords.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct WalletView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<WalletEnvelope>> wallet;
    // At most the first five of the last list answer.
    platform::ui::State<std::vector<TransactionDoc>> transactions;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    platform::Task<void> load();

    // The preferred currency ("CAD" when absent) and its bucket, matched
    // exactly; all zeros when the wallet holds no such entry.
    static std::pair<std::string, WalletBucket> preferredBucket(const WalletEnvelope& wallet);
    // The other codes with a non-zero available, earned or pending amount, sorted.
    static std::vector<std::string> otherCurrencies(const WalletEnvelope& wallet, const std::string& chosen);

private:
    std::vector<platform::ui::View> content();
    platform::ui::View balanceCard(const WalletEnvelope& wallet);
    platform::ui::View statsRow(const WalletEnvelope& wallet);
    platform::ui::View actionsRow();
    platform::ui::View transactionRow(const TransactionDoc& txn);
    platform::ui::View recentJobRow(const RecentJobItem& job);
};

} // namespace tundo
