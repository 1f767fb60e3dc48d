#pragma once

// Every wallet transaction of the signed-in user, in the server's order,
// with chips that filter the loaded list by kind. A row opens the
// transaction's detail.

#include "Platform/UI/UI.h"
#include "Tundo/Payouts/TransactionFormatting.h"
#include "TundoCoreModel/WalletRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TransactionsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<TransactionDoc>> txns;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<TransactionTypeFilter> typeFilter{TransactionTypeFilter::all};

    platform::ui::View body() override;
    platform::Task<void> load();

    std::vector<TransactionDoc> filteredTxns() const;
    // The symbol of the first filter, in chip order after All, that matches.
    static std::string rowSymbol(const TransactionDoc& txn);

private:
    platform::ui::View filterChips();
    platform::ui::View listContent();
    platform::ui::View errorBlock();
    std::vector<platform::ui::View> txnRow(const TransactionDoc& txn);
};

} // namespace tundo
