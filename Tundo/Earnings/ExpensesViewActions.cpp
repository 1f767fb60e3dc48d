// The expense tracker's server side: the load of the list, the summary and
// the categories, and the create, update and delete calls with their notices.

#include "Tundo/Earnings/ExpensesView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/ScreenText.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

Task<void> ExpensesView::load() {
    isLoading = true;
    error = std::nullopt;
    auto api = services->expensesApi;
    auto listCall = co_await AsyncLet<ExpensesListEnvelope>::start(
        api->listExpenses(pageLimit, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    auto summaryCall = co_await AsyncLet<ExpensesSummary>::start(api->summary(std::nullopt, std::nullopt));
    auto categoriesCall = co_await AsyncLet<ExpensesCategoriesEnvelope>::start(api->listCategories());

    auto list = co_await screenCall(listCall.value(), {.failure = error, .whenCancelled = WhenCancelled::carryOn});
    if (!list) {
        summaryCall.cancel();
        categoriesCall.cancel();
        isLoading = false;
        co_return;
    }
    expenses = std::move(list->expenses);
    // The summary and the categories fail silently and keep what was there.
    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    if (auto answer = co_await screenCall(summaryCall.value(), silently)) summary = std::move(*answer);
    if (auto answer = co_await screenCall(categoriesCall.value(), silently)) categories = std::move(answer->categories);
    isLoading = false;
}


Task<std::optional<std::string>> ExpensesView::create(ExpenseCreateRequest body) {
    // Cancelled, the call throws on: no success to report, the sheet stays as it is.
    std::optional<std::string> failure;
    if (!co_await screenCall(services->expensesApi->createExpense(std::move(body)), {.failure = failure}))
        co_return failure;
    message = L("expenses.message_added", "Expense added").resolve();
    co_await load();
    co_return std::nullopt;
}


Task<std::optional<std::string>> ExpensesView::update(std::string expenseId, ExpenseUpdateRequest body) {
    // Cancelled, the call throws on: no success to report, the sheet stays as it is.
    std::optional<std::string> failure;
    if (!co_await screenCall(services->expensesApi->updateExpense(std::move(expenseId), std::move(body)),
                             {.failure = failure}))
        co_return failure;
    message = L("expenses.message_updated", "Expense updated").resolve();
    co_await load();
    co_return std::nullopt;
}


Task<void> ExpensesView::deleteExpense(std::string expenseId) {
    if (!co_await screenCall(services->expensesApi->deleteExpense(expenseId),
                             {.failure = message, .whenCancelled = WhenCancelled::carryOn}))
        co_return;
    expenses.mutate([&](std::vector<Expense>& list) { std::erase_if(list, [&](const Expense& e) { return e.id == expenseId; }); });
    message = L("expenses.message_removed", "Expense removed").resolve();
    co_await load();
}


} // namespace tundo
