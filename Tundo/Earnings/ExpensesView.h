#pragma once

// The user's expense tracker: the expenses with the tracked totals per
// currency; add and edit through the expense sheet, delete after a
// confirmation. Everything is reloaded from the server after each change.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ExpensesView : platform::ui::Component {
    static constexpr std::int64_t pageLimit = 100;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<Expense>> expenses;
    platform::ui::State<std::optional<ExpensesSummary>> summary;
    platform::ui::State<std::vector<std::string>> categories;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> error;
    platform::ui::State<bool> showAdd{false};
    platform::ui::State<std::optional<Expense>> editing;
    platform::ui::State<std::optional<std::string>> message;
    platform::ui::State<std::optional<Expense>> pendingDelete;

    platform::ui::View body() override;

    // A "yyyy-MM-dd" day in the locale's abbreviated date style; other text unchanged.
    static std::string formattedDate(const std::string& day);

private:
    platform::Task<void> load();
    // Absent on success, else the text to show; a cancelled call is thrown on.
    platform::Task<std::optional<std::string>> create(ExpenseCreateRequest body);
    platform::Task<std::optional<std::string>> update(std::string expenseId, ExpenseUpdateRequest body);
    platform::Task<void> deleteExpense(std::string expenseId);

    platform::ui::View list();
    platform::ui::View expenseRow(const Expense& expense);
};

} // namespace tundo
