/*
 * Shows the user's unfinished tasks: `load` fetches them and stores only those with a title, and
 * `body` and `content` choose from the list, the loading flag and the error message which state of
 * the page to build.
 */
#include "Tundo/Tasks/BuyerInProgressView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Tasks/ActiveListPage.h"
#include "Tundo/Tasks/TaskListNavRow.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;

// The list comes in by value, so it can be trimmed in place without touching the caller's. Titles
// "Paint", "" and none leave just "Paint".
std::vector<TaskDocument> BuyerInProgressView::titled(std::vector<TaskDocument> tasks) {
    std::erase_if(tasks, [](const TaskDocument& task) { return !task.title || task.title->empty(); });
    return tasks;
}

Task<void> BuyerInProgressView::load() {
    auto s = services.shared();
    if (auto answer = co_await screenCall(s->tasksApi->listMyTasks("open,scheduled,in_progress"),
                                          {.busy = isLoading, .failure = errorMessage})) {
        errorMessage = std::nullopt;
        // Because filtering happens before storing, an answer with untitled tasks only leads to
        // the empty state.
        tasks = titled(answer->tasks.value_or(std::vector<TaskDocument>{}));
    }
}

View BuyerInProgressView::body() {
    const bool stale = errorMessage->has_value() && !tasks->empty();
    return activeListPage(content(), 10, stale ? *errorMessage : std::nullopt, [this] { return load(); }, keepAlive(),
                          L("buyer_progress.title", "My tasks in progress"));
}

View BuyerInProgressView::content() {
    if (*isLoading && tasks->empty()) return TundoLoadingState();
    if (errorMessage->has_value() && tasks->empty())
        return TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    // Rows win over loading and error, so a reload does not blank the list.
    if (!tasks->empty()) {
        return ForEach(*tasks, [](const TaskDocument& task) { return taskListIdentity(task); },
                       [](const TaskDocument& task) { return View(TaskListNavRow(task, false)).padding(Edges::horizontal, 16); });
    }
    // Reached only with no tasks, no load running and no error.
    return VStack({.spacing = 8},
                  {TundoEmptyState{.icon = "checklist", .title = LKey("buyer_progress.empty")},
                   NavigationLink(Route::createTask(""), Text(L("home.post_task", "Post a task")).font(Font::subheadline.bold()))})
        .frame({.maxWidth = infinity});
}

} // namespace tundo
