#pragma once

// One wallet transaction: its description and amount, a card of details
// (type, status, balance after, date, the other party's masked name) and
// links to the related task and to the receipt.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/WalletRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TransactionDetailView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    // Used as given, also when empty.
    std::string transactionId;

    platform::ui::State<std::optional<TransactionDoc>> txn;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit TransactionDetailView(std::string transactionId) : transactionId(std::move(transactionId)) {}

    platform::ui::View body() override;
    platform::Task<void> load();

    // "Alpha Beta Gamma" -> "Alpha B."; a single word whole; nothing for
    // no name or one of blanks only.
    static std::optional<std::string> maskedOtherParty(const std::optional<std::string>& displayName);

private:
    std::vector<platform::ui::View> content();
    std::vector<platform::ui::View> transactionContent(const TransactionDoc& t);
    platform::ui::View row(const platform::ui::LocalizedString& label, const std::string& value);
    platform::ui::View linkCard(const std::string& symbol, const platform::ui::LocalizedString& title);
};

} // namespace tundo
