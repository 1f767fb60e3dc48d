#include "TundoCoreNetwork/TundoExpensesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <algorithm>

namespace tundo {

TUNDO_DEFINE_RECORDS(Expense, ExpenseCreateRequest, ExpenseUpdateRequest, ExpenseEnvelope, ExpensesListEnvelope,
                     ExpensesCategoriesEnvelope, ExpensesSummaryPeriod, ExpensesSummaryCategory,
                     ExpensesSummaryCurrencyTotals, ExpensesSummary, ExpensesSummary::CurrencyBucket)

// ---- The summary's derived figures ------------------------------------------
// All of them walk the map in its one order (by currency code), so the primary
// currency is always the head of the sorted buckets, ties included.

namespace {

using CurrencyTotals = std::map<std::string, ExpensesSummaryCurrencyTotals>;

double totalOf(const ExpensesSummaryCurrencyTotals& totals) { return totals.totalExpenses.value_or(0); }

// The first entry with the largest total, or none.
const CurrencyTotals::value_type* primaryEntry(const std::optional<CurrencyTotals>& totals) {
    if (!totals) return nullptr;
    const CurrencyTotals::value_type* chosen = nullptr;
    for (const auto& entry : *totals)
        if (!chosen || totalOf(chosen->second) < totalOf(entry.second)) chosen = &entry;
    return chosen;
}

}  // namespace

std::string ExpensesSummary::currency() const {
    const auto* primary = primaryEntry(totalsByCurrency);
    return primary ? primary->first : "CAD";
}

double ExpensesSummary::totalAmount() const {
    const auto* primary = primaryEntry(totalsByCurrency);
    return primary ? totalOf(primary->second) : 0;
}

double ExpensesSummary::taxDeductibleAmount() const {
    const auto* primary = primaryEntry(totalsByCurrency);
    return primary ? primary->second.taxDeductibleTotal.value_or(0) : 0;
}

std::int64_t ExpensesSummary::count() const {
    // Summed without overflow: a sum past 64 bits stops at the nearest bound.
    std::int64_t sum = 0;
    if (totalsByCurrency)
        for (const auto& [code, totals] : *totalsByCurrency) {
            const std::int64_t add = totals.totalCount.value_or(0);
            if (__builtin_add_overflow(sum, add, &sum)) sum = add > 0 ? INT64_MAX : INT64_MIN;
        }
    return sum;
}

std::vector<ExpensesSummary::CurrencyBucket> ExpensesSummary::currencyBuckets() const {
    std::vector<CurrencyBucket> buckets;
    if (!totalsByCurrency) return buckets;
    buckets.reserve(totalsByCurrency->size());
    for (const auto& [code, totals] : *totalsByCurrency)
        buckets.push_back({code, totalOf(totals), totals.taxDeductibleTotal.value_or(0), totals.totalCount.value_or(0)});
    std::stable_sort(buckets.begin(), buckets.end(),
                     [](const CurrencyBucket& a, const CurrencyBucket& b) { return a.totalAmount > b.totalAmount; });
    return buckets;
}

// ---- Operations ---------------------------------------------------------------

using platform::Task;
using Impl = TundoExpensesApiImpl;

Task<ExpensesListEnvelope> Impl::listExpenses(std::int64_t limit, std::int64_t offset,
                                              std::optional<std::string> category,
                                              std::optional<std::string> agreementId,
                                              std::optional<std::string> approvalStatus,
                                              std::optional<bool> billToClient, std::optional<std::string> startDate,
                                              std::optional<std::string> endDate) {
    return client->getEnvelope<ExpensesListEnvelope>(
        "/api/expenses", makeQuery({{"limit", limit},
                                    {"offset", offset},
                                    {"category", std::move(category)},
                                    {"agreement_id", std::move(agreementId)},
                                    {"approval_status", std::move(approvalStatus)},
                                    {"bill_to_client", billToClient},
                                    {"start_date", std::move(startDate)},
                                    {"end_date", std::move(endDate)}}));
}

Task<ExpensesCategoriesEnvelope> Impl::listCategories() {
    return client->getEnvelope<ExpensesCategoriesEnvelope>("/api/expenses/categories");
}

Task<ExpensesSummary> Impl::summary(std::optional<std::string> startDate, std::optional<std::string> endDate) {
    return client->getEnvelope<ExpensesSummary>(
        "/api/expenses/summary", makeQuery({{"start_date", std::move(startDate)}, {"end_date", std::move(endDate)}}));
}

Task<ExpenseEnvelope> Impl::createExpense(ExpenseCreateRequest body) {
    return client->postEnvelope<ExpenseEnvelope>("/api/expenses", std::move(body));
}

Task<ExpenseEnvelope> Impl::updateExpense(std::string expenseId, ExpenseCreateRequest body) {
    return client->patchEnvelope<ExpenseEnvelope>(apiPath("/api/expenses/{}", expenseId), std::move(body));
}

Task<ExpenseEnvelope> Impl::updateExpense(std::string expenseId, ExpenseUpdateRequest body) {
    return client->patchEnvelope<ExpenseEnvelope>(apiPath("/api/expenses/{}", expenseId), std::move(body));
}

Task<MutationStatus> Impl::deleteExpense(std::string expenseId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/expenses/{}", expenseId));
}

Task<ExpenseEnvelope> Impl::getExpense(std::string expenseId) {
    return client->getEnvelope<ExpenseEnvelope>(apiPath("/api/expenses/{}", expenseId));
}

Task<ExpenseEnvelope> Impl::approveExpense(std::string expenseId) {
    return client->postEnvelope<ExpenseEnvelope>(apiPath("/api/expenses/{}/approve", expenseId));
}

Task<ExpenseEnvelope> Impl::rejectExpense(std::string expenseId) {
    return client->postEnvelope<ExpenseEnvelope>(apiPath("/api/expenses/{}/reject", expenseId));
}

}  // namespace tundo
