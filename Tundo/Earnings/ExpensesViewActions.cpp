// The expense tracker's server side: the load of the list, the summary and
// the categories, and the create, update and delete calls with their notices.

#include "Tundo/Earnings/ExpensesView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Earnings/ScreenText.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

Task<void> ExpensesView::load() {
    isLoading = true;
    error = std::nullopt;
    auto api = services->expensesApi;
    const auto context = co_await currentContext();
    auto listCall = co_await AsyncLet<ExpensesListEnvelope>::start(
        api->listExpenses(pageLimit, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    auto summaryCall = co_await AsyncLet<ExpensesSummary>::start(api->summary(std::nullopt, std::nullopt));
    auto categoriesCall = co_await AsyncLet<ExpensesCategoriesEnvelope>::start(api->listCategories());

    std::exception_ptr failure;
    try {
        expenses = (co_await listCall.value()).expenses;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        summaryCall.cancel();
        categoriesCall.cancel();
        error = failureMessage(failure, context);
        isLoading = false;
        co_return;
    }
    // The summary and the categories fail silently and keep what was there.
    try {
        summary = co_await summaryCall.value();
    } catch (const std::exception&) {
    }
    try {
        categories = (co_await categoriesCall.value()).categories;
    } catch (const std::exception&) {
    }
    isLoading = false;
}

Task<std::optional<std::string>> ExpensesView::create(ExpenseCreateRequest body) {
    auto api = services->expensesApi;
    const auto context = co_await currentContext();
    try {
        co_await api->createExpense(std::move(body));
    } catch (const std::exception&) {
        if (auto text = failureMessage(std::current_exception(), context)) co_return text;
        throw CancellationError();  // cancelled: no success to report, the sheet stays as it is
    }
    message = L("expenses.message_added", "Expense added").resolve();
    co_await load();
    co_return std::nullopt;
}

Task<std::optional<std::string>> ExpensesView::update(std::string expenseId, ExpenseUpdateRequest body) {
    auto api = services->expensesApi;
    const auto context = co_await currentContext();
    try {
        co_await api->updateExpense(std::move(expenseId), std::move(body));
    } catch (const std::exception&) {
        if (auto text = failureMessage(std::current_exception(), context)) co_return text;
        throw CancellationError();  // cancelled: no success to report, the sheet stays as it is
    }
    message = L("expenses.message_updated", "Expense updated").resolve();
    co_await load();
    co_return std::nullopt;
}

Task<void> ExpensesView::deleteExpense(std::string expenseId) {
    auto api = services->expensesApi;
    const auto context = co_await currentContext();
    try {
        co_await api->deleteExpense(expenseId);
    } catch (const std::exception&) {
        message = failureMessage(std::current_exception(), context);
        co_return;
    }
    expenses.mutate([&](std::vector<Expense>& list) { std::erase_if(list, [&](const Expense& e) { return e.id == expenseId; }); });
    message = L("expenses.message_removed", "Expense removed").resolve();
    co_await load();
}

} // namespace tundo
