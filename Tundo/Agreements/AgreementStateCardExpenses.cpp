// The task expenses of the agreement state card: the helper bills expenses
// to the client, the owner approves or declines them.

#include "Tundo/Agreements/AgreementStateCard.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Agreements/AgreementValues.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/ValueHelpers.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

// Reads only the compensation's own currency, and gives "CAD" when the terms, the compensation or
// the currency is absent. Expenses without a currency are shown in it and new ones are sent in it,
// so both follow the same rule.
std::string sectionCurrency(const AgreementDocument& agreement) {
    if (agreement.terms && agreement.terms->comp && agreement.terms->comp->currency) return *agreement.terms->comp->currency;
    return "CAD";
}

// New expenses and answers to them are taken until the completion is paid.
bool acceptsExpenses(const AgreementDocument& agreement) {
    // An agreement without a status reads as empty text here, matches none of the three names and
    // so takes no expenses.
    const std::string status = agreementStatus(agreement);
    return status == "scheduled" || status == "in_progress" || status == "completion_payment_pending";
}

// An absent amount counts as not positive, so callers can pass the result of parseAmount straight
// in and dereference the amount once this has returned true.
bool isPositive(const std::optional<double>& amount) { return amount && *amount > 0; }

} // namespace

// Joins category, approval status and date into one line, in that order, leaving out parts that
// are absent or blank. A category of " tools ", a label of "Pending" and no date give "tools ·
// Pending".
std::string AgreementStateCard::expenseMeta(const AgreementExpense& expense) {
    const std::optional<std::string> parts[] = {expense.category, TaskDetailFormatting::statusLabel(expense.approvalStatus),
                                                expense.date};
    std::string line;
    for (const auto& part : parts) {
        if (!part) continue;
        const std::string_view trimmed = trimmingWhitespaceAndNewlines(*part);
        if (trimmed.empty()) continue;
        // The separator goes in only once the line holds something, so a skipped first part leaves
        // no leading dot and a skipped middle part no double one.
        if (!line.empty()) line += " \u00B7 ";
        line += trimmed;
    }
    return line;
}

// The list shows in every status, while the ways to act depend on role and status. While expenses
// are taken, the owner gets answer buttons in the rows and the other party gets the form below
// them; otherwise both are left out.
View AgreementStateCard::taskExpensesSection(const std::string& agreementId) {
    const std::vector<AgreementExpense> expenses = agreement.expenses.value_or(std::vector<AgreementExpense>{});
    const bool open = acceptsExpenses(agreement);
    // Worked out once for the whole section and captured by value, so the rows built from it agree
    // on whether they can be answered.
    const bool canAnswer = isOwner() && open;
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 6},
        {Divider().padding(Edges::vertical, 4), Text(L("task_expenses.title", "Task expenses")).font(Font::subheadline).bold(),
         expenses.empty()
             ? Text(L("task_expenses.empty", "No task expenses yet.")).font(Font::caption).foregroundStyle(tundoInkSoft())
             : ForEach(expenses, &AgreementExpense::id,
                       [this, canAnswer](const AgreementExpense& expense) { return expenseRow(expense, canAnswer); }),
         when(!isOwner() && open, [&] { return expenseForm(agreementId); })});
}

View AgreementStateCard::expenseRow(const AgreementExpense& expense, bool canAnswer) {
    // The expense's own currency wins, so an expense billed in another currency than the agreement
    // keeps its own.
    const std::string currency = expense.currency.value_or(sectionCurrency(agreement));
    // An expense with no approval status counts as pending and can still be answered. With any
    // other status than "pending" the buttons are gone, so an answered expense isn't answered
    // again from here.
    const bool pending = !expense.approvalStatus || *expense.approvalStatus == "pending";
    // The button handlers run on a later tap, when the expense reference may no longer be valid,
    // so they capture this copy of the id.
    const std::string expenseId = expense.id;
    auto halfWidth = [](const LocalizedString& text) { return Text(text).frame({.maxWidth = infinity}); };
    return VStack(
               {.alignment = HorizontalAlignment::leading, .spacing = 4},
               {HStack({.alignment = VerticalAlignment::top},
                       {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                               {(expense.description ? Text(*expense.description)
                                                     : Text(L("expenses.no_description", "(no description)")))
                                    .font(Font::subheadline)
                                    .bold(),
                                Text(expenseMeta(expense)).font(Font::caption).foregroundStyle(tundoInkSoft())}),
                        Spacer(),
                        Text(TaskDetailFormatting::formatMoney(expense.amount.value_or(0), currency)).font(Font::subheadline).bold()}),
                when(canAnswer && pending, [&] {
                    // Both buttons are disabled while isActing is set, which keeps a second answer
                    // from being sent while an action is under way.
                    return HStack({.spacing = 8},
                                  {Button(halfWidth(L("vouches.approve", "Approve")),
                                          [this, expenseId] {
                                              // The callbacks of the card are optional; where one
                                              // isn't set, the tap does nothing.
                                              if (actions.onApproveExpense) actions.onApproveExpense(expenseId);
                                          })
                                       .buttonStyle(ButtonStyle::borderedProminent)
                                       .disabled(isActing),
                                   Button(halfWidth(L("friends.decline", "Decline")),
                                          [this, expenseId] {
                                              if (actions.onRejectExpense) actions.onRejectExpense(expenseId);
                                          },
                                          ButtonRole::destructive)
                                       .buttonStyle(ButtonStyle::bordered)
                                       .disabled(isActing)});
                })})
        .padding(Edges::vertical, 4);
}

View AgreementStateCard::expenseForm(const std::string& agreementId) {
    // Blank descriptions and amounts that are missing, unreadable, zero or negative keep the
    // button disabled. The category isn't required, because submitExpense fills in a default for
    // an empty one.
    const bool complete = !trimmingWhitespaceAndNewlines(*expenseDescription).empty() && isPositive(parseAmount(*expenseAmount));
    return VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 6},
        {TextField(L("direct_invoice.description", "Description"), expenseDescription.binding())
             .textFieldStyle(TextFieldStyle::roundedBorder),
         HStack({.spacing = 8},
                {TextField(L("direct_invoice.amount", "Amount"), expenseAmount.binding())
                     .keyboardType(KeyboardType::decimalPad)
                     .textFieldStyle(TextFieldStyle::roundedBorder),
                 TextField(L("expenses.category", "Category"), expenseCategory.binding()).textFieldStyle(TextFieldStyle::roundedBorder)}),
         DatePicker(L("transactions.date", "Date"), expenseDate.binding(), {.displayedComponents = DatePickerComponents::date}),
         Button(Text(L("task_expenses.submit", "Add expense for approval")).frame({.maxWidth = infinity}).padding(Edges::vertical, 6),
                [this, agreementId] { submitExpense(agreementId); })
             .buttonStyle(ButtonStyle::borderedProminent)
             .disabled(isActing || !complete)});
}

// Reads the form fields at the moment of the tap and builds the request from them. The amount is
// tested again because it is dereferenced below; that the description isn't blank rests on the
// disabled state set in expenseForm.
void AgreementStateCard::submitExpense(const std::string& agreementId) {
    const std::optional<double> amount = parseAmount(*expenseAmount);
    if (!isPositive(amount)) return;
    // The values are matched to the request's fields by position, so their order has to follow its
    // declaration. Swapping neighbours of the same type, such as the two flags or two of the
    // texts, would still compile. An empty category is sent as "other", and a typed "Tools" goes
    // out as "tools".
    ExpenseCreateRequest request{
        expenseCategory->empty() ? std::string("other") : lowercased(*expenseCategory),
        *amount,
        sectionCurrency(agreement),
        std::string(trimmingWhitespaceAndNewlines(*expenseDescription)),
        // The calendar day as the device sees it, in digits any locale reads.
        formatDate(*expenseDate, "yyyy-MM-dd", "en_US_POSIX", currentTimeZone()),
        agreementId,
        std::nullopt,
        true,
        true,
        std::nullopt,
    };
    // Only hands the request on; the typed fields keep their text, as nothing here clears them.
    if (actions.onSubmitExpense) actions.onSubmitExpense(agreementId, request);
}

} // namespace tundo
