/*
 * Fetches the helper's matched tasks and chooses between a spinner, an error page, rows and an
 * empty state. The load writes three pieces of state (rows, busy flag, failure text), and the body
 * picks its branch from their combination. The screen's first appearance, a pull to refresh and
 * the retry action all go through the same load.
 */
#include "Tundo/Tasks/MatchingTasksView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> MatchingTasksView::load() {
    // A load cut short by leaving the screen shows nothing.
    auto answer = co_await screenCall(services->tasksApi->getMatchingTasks(), {.busy = isLoading, .failure = errorMessage});
    // Returning here leaves the earlier rows untouched, which is what lets the body show them
    // under the banner after a failed refresh.
    if (!answer) co_return;
    tasks = answer->tasks.value_or(std::vector<TaskDocument>{});
    errorMessage = std::nullopt;
}


View MatchingTasksView::body() {
    auto keep = keepAlive();
    const auto retry = [this] { runTask([this] { return load(); }); };
    std::vector<View> column;
    column.push_back(when(errorMessage->has_value() && !tasks->empty(),
                          [&] { return View(StaleDataBanner(errorMessage->value_or(""), retry)); }));
    // Loading is tested before the error, so a retry from the error page shows the spinner even if
    // the old message is still set. The busy flag starts as true, which keeps the empty state from
    // appearing before the first load.
    if (*isLoading && tasks->empty()) {
        column.push_back(TundoLoadingState());
    } else if (*errorMessage && tasks->empty()) {
        column.push_back(TundoErrorState(**errorMessage, retry));
    } else if (!tasks->empty()) {
        // Rows are keyed by the list identity; repeated keys are told apart by their order.
        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, TaskDocument>> keyed;
        for (const auto& task : *tasks) {
            const std::string identity = taskListIdentity(task);
            // The post-increment numbers repeats from zero: two tasks with identity "a" become
            // "a#0" and "a#1", and a different task "b" becomes "b#0".
            keyed.emplace_back(identity + "#" + std::to_string(seen[identity]++), task);
        }
        column.push_back(ForEach(
            keyed, [](const auto& entry) { return entry.first; },
            [](const auto& entry) { return View(TaskListNavRow(entry.second, false)).padding(Edges::horizontal, 16); }));
    } else {
        auto path = navigation.shared();
        column.push_back(TundoEmptyState{.icon = "sparkles",
                                         .title = LKey("matching_tasks.empty"),
                                         .subtitle = LKey("helper_matching_hint"),
                                         .actionLabel = LKey("helper_update_skills"),
                                         .onAction = [path] { path->push(Route::mySkills()); }});
    }
    View page = ScrollView(Axis::vertical,
                           LazyVStack({.alignment = HorizontalAlignment::leading, .spacing = 10}, std::move(column)).padding(Edges::vertical, 12))
                    .refreshable([this, keep] { return load(); })
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .task([this] { return load(); }, TaskPriority::userInitiated);
    return tundoToolbar(page, L("matching_tasks.title", "Matching tasks"));
}

} // namespace tundo
