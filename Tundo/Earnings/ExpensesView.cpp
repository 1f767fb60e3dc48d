/*
 * Builds the expense tracker's screen from the component's state: a spinner, an error with a
 * retry, or the list of totals and expenses. A tap or swipe on a row calls no server; it sets
 * `editing` or `pendingDelete`, and the sheet or dialog attached in body() opens from that field.
 * The sheets and the dialog then run create, update or deleteExpense, which on success call load()
 * and so refill the state that list() reads.
 */
#include "Tundo/Earnings/ExpensesView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Earnings/CreateExpenseSheet.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

using Money = TaskDetailFormatting;

View secondary(View text) { return text.font(Font::callout).foregroundColor(tundoInkSoft()); }

} // namespace

// parsePlainDay takes exactly ten characters, so "2024-03-05T10:00:00Z" comes back whole, and so
// does "2024-02-30", a day that does not exist.
std::string ExpensesView::formattedDate(const std::string& day) {
    if (auto parsed = parsePlainDay(day)) return mediumDateText(*parsed);
    return day;
}

// The button actions run long after this call has returned, so they capture a copy of the expense.
// The reference points into a list that load() replaces.
View ExpensesView::expenseRow(const Expense& expense) {
    View label = VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 2},
        {(expense.description ? Text(*expense.description) : Text(L("expenses.no_description", "(no description)")))
             .font(Font::body)
             .foregroundColor(tundoInk()),
         secondary(Text(Money::formatMoney(expense.amount, expense.currency) + " — " +
                        (expense.category ? *expense.category : L("expenses.uncategorized", "uncategorized").resolve()))),
         when(expense.date.has_value(), [&] {
             // Reading the date relies on when() calling the lambda only if the condition holds; a
             // row without a date has two lines.
             return Text(formattedDate(*expense.date)).font(Font::caption).foregroundColor(tundoInkSoft());
         })});
    return Button(label, [this, expense] { editing = expense; })
        .buttonStyle(ButtonStyle::plain)
        .listRowBackground(tundoSurface())
        .swipeActions({Button(Label(L("common.delete", "Delete"), "trash"), [this, expense] { pendingDelete = expense; },
                              ButtonRole::destructive)});
}

View ExpensesView::list() {
    std::vector<View> sections;
    sections.push_back(when(message->has_value(), [&] {
        return Section({Text(**message).font(Font::callout).foregroundColor(tundoSuccess()).listRowBackground(tundoSurface())});
    }));
    // The summary is absent until its first successful call; a later failure leaves the previous
    // totals standing, since load() then does not assign it.
    sections.push_back(when(summary->has_value(), [&] {
        const auto buckets = (*summary)->currencyBuckets();
        std::vector<View> blocks{Text(L("expenses.total_tracked", "Total tracked")).font(Font::caption).foregroundColor(tundoInkSoft())};
        // With nothing tracked there is no bucket to take a currency from, so a zero in the
        // summary's own currency stands under the caption.
        if (buckets.empty()) {
            blocks.push_back(Text(Money::formatMoney(0, (*summary)->currency())).font(Font::title.bold()));
        } else {
            // One block per currency, as amounts in different currencies are not added up. The
            // currency is also the block's identity, so it has to be unique among the buckets.
            blocks.push_back(ForEach(buckets, &ExpensesSummary::CurrencyBucket::currency, [](const ExpensesSummary::CurrencyBucket& b) {
                return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                              {Text(Money::formatMoney(b.totalAmount, b.currency)).font(Font::title.bold()),
                               secondary(Text(L("expenses.tax_deductible_total", "Tax deductible: %@",
                                                Money::formatMoney(b.taxDeductibleAmount, b.currency)))),
                               secondary(Text(L("expenses.receipts_count", "Receipts: %lld", b.count)))});
            }));
        }
        return Section({VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(blocks))
                            .listRowBackground(tundoSurface())});
    }));
    std::vector<View> rows;
    // The rows come from a list call that asks for pageLimit (100) expenses, the totals above from
    // a separate summary call, so the two need not add up.
    if (expenses->empty()) rows.push_back(secondary(Text(LKey("expenses.empty"))).listRowBackground(tundoSurface()));
    else rows.push_back(ForEach(*expenses, &Expense::id, [this](const Expense& e) { return expenseRow(e); }));
    sections.push_back(Section(Text(LKey("expenses.section.recent")), std::move(rows)));
    return List(std::move(sections))
        .listStyle(ListStyle::plain)
        .scrollContentBackground(Visibility::hidden)
        .refreshable([this] { return load(); });
}

View ExpensesView::body() {
    View content;
    // The order of the tests matters: load() keeps the old expenses on failure, so the error has
    // to be checked before the list is drawn.
    if (*isLoading) content = ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    else if (error->has_value()) content = TundoErrorState(**error, [this] { runTask([this] { return load(); }); });
    else content = list();

    // Copied while the screen is built, so the Delete action still knows its expense if closing
    // the dialog has already cleared `pendingDelete` through the binding below.
    const std::optional<Expense> doomed = *pendingDelete;
    // The modifiers sit on a container that stays while the content changes
    // kind, so the load does not start again whenever the spinner comes or goes.
    View screen =
        ZStack({content})
            .frame({.maxWidth = infinity, .maxHeight = infinity})
            .background(tundoSurfaceVariant())
            .task([this] { return load(); })
            .confirmationDialog(
                Text(L("expenses.delete_confirm_title", "Delete this expense?")),
                Binding<bool>([this] { return pendingDelete->has_value(); },
                              [this](bool shown) {
                                  // Only closing is handled here. Opening needs an expense, which
                                  // the swipe action supplies by setting `pendingDelete`.
                                  if (!shown) pendingDelete = std::nullopt;
                              }),
                Visibility::visible,
                {Button(L("common.delete", "Delete"),
                        [this, doomed] {
                            // The task gets its own copy of the id, so clearing `pendingDelete` on
                            // the next line cannot affect the running call.
                            if (doomed) runTask([this, id = doomed->id] { return deleteExpense(id); });
                            pendingDelete = std::nullopt;
                        },
                        ButtonRole::destructive),
                 Button(L("common.keep", "Keep"), [this] { pendingDelete = std::nullopt; }, ButtonRole::cancel)},
                Text(L("expenses.delete_confirm_message", "This permanently removes the %@ expense record. This cannot be undone.",
                       doomed ? Money::formatMoney(doomed->amount, doomed->currency) : std::string())))
            .sheet(showAdd.binding(),
                   [this] {
                       return View(CreateExpenseSheet(*categories, std::nullopt,
                                                      [this, self = keepAlive()](ExpenseCreateRequest body) {
                                                          return create(std::move(body));
                                                      }));
                   })
            .sheet(editing.binding(), &Expense::id, [this](const Expense& edited) {
                // The first callback does nothing and reports no failure; saving goes through the
                // second. That one is bound to the id of the expense that opened the sheet, so it
                // does not read `editing` again.
                return View(CreateExpenseSheet(
                    *categories, edited,
                    [](ExpenseCreateRequest) -> Task<std::optional<std::string>> { co_return std::nullopt; },
                    [this, self = keepAlive(), id = edited.id](ExpenseUpdateRequest body) { return update(id, std::move(body)); }));
            });
    View add = Button(SystemImage("plus").accessibilityLabel(L("expenses.add_label", "Add expense")), [this] { showAdd = true; })
                   .buttonStyle(ButtonStyle::plain);
    return tundoToolbar(screen, L("expenses.title", "Expenses"), {add});
}

} // namespace tundo
