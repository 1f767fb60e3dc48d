#pragma once

// The helper's record of finished work: the agreements in which the user was
// the helper and which ended completed, cancelled or with a no-show, the paid
// invoices issued for work outside the marketplace, and a one-line summary
// fed by the wallet. Jobs can be filtered by outcome and sorted by date,
// amount or rating. Only reads.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/InvoiceRecords.h"
#include "TundoCoreModel/WalletRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

// One finished agreement as the screen shows it.
struct JobHistoryItem {
    std::string id;  // the agreement's id, else a fresh UUID
    std::optional<std::string> taskId;
    std::optional<std::string> title;
    std::optional<std::string> category;
    std::string status;  // empty when absent
    std::optional<std::string> clientName;
    std::optional<std::string> dateIso;  // completion, else creation
    std::optional<double> price;
    std::optional<double> rate;
    std::optional<std::string> pricingType;
    std::optional<double> maxSpend;
    std::optional<std::string> currency;
    std::optional<std::int64_t> credits;
    bool tradeMode = false;
    std::optional<std::int64_t> reviewRating;
    std::optional<std::string> reviewComment;

    static JobHistoryItem from(const AgreementDocument& agreement);
    friend bool operator==(const JobHistoryItem&, const JobHistoryItem&) = default;
};

// The summary line's parts; shown only when `count` is 1 or more.
struct JobHistoryStats {
    std::int64_t count = 0;
    std::vector<std::string> earned;  // money texts, in text order
    std::optional<double> averageRating;
};

struct JobHistoryView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<JobHistoryItem>> allJobs;
    platform::ui::State<std::vector<DirectInvoice>> allInvoices;
    platform::ui::State<std::optional<WalletEnvelope>> wallet;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    // "all", "completed" or "cancelled".
    platform::ui::State<std::string> filter{"all"};
    // "recent", "highest" or "rating".
    platform::ui::State<std::string> sortBy{"recent"};

    platform::ui::View body() override;
    platform::Task<void> load();

    static std::vector<JobHistoryItem> jobsFor(const std::vector<JobHistoryItem>& all, const std::string& filter,
                                               const std::string& sortBy);
    static std::vector<DirectInvoice> invoicesFor(const std::vector<DirectInvoice>& all, const std::string& filter);
    // Newest first by date as text; a job without a date last.
    static std::vector<JobHistoryItem> newestFirst(std::vector<JobHistoryItem> jobs);
    static JobHistoryStats stats(const std::vector<JobHistoryItem>& all, const std::optional<WalletEnvelope>& wallet);
    static std::string compText(const JobHistoryItem& item);

private:
    platform::ui::View filterBar();
    platform::ui::View sortBar();
    platform::ui::View statsRow();
    platform::ui::View mainBlock();
    platform::ui::View jobHistoryRow(const JobHistoryItem& item);
};

} // namespace tundo
