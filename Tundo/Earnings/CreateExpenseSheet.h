#pragma once

// The form that records a new expense or changes one. It makes no call of
// its own: it checks the input, builds the body and hands it to the
// presenter's callback, then closes on success or shows the callback's text.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

struct CreateExpenseSheet : platform::ui::Component {
    // Absent on success, else the text to show.
    using CreateAction = std::function<platform::Task<std::optional<std::string>>(ExpenseCreateRequest)>;
    using UpdateAction = std::function<platform::Task<std::optional<std::string>>(ExpenseUpdateRequest)>;

    static inline const std::vector<std::string> defaultCategories = {
        "transportation", "supplies", "equipment", "communication", "marketing", "insurance", "fees", "meals", "other"};

    std::vector<std::string> categories;
    std::optional<Expense> initial;
    CreateAction onCreate;
    UpdateAction onUpdate;  // empty in add mode

    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> description;
    platform::ui::State<std::string> amountText;
    platform::ui::State<std::string> currency{std::string("CAD")};
    platform::ui::State<std::chrono::system_clock::time_point> date{platform::mainLoop().wallNow()};
    platform::ui::State<std::string> category{std::string("other")};
    platform::ui::State<bool> isTaxDeductible{true};
    platform::ui::State<bool> isSubmitting{false};
    platform::ui::State<std::optional<std::string>> submitError;
    platform::ui::State<bool> filled{false};

    CreateExpenseSheet(std::vector<std::string> categories, std::optional<Expense> initial, CreateAction onCreate,
                       UpdateAction onUpdate = {})
        : categories(std::move(categories)), initial(std::move(initial)), onCreate(std::move(onCreate)),
          onUpdate(std::move(onUpdate)) {}

    platform::ui::View body() override;

    // The server's categories, else the built-in list.
    const std::vector<std::string>& categoryOptions() const;
    // Only what differs from the edited expense.
    static ExpenseUpdateRequest updateBody(const Expense& initial, const std::string& category, double amount,
                                           const std::string& currency, const std::string& description,
                                           const std::string& date, bool isTaxDeductible);

private:
    void fill();
    bool canSave() const;
    platform::Task<void> submit();
};

} // namespace tundo
