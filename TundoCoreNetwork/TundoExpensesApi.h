#pragma once

// The client of the server's expenses domain and its records: expenses, the
// bodies that create and change one, and the expense summary. Amounts are in
// major units of `currency`; dates are texts as given or received.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One expense; lists and edit sheets key on `id`. An absent `billToClient`
// is neither true nor false.
struct Expense {
    std::string id;
    std::optional<std::string> category;
    double amount = 0;
    std::string currency;
    std::optional<std::string> description;
    std::optional<std::string> date;
    std::optional<std::string> agreementId;
    std::optional<std::string> receiptUrl;
    bool isTaxDeductible = false;
    std::optional<bool> billToClient;
    std::optional<std::string> approvalStatus;
    std::optional<std::string> approvedAt;
    std::optional<std::string> approvedBy;
    std::optional<std::string> rejectedAt;
    std::optional<std::string> rejectedBy;
    std::optional<std::string> chargedAt;
    std::optional<std::string> notes;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(Expense, id, category, amount, currency, description, date, agreementId, receiptUrl,
                 isTaxDeductible, billToClient, approvalStatus, approvedAt, approvedBy, rejectedAt, rejectedBy,
                 chargedAt, notes, createdAt)
};

// The body that creates an expense, or replaces every field of one.
struct ExpenseCreateRequest {
    std::string category;
    double amount = 0;
    std::string currency;
    std::string description;
    // "yyyy-MM-dd" as the screens write it.
    std::string date;
    std::optional<std::string> agreementId;
    std::optional<std::string> receiptUrl;
    bool isTaxDeductible = false;
    bool billToClient = false;
    std::optional<std::string> notes;

    TUNDO_RECORD(ExpenseCreateRequest, category, amount, currency, description, date, agreementId, receiptUrl,
                 isTaxDeductible, billToClient, notes)
};

// A partial change: only the fields set travel, so it cannot clear a field.
struct ExpenseUpdateRequest {
    std::optional<std::string> category;
    std::optional<double> amount;
    std::optional<std::string> currency;
    std::optional<std::string> description;
    std::optional<std::string> date;
    std::optional<std::string> agreementId;
    std::optional<std::string> receiptUrl;
    std::optional<bool> isTaxDeductible;
    std::optional<bool> billToClient;
    std::optional<std::string> notes;

    TUNDO_RECORD(ExpenseUpdateRequest, category, amount, currency, description, date, agreementId, receiptUrl,
                 isTaxDeductible, billToClient, notes)
};

struct ExpenseEnvelope {
    Expense expense;

    TUNDO_RECORD(ExpenseEnvelope, expense)
};

// One page of a listing; `total` counts the whole listing.
struct ExpensesListEnvelope {
    std::vector<Expense> expenses;
    std::int64_t total = 0;

    TUNDO_RECORD(ExpensesListEnvelope, expenses, total)
};

struct ExpensesCategoriesEnvelope {
    std::vector<std::string> categories;

    TUNDO_RECORD(ExpensesCategoriesEnvelope, categories)
};

struct ExpensesSummaryPeriod {
    std::optional<std::string> start;
    std::optional<std::string> end;

    TUNDO_RECORD(ExpensesSummaryPeriod, start, end)
};

struct ExpensesSummaryCategory {
    std::optional<std::string> category;
    std::optional<std::string> currency;
    std::optional<double> totalAmount;
    std::optional<std::int64_t> count;
    std::optional<double> taxDeductibleAmount;

    TUNDO_RECORD(ExpensesSummaryCategory, category, currency, totalAmount, count, taxDeductibleAmount)
};

struct ExpensesSummaryCurrencyTotals {
    std::optional<double> totalExpenses;
    std::optional<std::int64_t> totalCount;
    std::optional<double> taxDeductibleTotal;
    std::optional<double> totalEarnings;
    std::optional<double> netIncome;

    TUNDO_RECORD(ExpensesSummaryCurrencyTotals, totalExpenses, totalCount, taxDeductibleTotal, totalEarnings,
                 netIncome)
};

// The expense summary of a period, with the figures the expenses screen
// shows derived from the per-currency totals (keyed by currency code).
struct ExpensesSummary {
    std::optional<ExpensesSummaryPeriod> period;
    std::optional<std::vector<ExpensesSummaryCategory>> byCategory;
    std::optional<std::map<std::string, ExpensesSummaryCurrencyTotals>> totalsByCurrency;

    // One currency's totals, absent figures as 0; a list keys its rows on `id()`.
    struct CurrencyBucket {
        std::string currency;
        double totalAmount = 0;
        double taxDeductibleAmount = 0;
        std::int64_t count = 0;

        const std::string& id() const { return currency; }

        TUNDO_RECORD(CurrencyBucket, currency, totalAmount, taxDeductibleAmount, count)
    };

    // The currency with the largest total expenses (the first met of equal
    // ones, in code order); "CAD" when there are no totals.
    std::string currency() const;
    // That currency's total and tax-deductible total; 0 without totals.
    double totalAmount() const;
    double taxDeductibleAmount() const;
    // The count over every currency.
    std::int64_t count() const;
    // One bucket per currency, the largest total first; equal totals keep
    // code order, so the first bucket is always the primary currency.
    std::vector<CurrencyBucket> currencyBuckets() const;

    TUNDO_RECORD(ExpensesSummary, period, byCategory, totalsByCurrency)
};

class TundoExpensesApi final {
public:
    explicit TundoExpensesApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Expenses.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
