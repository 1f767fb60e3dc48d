// The recurring tasks screen: the form that makes a series from an own
// task, and the list of series with pause, resume and a confirmed delete.

#include "Tundo/TaskEditing/RecurringTasksView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// Screen state flows one way: load() fetches the series and then the poster's own tasks, body()
// draws both sections from them, and a create, pause, resume or delete goes to the server and
// reloads once it succeeds. Rows are therefore not edited locally; they change when the server's
// list comes back. Deletion takes two steps through deleteTarget: a swipe stores the series there,
// which opens the dialog, and the dialog's button makes the call. Failed list loads and failed
// changes are reported separately, in errorMessage and saveMessage.
const char* const emDash = "\u2014";

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

} // namespace

// The first half of a pair is the value sent to the server and the picker's tag; the second is
// shown. The state's initial "weekly" has to stay among them, or the picker would open without a
// matching choice.
const std::vector<std::pair<std::string, LocalizedString>>& RecurringTasksView::frequencies() {
    static const std::vector<std::pair<std::string, LocalizedString>> table{
        {"daily", L("recurring.frequency_daily", "Daily")},
        {"weekly", L("recurring.frequency_weekly", "Weekly")},
        {"biweekly", L("recurring.frequency_biweekly", "Every two weeks")},
        {"monthly", L("recurring.frequency_monthly", "Monthly")},
    };
    return table;
}

std::string RecurringTasksView::frequencyLabel(const std::optional<std::string>& value) {
    if (!value) return emDash;
    // Searches the picker's own table, so an entry added there is also named in the list:
    // "biweekly" reads "Every two weeks" in English, while an unlisted "yearly" comes back as
    // "yearly".
    for (const auto& [wire, label] : frequencies())
        if (*value == wire) return label.resolve();
    return *value;
}

View RecurringTasksView::body() {
    auto keep = keepAlive();
    auto target = deleteTarget.binding();
    std::vector<View> actions;
    if (auto series = *deleteTarget) {
        // The id is copied out here because the button clears deleteTarget while the delete may
        // still be under way.
        const std::string id = series->id;
        actions.push_back(Button(
            L("common.delete", "Delete"),
            [this, id, target] {
                runTask([this, id] { return deleteSeries(id); });
                target.set(std::nullopt);
            },
            ButtonRole::destructive));
    }
    actions.push_back(Button(L("common.cancel", "Cancel"), [target] { target.set(std::nullopt); }, ButtonRole::cancel));
    // The dialog has no flag of its own: it is open exactly while deleteTarget holds a series.
    // When it reports itself closed the target is cleared; a request to open it is ignored, since
    // a bare true names no series.
    Binding<bool> shown([target] { return target.get().has_value(); },
                        [target](const bool& isShown) {
                            if (!isShown) target.set(std::nullopt);
                        });
    View page = Form({createSection(), listSection()})
                    .refreshable([this, keep] { return load(); })
                    .task([this] { return load(); }, TaskPriority::userInitiated)
                    .confirmationDialog(Text(L("recurring.confirm_delete", "Delete this recurring schedule?")), shown,
                                        Visibility::visible, std::move(actions));
    return tundoToolbar(page, L("recurring.title", "Recurring tasks"));
}

View RecurringTasksView::createSection() {
    std::vector<View> rows;
    if (!sourceTasks->empty()) {
        // The empty tag equals the selection's initial value and what submit() puts back, so the
        // picker then shows this prompt.
        std::vector<View> options{Text(LKey("recurring.choose_task")).tag(std::string())};
        for (const auto& task : *sourceTasks) options.push_back(Text(task.title.value_or(emDash)).tag(task.id.value_or("")));
        rows.push_back(Picker(LKey("recurring.source_task_label"), selectedTaskId.binding(), std::move(options)));
    } else {
        rows.push_back(Text(LKey("recurring.create_hint")).font(Font::footnote).foregroundColor(tundoInkMuted()));
    }
    std::vector<View> choices;
    for (const auto& [wire, label] : frequencies()) choices.push_back(Text(label).tag(wire));
    rows.push_back(Picker(LKey("recurring.frequency_label"), frequency.binding(), std::move(choices)));
    if (*saveMessage) rows.push_back(Text(**saveMessage).font(Font::footnote).foregroundColor(tundoError()));
    // Locked while a create and its reload run, so a second tap cannot make the same series twice,
    // and while no task is chosen.
    rows.push_back(Button(HStack({when(*isSaving, [] { return ProgressView().padding(Edges::trailing, 6); }),
                                  Text(LKey("recurring.create_button"))}),
                          [this] { runTask([this] { return submit(); }); })
                       .disabled(*isSaving || selectedTaskId->empty()));
    return Section(LKey("recurring.create_title"), std::move(rows));
}

View RecurringTasksView::listSection() {
    View content;
    // Loading and error states replace the list only while it is empty; during a refresh, or after
    // a failed one, the rows already fetched stay visible.
    if (*isLoading && items->empty()) {
        content = TundoLoadingState();
    } else if (*errorMessage && items->empty()) {
        content = TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); });
    } else if (!items->empty()) {
        content = ForEach(
            *items, [](const RecurringTaskSummary& s) { return s.id; },
            [this](const RecurringTaskSummary& s) { return seriesRow(s); });
    } else {
        content = TundoEmptyState{.icon = "arrow.triangle.2.circlepath", .title = LKey("recurring.empty")};
    }
    return Section(LKey("recurring.your_templates"), {content});
}

View RecurringTasksView::seriesRow(const RecurringTaskSummary& s) {
    // Only an explicit true counts as paused; otherwise the row offers Pause.
    const bool paused = s.isPaused == true;
    // The swipe action and the paused mark share one key; each keeps its own English text.
    const std::string suffix = paused ? " \u00B7 " + L("recurring.pause_button", "Paused").resolve() : std::string();
    View lines = VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                        {Text(s.title.value_or(emDash)).font(Font::subheadline.bold()),
                         Text(L("%@%@", "%@%@", frequencyLabel(s.frequency), suffix))
                             .font(Font::caption)
                             .foregroundColor(tundoInkMuted())});
    auto target = deleteTarget.binding();
    const std::string id = s.id;
    std::vector<View> swipes{
        Button(Label(L("common.delete", "Delete"), "trash"), [target, s] { target.set(s); }, ButtonRole::destructive)};
    if (paused)
        swipes.push_back(Button(Label(LKey("recurring.resume_button"), "play"), [this, id] { runTask([this, id] { return resume(id); }); })
                             .tint(tundoSuccess()));
    else
        swipes.push_back(Button(Label(L("recurring.pause_button", "Pause"), "pause"),
                                [this, id] { runTask([this, id] { return pause(id); }); })
                             .tint(tundoPrimary()));
    return lines.swipeActions(std::move(swipes), HorizontalEdge::trailing, true);
}

// The two calls run one after the other and fail independently: if the series cannot be fetched,
// the picker's tasks are still asked for.
Task<void> RecurringTasksView::load() {
    isLoading = true;
    // A load cut short by leaving the screen shows nothing.
    if (auto answer = co_await screenCall(services->recurringTasksApi->listRecurringTasks(false), {.failure = errorMessage})) {
        items = answer->recurringTasks.value_or(std::vector<RecurringTaskSummary>{});
        errorMessage = std::nullopt;
    }
    // Without an answer the picker keeps what it offered before.
    if (auto mine = co_await screenCall(services->tasksApi->listMyTasks("all")); mine && mine->tasks) {
        std::vector<TaskDocument> usable;
        // A task without an id could not be sent by submit(), and one without a title could not be
        // told apart in the picker.
        for (const auto& task : *mine->tasks)
            if (present(task.id) && present(task.title)) usable.push_back(task);
        sourceTasks = std::move(usable);
    }
    isLoading = false;
}


// On failure the chosen task stays selected, so the poster can try again; on success it is
// cleared, while the frequency is kept for the next series. isSaving is held through the reload as
// well.
Task<void> RecurringTasksView::submit() {
    isSaving = true;
    saveMessage = std::nullopt;
    StringMapBody body{{"task_id", *selectedTaskId}, {"frequency", *frequency}};
    if (!co_await screenCall(services->recurringTasksApi->createRecurringTask(std::move(body)),
                             {.failure = saveMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    selectedTaskId = std::string();
    co_await load();
    isSaving = false;
}


// Receives the call already built, which lets pause(), resume() and deleteSeries() share one path.
// After a failure there is no reload and the rows stay as they were.
Task<void> RecurringTasksView::act(Task<MutationStatus> call) {
    if (co_await screenCall(std::move(call), {.failure = saveMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await load();
}


Task<void> RecurringTasksView::pause(std::string id) { return act(services->recurringTasksApi->pauseRecurringTask(std::move(id))); }

Task<void> RecurringTasksView::resume(std::string id) { return act(services->recurringTasksApi->resumeRecurringTask(std::move(id))); }

Task<void> RecurringTasksView::deleteSeries(std::string id) {
    return act(services->recurringTasksApi->deleteRecurringTask(std::move(id)));
}

} // namespace tundo
