/*
 * Loads the helper's task requests into state and builds the page from that state. `load` replaces
 * the whole list, and the filter is applied afresh while the page is built, so changing the filter
 * sends nothing. `withdraw` sends one withdrawal and then runs `load`, so a row's new status comes
 * from the server and not from a local edit. Both report failure through the one `errorMessage`,
 * which becomes a banner when there are rows and a full error page when there are none.
 */
#include "Tundo/Tasks/ActiveRequestsView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Tasks/ActiveListPage.h"
#include "Tundo/Tasks/TaskListChip.h"
#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// The comparison is exact, and a request without a status equals no filter value, so it shows
// under "all" only. With the statuses pending, accepted and none, "pending" keeps one request and
// "all" keeps three.
std::vector<TaskRequestDocument> ActiveRequestsView::filtered(const std::vector<TaskRequestDocument>& requests,
                                                              const std::string& filter) {
    if (filter == "all") return requests;
    std::vector<TaskRequestDocument> kept;
    for (const auto& request : requests)
        if (request.status == filter) kept.push_back(request);
    return kept;
}

std::optional<std::string> ActiveRequestsView::taskIdOf(const TaskRequestDocument& request) {
    if (request.taskId) return request.taskId;
    if (request.task && request.task->id) return request.task->id;
    return std::nullopt;
}

// After a failure the answer is empty and `requests` is left as it was, which is what lets `body`
// show the old rows under a banner.
Task<void> ActiveRequestsView::load() {
    auto s = services.shared();
    if (auto answer = co_await screenCall(s->taskRequestsApi->listMyRequests(),
                                          {.busy = isLoading, .failure = errorMessage})) {
        errorMessage = std::nullopt;
        // An answer without a list counts as an empty list, so the page shows its empty state and
        // not an error.
        requests = answer->requests.value_or(std::vector<TaskRequestDocument>{});
    }
}

// Both parameters are taken by value: the coroutine needs them across its awaits, and the reload
// replaces the list the request came from.
Task<void> ActiveRequestsView::withdraw(TaskRequestDocument request, std::string taskId) {
    if (!request.id) co_return;
    // `requestRow` compares this id with its own to disable the button while the call runs. It is
    // reset below after a failed call too, so the user can try again.
    actingId = request.id;
    if (co_await screenCall(services->tasksApi->withdrawTaskRequest(std::move(taskId)),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
    actingId = std::nullopt;
}


View ActiveRequestsView::body() {
    // The banner needs both a message and rows. Without rows `content` shows the message as a full
    // page, so it appears in one place at a time.
    const bool stale = errorMessage->has_value() && !requests->empty();
    return activeListPage(content(), 12, stale ? *errorMessage : std::nullopt, [this] { return load(); }, keepAlive(),
                          L("active_requests.title", "Active requests"));
}

View ActiveRequestsView::content() {
    // The order of these checks matters. Loading and error pages take over only while there are no
    // rows, so a refresh leaves the list on screen, and the empty state is reached only when
    // neither applies.
    if (*isLoading && requests->empty()) return TundoLoadingState();
    if (errorMessage->has_value() && requests->empty())
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    if (requests->empty()) return TundoEmptyState{.icon = "tray", .title = LKey("active_requests.empty")};
    auto shown = filtered(*requests, *filter);
    // Here requests exist but the filter may hide them all, as "declined" does when the only
    // request is pending. A line of text then stands in for the rows, and the filter bar stays so
    // the user can choose another filter.
    View rows = shown.empty()
                    ? Text(L("active_requests.none_for_filter", "No requests match this filter."))
                          .font(Font::caption)
                          .foregroundStyle(tundoInkSoft())
                          .padding(Edges::horizontal, 16)
                    : ForEach(shown, &TaskRequestDocument::id,
                              [this](const TaskRequestDocument& request) { return requestRow(request); });
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, {filterBar(), rows});
}

View ActiveRequestsView::filterBar() {
    // The chips scroll sideways, and the bar is fixed in height only. Apart from "all", the chip
    // values must match the status strings exactly, since `filtered` compares them as they are.
    return ScrollView(Axis::horizontal,
                      HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                             {filterChip("all", L("common.all", "All")), filterChip("pending", L("common.pending", "Pending")),
                              filterChip("accepted", L("common.accepted", "Accepted")),
                              filterChip("declined", L("common.declined", "Declined"))})
                          .padding(Edges::horizontal, 16),
                      false)
        .fixedSize(false, true);
}

View ActiveRequestsView::filterChip(const std::string& value, const LocalizedString& label) {
    return taskListFilterChip(label, *filter == value, [this, value] { filter = value; });
}

// Builds one card: a link with title, status, city, offer and message, and below it the Withdraw
// button where it applies. Each part whose data is missing is left out, except the title, which
// has a fallback text.
View ActiveRequestsView::requestRow(const TaskRequestDocument& request) {
    const auto taskId = taskIdOf(request);
    const auto& task = request.task;
    View title = task && task->title ? Text(*task->title) : Text(L("active_requests.fallback", "Request"));
    View statusLine = HStack(
        {.alignment = VerticalAlignment::center, .spacing = 6},
        {when(request.status.has_value(),
              [&] {
                  return Text(TaskDetailFormatting::statusLabel(request.status))
                      .font(Font::caption.bold())
                      .foregroundStyle(tundoPrimaryDeep())
                      .padding(EdgeInsets{2, 8, 2, 8})
                      .background(ShapeStyle(tundoSurfaceVariant()), Capsule());
              }),
         when(task && task->city.has_value(),
              [&] { return Text(*task->city).font(Font::caption).foregroundStyle(tundoInkSoft()); })});
    View label = VStack(
        {.alignment = HorizontalAlignment::leading, .spacing = 4},
        {title.font(Font::subheadline.weighted(FontWeight::heavy)).foregroundStyle(tundoInk()), statusLine,
         when(request.requestedAmount.has_value(),
              [&] {
                  return Text(L("active_requests.your_offer", "Your offer: %@",
                                TaskDetailFormatting::formatMoney(*request.requestedAmount,
                                                                  request.requestedCurrency.value_or("CAD"))))
                      .font(Font::caption.bold())
                      .foregroundStyle(tundoPrimary());
              }),
         when(request.message && !request.message->empty(), [&] {
             return Text("\"" + *request.message + "\"").font(Font::caption).foregroundStyle(tundoInkSoft());
         })});
    View link = NavigationLink(Route::taskDetail(taskId.value_or("")), label).buttonStyle(ButtonStyle::plain);
    // Withdrawing is offered for a pending request only, and it needs the task id because the call
    // is addressed by task, not by request.
    const bool canWithdraw = request.status == std::optional<std::string>("pending") && taskId.has_value();
    // The button stands beside the link and not inside its label, so that withdrawing and opening
    // the task remain separate actions.
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {link, when(canWithdraw,
                              [&] {
                                  // The action holds copies of the request and the id, since it
                                  // runs after this method's references have ended. A request
                                  // without an id equals the idle `actingId`, both being empty, so
                                  // its button is disabled, in line with the early return in
                                  // `withdraw`.
                                  return Button(Label(L("active_requests.withdraw", "Withdraw"), "arrow.uturn.backward"),
                                                [this, request, id = *taskId] {
                                                    runTask([this, request, id] { return withdraw(request, id); });
                                                },
                                                ButtonRole::destructive)
                                      .buttonStyle(ButtonStyle::bordered)
                                      .disabled(*actingId == request.id);
                              })})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading})
        .modifier(TundoCardStyle{.cornerRadius = 14, .verticalPadding = 12, .horizontalPadding = 14})
        .padding(Edges::horizontal, 16);
}

} // namespace tundo
