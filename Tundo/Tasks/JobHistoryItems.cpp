// The rows of the job history and what is computed from them: the items
// made from agreements, their filter and sort orders, the summary line, the
// pay text, and the load of the three lists.

#include "Tundo/Tasks/JobHistoryView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/OutsideInvoiceCard.h"
#include "Tundo/Tasks/TaskListAttempt.h"
#include "Tundo/Tasks/TaskListText.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Fixes two decimals whatever the value, so 12.5 becomes "12.50". `snprintf` keeps within the
// buffer by cutting a longer text.
std::string twoDecimals(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

std::string symbolOf(const std::optional<std::string>& currency) {
    return TaskDetailFormatting::currencySymbol(currency.value_or("CAD"));
}

} // namespace

// Flattens one agreement into a row. Final values win over the agreed terms, and what is missing
// stays empty so that `compText` can pick the best that is left.
JobHistoryItem JobHistoryItem::from(const AgreementDocument& agreement) {
    // Points into `agreement` and is null when there are no terms or no compensation, so each use
    // below has to be guarded.
    const TaskComp* comp = agreement.terms && agreement.terms->comp ? &*agreement.terms->comp : nullptr;
    JobHistoryItem item;
    // The list tells rows apart by id, so an agreement without one gets a fresh UUID. That id
    // differs after each load.
    item.id = agreement.id ? *agreement.id : platform::makeUUID();
    item.taskId = agreement.taskId;
    item.title = agreement.taskTitle;
    item.category = agreement.taskCategory;
    // A missing status becomes an empty string: the row then shows no status and passes only the
    // "all" filter.
    item.status = agreement.status.value_or("");
    item.clientName = privacyName(agreement.otherUserName);
    item.dateIso = agreement.completedAt ? agreement.completedAt : agreement.createdAt;
    item.price = agreement.finalPrice;
    if (comp) {
        item.rate = comp->amount;
        item.pricingType = comp->pricingType;
        item.maxSpend = comp->maxSpend;
        item.currency = comp->currency;
        // The budget's currency is used only if the compensation names none. If both are missing
        // the field stays empty, and CAD is assumed where the amount is used.
        if (!item.currency && comp->budget) item.currency = comp->budget->currency;
        item.tradeMode = comp->trade.has_value();
    }
    item.credits = agreement.finalCredits;
    if (!item.credits && comp) item.credits = comp->credits;
    if (agreement.review) {
        item.reviewRating = agreement.review->rating;
        item.reviewComment = agreement.review->comment;
    }
    return item;
}

std::vector<JobHistoryItem> JobHistoryView::newestFirst(std::vector<JobHistoryItem> jobs) {
    // Compares the dates as text, which gives time order for ISO dates written in the same form:
    // "2024-05-02" comes before "2024-04-30". Rows without a date go last, and equal dates keep
    // their order.
    std::stable_sort(jobs.begin(), jobs.end(), [](const JobHistoryItem& a, const JobHistoryItem& b) {
        return a.dateIso.value_or("") > b.dateIso.value_or("");
    });
    return jobs;
}

// Works on a copy, so the full list stays intact for the next filter or order. "cancelled" also
// takes in no-shows, and an order other than "highest" or "rating" means newest first.
std::vector<JobHistoryItem> JobHistoryView::jobsFor(const std::vector<JobHistoryItem>& all, const std::string& filter,
                                                    const std::string& sortBy) {
    std::vector<JobHistoryItem> jobs;
    for (const auto& job : all) {
        if (filter == "completed" && job.status != "completed") continue;
        if (filter == "cancelled" && job.status != "cancelled" && job.status != "no_show") continue;
        jobs.push_back(job);
    }
    if (sortBy == "highest") {
        // A final price counts even when it is lower than the rate: price 80 with rate 100 sorts
        // as 80. With neither, the job sorts as 0.
        auto amount = [](const JobHistoryItem& job) { return job.price ? *job.price : job.rate.value_or(0); };
        std::stable_sort(jobs.begin(), jobs.end(),
                         [&](const JobHistoryItem& a, const JobHistoryItem& b) { return amount(a) > amount(b); });
    } else if (sortBy == "rating") {
        std::stable_sort(jobs.begin(), jobs.end(), [](const JobHistoryItem& a, const JobHistoryItem& b) {
            return a.reviewRating.value_or(0) > b.reviewRating.value_or(0);
        });
    } else {
        jobs = newestFirst(std::move(jobs));
    }
    return jobs;
}

std::vector<DirectInvoice> JobHistoryView::invoicesFor(const std::vector<DirectInvoice>& all, const std::string& filter) {
    // `load` asks for paid invoices only, so they belong under "all" and "completed" and none
    // under "cancelled".
    if (filter == "cancelled") return {};
    return all;
}

// Prefers the wallet's totals, because the loaded list is capped at 50 agreements. With 73 jobs in
// the wallet and 50 loaded, the count is 73.
JobHistoryStats JobHistoryView::stats(const std::vector<JobHistoryItem>& all, const std::optional<WalletEnvelope>& wallet) {
    std::vector<const JobHistoryItem*> completed;
    for (const auto& job : all)
        if (job.status == "completed") completed.push_back(&job);

    JobHistoryStats result;
    result.count = wallet && wallet->jobsCompleted ? *wallet->jobsCompleted : std::int64_t(completed.size());
    // Wallet summaries, if there are any, decide the earnings alone: when all of them are zero the
    // result is empty and the jobs are not summed instead.
    if (wallet && wallet->summaries && !wallet->summaries->empty()) {
        for (const auto& [code, summary] : *wallet->summaries)
            if (summary.totalEarned && *summary.totalEarned > 0)
                result.earned.push_back(TaskDetailFormatting::formatMoney(*summary.totalEarned, code));
    } else {
        std::map<std::string, double> sums;
        // One sum per currency, as amounts in different currencies cannot be added. CAD 40, CAD 60
        // and USD 30 give 100 and 30.
        for (const auto* job : completed) sums[job->currency.value_or("CAD")] += job->price.value_or(0);
        for (const auto& [code, sum] : sums) result.earned.push_back(TaskDetailFormatting::formatMoney(sum, code));
    }
    std::sort(result.earned.begin(), result.earned.end());

    double total = 0;
    int rated = 0;
    for (const auto* job : completed) {
        // Unrated jobs are left out of the divisor too: ratings 5, 4 and none average 9 / 2 = 4.5.
        if (job->reviewRating && *job->reviewRating > 0) {
            total += double(*job->reviewRating);
            ++rated;
        }
    }
    if (rated > 0) result.averageRating = total / rated;
    return result;
}

// The first value present wins: final price, hourly rate, other rate, credits, trade, and a dash
// when there is nothing.
std::string JobHistoryView::compText(const JobHistoryItem& item) {
    if (item.price) return symbolOf(item.currency) + twoDecimals(*item.price);
    if (item.pricingType == std::optional<std::string>("hourly") && item.rate) {
        return TaskDetailFormatting::compensationLabel(std::string("fixed"), item.rate, std::nullopt, std::nullopt, item.currency,
                                                       std::nullopt, std::nullopt, std::string("hourly"), item.maxSpend);
    }
    if (item.rate) return symbolOf(item.currency) + twoDecimals(*item.rate);
    if (item.credits) return std::to_string(*item.credits) + " cr";
    if (item.tradeMode) return L("jobs_comp_trade", "Trade").resolve();
    return "—";
}

Task<void> JobHistoryView::load() {
    const auto context = co_await platform::currentContext();
    auto s = services.shared();
    isLoading = true;
    // The three calls run together, and each outcome carries its own error, so one failing does
    // not discard the others.
    auto [agreementOutcome, invoiceOutcome, walletOutcome] = co_await platform::whenAll(
        attemptCall(s->agreementsApi->listAgreements("helper", "completed,cancelled,no_show", 50)),
        attemptCall(s->directInvoicesApi->listMyInvoices("paid", 50)), attemptCall(s->usersApi->getWallet(std::nullopt)));
    // Stands before the lists are touched, so a cancelled load does not replace what is shown.
    co_await platform::checkCancellation();
    // Only the agreements are essential. Their failure ends the load with the old lists kept,
    // while failed invoices give an empty section and a failed wallet makes `stats` count from the
    // jobs.
    if (agreementOutcome.error) {
        errorMessage = failureMessage(agreementOutcome.error, context);
        isLoading = false;
        co_return;
    }
    std::vector<JobHistoryItem> jobs;
    if (agreementOutcome.value->agreements)
        for (const auto& agreement : *agreementOutcome.value->agreements) jobs.push_back(JobHistoryItem::from(agreement));
    std::vector<DirectInvoice> invoices;
    if (invoiceOutcome.value && invoiceOutcome.value->invoices) invoices = std::move(*invoiceOutcome.value->invoices);
    wallet = walletOutcome.value;
    allJobs = newestFirst(std::move(jobs));
    allInvoices = newestPaidFirst(std::move(invoices));
    errorMessage = std::nullopt;
    isLoading = false;
}

} // namespace tundo
