/*
 * Lists the user's tasks in a sheet and sends a rebook request for the one that is tapped. load
 * fills tasks or loadError, and body picks its content from those and isLoading. A tap on a row
 * runs rebook, which marks the task in submittingTaskId, awaits the request, reports a failure
 * through onError and dismisses the sheet.
 */
#include "Tundo/Offers/RebookTaskPicker.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> RebookTaskPicker::load() {
    // Held in the coroutine frame to the end, because members are still used after the await.
    auto keep = keepAlive();
    // Dropped at the start, so a retry does not carry the message of the previous attempt.
    loadError = std::nullopt;
    auto answer = co_await screenCall(services->tasksApi->listMyTasks("all"), {.busy = isLoading, .failure = loadError});
    // A failed call leaves tasks alone; an answer without a task list becomes an empty one, which
    // body shows as the no-tasks text.
    if (answer) tasks = answer->tasks.value_or(std::vector<TaskDocument>{});
}


Task<void> RebookTaskPicker::rebook(std::optional<std::string> taskId) {
    auto keep = keepAlive();
    // A task without a usable id sends no request and leaves the sheet open.
    if (!taskId || taskId->empty()) co_return;
    // Marked before the request, which disables the rows and guards against a second booking by a
    // second tap. It is not reset on success, as the sheet is then dismissed.
    submittingTaskId = taskId;
    // Kept apart from loadError on purpose of display: body would replace the task list with a
    // message stored there.
    std::optional<std::string> failure;
    if (!co_await screenCall(services->helpersApi->rebookHelper({{"helper_id", helperId}, {"task_id", *taskId}}),
                             {.failure = failure})) {
        submittingTaskId = std::nullopt;
        // Called before the dismissal, while the sheet's own members are still in use; an empty
        // callback is skipped.
        if (onError) onError(*failure);
    }
    dismiss();
}


View RebookTaskPicker::row(const TaskDocument& task) {
    // The presence check comes first because the comparison dereferences the marked id.
    const bool submittingThis = submittingTaskId->has_value() && task.id == *submittingTaskId;
    View title = task.title ? Text(*task.title) : Text(L("helper.rebook_untitled_task", "Untitled task"));
    View label = HStack({.alignment = VerticalAlignment::center, .spacing = 10},
                        {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                {title.font(Font::subheadline.bold()).foregroundColor(tundoInk()),
                                 when(task.category && !task.category->empty(),
                                      [&] { return Text(task.category.value_or("")).font(Font::caption).foregroundColor(tundoInkSoft()); })}),
                         Spacer(), when(submittingThis, [] { return ProgressView(); })});
    // The spinner belongs to the one task being sent, but the disabling applies to every row. The
    // id is copied, since the task is a reference into the list.
    return Button(label, [this, id = task.id] { runTask([this, id] { return rebook(id); }); }).disabled(submittingTaskId->has_value());
}

View RebookTaskPicker::body() {
    View content;
    // Loading is tested before the error and the error before the list, so the no-tasks text
    // appears only after a load that ended without an error message.
    if (*isLoading) {
        content = ProgressView().frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (loadError->has_value()) {
        content = VStack({.spacing = 12},
                         {Text(loadError->value_or("")).multilineTextAlignment(TextAlignment::center).foregroundColor(tundoInkSoft()),
                          Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                              .buttonStyle(ButtonStyle::borderedProminent)
                              .tint(tundoPrimary())})
                      .padding(40)
                      .frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (!tasks->empty()) {
        content = List({ForEach(*tasks, &TaskDocument::id, [this](const TaskDocument& task) { return row(task); })}).listStyle(ListStyle::plain);
    } else {
        content = Text(L("helper.rebook_no_tasks", "You have no tasks to rebook this helper for."))
                      .font(Font::callout)
                      .multilineTextAlignment(TextAlignment::center)
                      .foregroundColor(tundoInkSoft())
                      .padding(40)
                      .frame({.maxWidth = infinity, .maxHeight = infinity});
    }
    // The task sits on a container that stays the same whatever it shows.
    return NavigationStack(ZStack({content}).navigationTitle(L("helper.rebook_pick_task", "Choose a task"))
                               .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                               .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.cancel", "Cancel"), [this] { dismiss(); })}})
                               .task([this]() -> Task<void> { co_await load(); }, TaskPriority::userInitiated));
}

} // namespace tundo
