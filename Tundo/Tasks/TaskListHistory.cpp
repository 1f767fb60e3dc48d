// The History tab of the task list: the own finished tasks, then the paid
// outside invoices, each section with its header and a line when empty.

#include "Tundo/Tasks/TaskListView.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/TaskRowView.h"
#include "Tundo/Theme/ThemeColors.h"

#include <map>

namespace tundo {

using namespace platform::ui;

namespace {

View header(const LocalizedString& title) {
    return Text(title).font(Font::caption.weighted(FontWeight::heavy)).foregroundColor(tundoInkSoft()).padding(Edges::horizontal, 16);
}

View emptyLine(const LocalizedString& text) {
    return Text(text).font(Font::caption).foregroundColor(tundoInkSoft()).padding(Edges::horizontal, 16);
}

} // namespace

// Uses nothing of the view's state, so the row lambda in historyList can call it without capturing
// anything.
View TaskListView::invoiceRow(const DirectInvoice& invoice) {
    // An empty description is treated like a missing one; otherwise the row would have a blank
    // title instead of the default.
    const bool described = invoice.description && !invoice.description->empty();
    // The amount arrives in whole cents, so 1250 becomes 12.5. Dividing by 100.0 rather than 100
    // keeps the fraction, and a missing payout is shown as zero.
    const double payout = double(invoice.helperPayoutCents.value_or(0)) / 100.0;
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4},
                  {HStack({.alignment = VerticalAlignment::center},
                          {(described ? Text(*invoice.description) : Text(L("tasks.outside_invoice_default", "Outside-job invoice")))
                               .font(Font::subheadline.weighted(FontWeight::heavy))
                               .foregroundColor(tundoInk()),
                           Spacer(),
                           Text(L("tasks.paid", "Paid")).font(Font::caption.weighted(FontWeight::heavy)).foregroundColor(tundoSuccess())}),
                   Text(TaskDetailFormatting::formatMoney(payout, invoice.currency.value_or(TaskDetailFormatting::defaultCurrency)))
                       .font(Font::caption.weighted(FontWeight::black))
                       .foregroundColor(tundoPrimary())})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14});
}

View TaskListView::historyList() {
    // The full empty state needs both lists to be empty. If just one is, the page keeps both
    // headers and puts a short line under the empty section.
    if (historyTasks->empty() && historyInvoices->empty())
        return VStack({.alignment = HorizontalAlignment::center},
                      {Spacer(40), TundoEmptyState{.icon = "clock.arrow.circlepath", .title = LKey("No task history yet.")}, Spacer()});

    std::vector<View> column{header(L("tasks.title", "Tasks"))};
    if (!historyTasks->empty()) {
        // Counts how often each id has occurred, to give every row its own identity even when ids
        // repeat or are missing. Tasks with the ids "a", "a" and none get the keys "a#0", "a#1"
        // and "#0".
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, TaskDocument>> keyed;
        for (const auto& task : *historyTasks) {
            const std::string id = task.id.value_or("");
            // A new map entry starts at 0 and the increment takes effect after the read, so the
            // first occurrence gets number 0. The task keeps its place in the list.
            keyed.emplace_back(id + "#" + std::to_string(seen[id]++), task);
        }
        column.push_back(ForEach(
            keyed, [](const auto& entry) { return entry.first; },
            [](const auto& entry) {
                // The route takes the task's real id; the numbered key serves the list alone and
                // would not name a task.
                return NavigationLink(Route::taskDetail(entry.second.id.value_or("")), View(TaskRowView(entry.second)))
                    .buttonStyle(ButtonStyle::plain)
                    .padding(Edges::horizontal, 16);
            }));
    } else {
        column.push_back(emptyLine(L("tasks.no_completed", "No completed tasks yet.")));
    }

    column.push_back(header(L("tasks.outside_invoices", "Outside invoices")).padding(Edges::top, 8));
    if (!historyInvoices->empty()) {
        // Invoices get the same numbering with a map of their own, so an invoice id equal to a
        // task id does not shift the count.
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, DirectInvoice>> keyed;
        for (const auto& invoice : *historyInvoices) keyed.emplace_back(invoice.id + "#" + std::to_string(seen[invoice.id]++), invoice);
        column.push_back(ForEach(
            keyed, [](const auto& entry) { return entry.first; },
            [](const auto& entry) {
                // Here too the link uses the plain invoice id and not the key.
                return NavigationLink(Route::directInvoiceDetail(entry.second.id), invoiceRow(entry.second))
                    .buttonStyle(ButtonStyle::plain)
                    .padding(Edges::horizontal, 16);
            }));
    } else {
        column.push_back(emptyLine(
            L("tasks.outside_invoices_empty", "Invoices you create for off-platform work will appear here once paid.")));
    }
    // The sections were gathered in display order, and the lazy stack shows them in that order.
    return ScrollView(Axis::vertical,
                      LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, std::move(column)).padding(Edges::vertical, 12));
}

} // namespace tundo
