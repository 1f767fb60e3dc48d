/*
 * Loads the finished tasks and the paid outside invoices together and shows them as two sections
 * of one scrolling page. load runs when the page appears, on pull to refresh and from the error
 * state's retry, and it stores the full, ordered lists. The filter chips only change the filter
 * state: mainBlock derives the visible rows from the full lists each time it is built, so changing
 * the filter needs no request. A failed refresh keeps the earlier lists on screen with the message
 * below them.
 */
#include "Tundo/Tasks/TaskHistoryView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/FailureMessage.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/BuyerInProgressView.h"
#include "Tundo/Tasks/OutsideInvoiceCard.h"
#include "Tundo/Tasks/TaskListAttempt.h"
#include "Tundo/Tasks/TaskListChip.h"
#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

View sectionHeading(const LocalizedString& title) {
    return Text(title)
        .font(Font::caption.weighted(FontWeight::heavy))
        .foregroundStyle(tundoInkSoft())
        .padding(Edges::horizontal, 16);
}

// Stands in for the rows of one empty section, while the page as a whole still has something to
// show.
View emptyLine(const LocalizedString& text) {
    return Text(text).font(Font::caption).foregroundStyle(tundoInkSoft()).padding(Edges::horizontal, 16);
}

} // namespace

// A filter other than the three outcomes returns the whole list. That is how "all" works, and it
// is the one choice under which closed and archived tasks appear, since they have no chip.
std::vector<TaskDocument> TaskHistoryView::tasksFor(const std::vector<TaskDocument>& all, const std::string& filter) {
    if (filter != "completed" && filter != "cancelled" && filter != "expired") return all;
    std::vector<TaskDocument> kept;
    for (const auto& task : all)
        if (task.status == filter) kept.push_back(task);
    return kept;
}

// load asks for paid invoices only, so they belong under "all" and "completed" and can match
// neither "cancelled" nor "expired".
std::vector<DirectInvoice> TaskHistoryView::invoicesFor(const std::vector<DirectInvoice>& all, const std::string& filter) {
    if (filter == "cancelled" || filter == "expired") return {};
    return all;
}

// A task without a creation time compares as empty text and so ends up after all dated ones. The
// comparison must stay strict: with >= two equal keys would each come before the other, which
// std::stable_sort does not allow.
std::vector<TaskDocument> TaskHistoryView::historyOrder(std::vector<TaskDocument> tasks) {
    tasks = BuyerInProgressView::titled(std::move(tasks));
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskDocument& a, const TaskDocument& b) {
        return a.createdAt.value_or("") > b.createdAt.value_or("");
    });
    return tasks;
}

// The lists are replaced only after both calls have ended and the task call has succeeded, so a
// failure never leaves a half-updated page.
Task<void> TaskHistoryView::load() {
    const auto context = co_await platform::currentContext();
    auto s = services.shared();
    isLoading = true;
    // attemptCall turns a thrown error into a value, so one failing call does not throw out of
    // whenAll and take the other's answer with it.
    auto [taskOutcome, invoiceOutcome] =
        co_await platform::whenAll(attemptCall(s->tasksApi->listMyTasks("completed,cancelled,closed,expired,archived")),
                                   attemptCall(s->directInvoicesApi->listMyInvoices("paid", 50)));
    // attemptCall catches every exception, cancellation included. This check must come before the
    // errors are read, or leaving the page during a load would be reported as a failure.
    co_await platform::checkCancellation();
    // Only the task call decides whether the load failed. An invoice error is not reported and
    // yields an empty invoice list below.
    if (taskOutcome.error) {
        errorMessage = failureMessage(taskOutcome.error, context);
        isLoading = false;
        co_return;
    }
    std::vector<DirectInvoice> invoices;
    // Two things may be absent: the whole answer, if the call failed, and the list within the
    // answer.
    if (invoiceOutcome.value && invoiceOutcome.value->invoices) invoices = std::move(*invoiceOutcome.value->invoices);
    // The value can be dereferenced here because attemptCall sets either value or error, and the
    // error case has already returned.
    allTasks = historyOrder(taskOutcome.value->tasks.value_or(std::vector<TaskDocument>{}));
    allInvoices = newestPaidFirst(std::move(invoices));
    errorMessage = std::nullopt;
    isLoading = false;
}

// The message line below the list appears only when there is content; without content mainBlock
// shows the same message as a full error state, so it is never shown twice.
View TaskHistoryView::body() {
    auto keep = keepAlive();
    const bool hasContent = !allTasks->empty() || !allInvoices->empty();
    View page =
        ScrollView(LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                          {mainBlock(), when(errorMessage->has_value() && hasContent,
                                             [&] {
                                                 return Text(**errorMessage)
                                                     .font(Font::caption)
                                                     .foregroundStyle(tundoError())
                                                     .padding(Edges::horizontal, 16);
                                             })})
                       .padding(Edges::vertical, 12)
                       .frame({.maxWidth = infinity, .alignment = Alignment::leading}))
            .refreshable([this, keep] { return load(); })
            .task([this] { return load(); })
            .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("task_history.title", "Task history"));
}

View TaskHistoryView::mainBlock() {
    // Emptiness is judged on the unfiltered lists. If "expired" matches nothing, the page still
    // shows its chips and section lines, so the user can switch back.
    const bool empty = allTasks->empty() && allInvoices->empty();
    // isLoading starts as true, so the first build shows the loading state and not the empty one.
    // During a refresh with rows present, the rows stay.
    if (*isLoading && empty) return TundoLoadingState();
    if (errorMessage->has_value() && empty)
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (empty) return TundoEmptyState{.icon = "clock.arrow.circlepath", .title = LKey("task_history.empty")};

    auto tasks = tasksFor(*allTasks, *filter);
    auto invoices = invoicesFor(*allInvoices, *filter);
    View taskRows = tasks.empty() ? emptyLine(L("tasks.no_completed", "No completed tasks yet."))
                                  : ForEach(tasks, [](const TaskDocument& task) { return taskListIdentity(task); },
                                            [](const TaskDocument& task) {
                                                return View(TaskListNavRow(task, true)).padding(Edges::horizontal, 16);
                                            });
    View invoiceRows =
        invoices.empty()
            ? emptyLine(L("tasks.outside_invoices_empty", "Invoices you create for off-platform work will appear here once paid."))
            : ForEach(invoices, &DirectInvoice::id,
                      [](const DirectInvoice& invoice) { return outsideInvoiceCard(invoice, L("tasks.paid", "Paid")); });
    // A group: its rows are the lazy stack's own, made only near the view.
    return Group({filterBar(), sectionHeading(L("tasks.title", "Tasks")), taskRows,
                  sectionHeading(L("tasks.outside_invoices", "Outside invoices")).padding(Edges::top, 8), invoiceRows});
}

View TaskHistoryView::filterBar() {
    return ScrollView(Axis::horizontal,
                      HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                             {filterChip("all", L("common.all", "All")),
                              filterChip("completed", L("common.completed", "Completed")),
                              filterChip("cancelled", L("common.cancelled", "Cancelled")),
                              filterChip("expired", L("common.expired", "Expired"))})
                          .padding(Edges::horizontal, 16),
                      false)
        .fixedSize(false, true);
}

// A tap only stores the value; the strings given by filterBar must match those tested in tasksFor
// and invoicesFor.
View TaskHistoryView::filterChip(const std::string& value, const LocalizedString& label) {
    return taskListFilterChip(label, *filter == value, [this, value] { filter = value; });
}

} // namespace tundo
