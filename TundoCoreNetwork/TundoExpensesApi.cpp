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

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Expenses.h"
#undef TUNDO_OPERATION

}  // namespace tundo
