#pragma once

// A helper's withdrawals: the free balance per currency, the payout request
// form (currency, amount, destination) and the payout requests with their
// status, a pending one cancellable after a confirmation. Loads are numbered
// and only the latest one is applied; every successful request or
// cancellation reloads the whole screen.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/PayoutRecords.h"
#include "TundoCoreModel/WalletRecords.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct PayoutsListView : platform::ui::Component {
    // A currency with a positive free balance.
    struct Bucket {
        std::string currency;
        double balance = 0;
        friend bool operator==(const Bucket&, const Bucket&) = default;
    };

    static constexpr double minimumPayout = 5;

    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<PayoutDocument>> payouts;
    platform::ui::State<double> availableBalance{0};
    platform::ui::State<std::string> balanceCurrency{"CAD"};
    platform::ui::State<std::string> payoutAmount;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::vector<PayoutMethod>> payoutMethods;
    platform::ui::State<std::optional<std::string>> selectedMethodId;
    platform::ui::State<std::vector<Bucket>> availableBuckets;
    platform::ui::State<bool> isSubmitting{false};
    platform::ui::State<std::optional<PayoutDocument>> pendingCancel;
    platform::ui::State<std::set<std::string>> cancellingPayoutIds;
    platform::ui::State<int> loadGeneration{0};

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> requestPayout();
    platform::Task<void> cancelPayout(std::string payoutId);

    // The free balances above 0: the preferred currency first, then by code.
    static std::vector<Bucket> buckets(const WalletEnvelope& wallet);
    // The id to keep selected among `methods` (the current one, else the
    // default's, else the first's).
    static std::optional<std::string> chosenMethodId(const std::vector<PayoutMethod>& methods,
                                                     const std::optional<std::string>& current);
    static std::string methodLabel(const PayoutMethod& method);
    // The button's rule: a parsed amount of at least 5 and at most the free
    // balance, a destination, nothing in flight.
    bool requestDisabled() const;
    static std::string formattedDate(const std::string& isoText);

private:
    platform::ui::View balanceCard();
    platform::ui::View listArea();
    platform::ui::View payoutRow(const PayoutDocument& payout);
    platform::ui::View cancelDialog(platform::ui::View content);
    // The currency picker's choice: that bucket's whole balance into the amount field.
    void currencyChanged(const std::string& code);
};

} // namespace tundo
