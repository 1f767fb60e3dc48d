#pragma once

// Text helpers for tasks and money, shared by the task cards and some seventy
// other screens, so every amount in currency units the app shows has one
// form: symbol, grouped number, a space and the code ("$1,234.50 CAD").
// Stateless apart from the cached number formatters; main loop only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct TaskDocument;
struct TaskPersonSummary;

struct TaskDetailFormatting {
    static constexpr const char* defaultCurrency = "CAD";

    // "fixed", "budget" or "paid" (exactly, case-sensitive).
    static bool isPaidMode(const std::optional<std::string>& mode);
    // The display name, else the username, else "Unknown user" (no trimming).
    static std::string personName(const std::optional<TaskPersonSummary>& person);
    static std::string statusLabel(const std::optional<std::string>& status);
    // By the upper-cased code; "$" for every code not in the table.
    static std::string currencySymbol(std::string_view currencyCode);
    // Whole amounts without decimals, others with exactly two, grouped in
    // the current locale; the code as passed: formatMoney(1234.5, "eur") is
    // "€1,234.50 eur".
    static std::string formatMoney(double amount, std::string_view currency);
    // Percent points: formatPercent(12.5, 1) is "12.5%".
    static std::string formatPercent(double value, int fractionDigits);
    // An amount field's text: "1500", "12.50" (always a period).
    static std::string formatAmountInput(double amount);

    static std::string compensationLabel(const TaskDocument& task);
    // An hourly rate's text in the current language: "$45 CAD/hr", and with
    // a cap "$45 CAD/hr · max $300 CAD".
    static std::string hourlyLabel(const std::string& rate, const std::optional<std::string>& cap);
    static std::string compensationLabel(const std::optional<std::string>& mode, std::optional<double> amount,
                                         std::optional<double> budgetMin, std::optional<double> budgetMax,
                                         const std::optional<std::string>& currency, std::optional<std::int64_t> credits,
                                         const std::optional<std::string>& trade,
                                         const std::optional<std::string>& pricingType, std::optional<double> maxSpend);
    // The task's time: its one schedule slot's range, or how many slots it
    // has; else its window ("this_week" -> "This week"); else "Flexible".
    static std::string timingLabel(const TaskDocument& task);
    // A slot's time as the task and job screens read it, the day given once
    // when both ends fall on it: "May 1, 2024, 2:30 PM – 3:30 PM". An end
    // that cannot be read stands as its first 16 characters; none is left out.
    static std::string slotRange(const std::optional<std::string>& startAt, const std::optional<std::string>& endAt);
    // The approximate area, else the city, else "Location flexible"; never the address.
    static std::string locationLabel(const TaskDocument& task);
};

} // namespace tundo
