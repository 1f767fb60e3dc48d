#pragma once
// The wallet: balances and the period's earnings per currency code, credits,
// completed jobs, and the history of money movements. Amounts are in
// currency units; credits are whole numbers. The currency codes that key
// the maps are data and travel unconverted.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The balances of one currency, the key it stands under.
struct WalletBucket {
    std::optional<double> availableBalance;
    std::optional<double> lifetimeEarned;
    std::optional<double> lifetimeSpent;
    std::optional<double> pendingBalance;
    std::optional<double> refundClawbacksOwed;  // owed back because of refunds

    TUNDO_RECORD(WalletBucket, availableBalance, lifetimeEarned, lifetimeSpent, pendingBalance, refundClawbacksOwed)
};

struct EarningsChartPoint {
    std::optional<std::string> label;
    std::optional<double> amount;
    std::optional<std::int64_t> height;  // of the point's bar

    TUNDO_RECORD(EarningsChartPoint, label, amount, height)
};

struct EarningsCategoryItem {
    std::optional<std::string> name;
    std::optional<double> amount;
    std::optional<std::int64_t> jobCount;
    std::optional<std::int64_t> percentage;  // whole percent of the period's earnings

    TUNDO_RECORD(EarningsCategoryItem, name, amount, jobCount, percentage)
};

// The earnings of one currency in the chosen period.
struct WalletCurrencySummary {
    std::optional<double> cashTotal;
    std::optional<double> tipsTotal;
    std::optional<double> totalEarned;
    std::optional<double> pendingBalance;
    std::optional<std::vector<EarningsCategoryItem>> earningsByCategory;
    std::optional<std::vector<EarningsChartPoint>> chartData;
    std::optional<std::int64_t> periodChange;  // whole percent against the previous period

    TUNDO_RECORD(WalletCurrencySummary, cashTotal, tipsTotal, totalEarned, pendingBalance, earningsByCategory,
                 chartData, periodChange)
};

struct RecentJobTask {
    std::optional<std::string> title;
    std::optional<std::string> category;

    TUNDO_RECORD(RecentJobTask, title, category)
};

struct RecentJobClient {
    std::optional<std::string> displayName;

    TUNDO_RECORD(RecentJobClient, displayName)
};

struct RecentJobItem {
    std::optional<RecentJobTask> task;
    std::optional<std::string> completedAt;
    std::optional<RecentJobClient> client;
    std::optional<std::string> currency;  // of `finalPrice`
    std::optional<double> finalPrice;
    std::optional<std::int64_t> finalCredits;
    std::optional<double> tip;
    std::optional<std::string> tipCurrency;

    TUNDO_RECORD(RecentJobItem, task, completedAt, client, currency, finalPrice, finalCredits, tip, tipCurrency)
};

struct WalletEnvelope {
    std::optional<std::string> preferredCurrency;
    std::optional<std::map<std::string, WalletBucket>> balances;
    std::optional<std::map<std::string, WalletCurrencySummary>> summaries;
    std::optional<std::int64_t> creditsBalance;
    std::optional<double> promoCredits;
    std::optional<std::int64_t> creditsTotal;
    std::optional<std::int64_t> creditsEarned;
    std::optional<std::int64_t> jobsCompleted;
    std::optional<std::string> period;
    std::optional<std::vector<RecentJobItem>> recentJobs;

    TUNDO_RECORD(WalletEnvelope, preferredCurrency, balances, summaries, creditsBalance, promoCredits, creditsTotal,
                 creditsEarned, jobsCompleted, period, recentJobs)
};

// ---- Transactions --------------------------------------------------------

struct TransactionParty {
    std::optional<std::string> id;
    std::optional<std::string> displayName;

    TUNDO_RECORD(TransactionParty, id, displayName)
};

// One money movement. `amount` is signed (negative when money leaves the
// wallet); a `currency` of "credits", in any case, counts platform credits.
struct TransactionDoc {
    std::optional<std::string> id;
    std::optional<std::string> type;
    std::optional<std::string> description;
    std::optional<double> amount;
    std::optional<std::string> currency;
    std::optional<std::string> status;
    std::optional<double> balanceAfter;
    std::optional<std::string> createdAt;
    std::optional<std::string> relatedTaskId;
    std::optional<std::string> relatedTaskTitle;
    std::optional<std::string> relatedAgreementId;
    std::optional<TransactionParty> otherUser;
    std::optional<std::string> receiptId;

    TUNDO_RECORD(TransactionDoc, id, type, description, amount, currency, status, balanceAfter, createdAt,
                 relatedTaskId, relatedTaskTitle, relatedAgreementId, otherUser, receiptId)
};

struct TransactionsEnvelope {
    std::optional<std::vector<TransactionDoc>> transactions;

    TUNDO_RECORD(TransactionsEnvelope, transactions)
};

struct TransactionDetailEnvelope {
    TransactionDoc transaction;

    TUNDO_RECORD(TransactionDetailEnvelope, transaction)
};

}  // namespace tundo
