/*
 * Lists saved searches and lets the user create, run or delete them, fetching the list again after
 * each successful change. List requests share a counter, and an answer is applied only if its
 * number is still the current one. The ids of the search being run and of the one being deleted
 * are held until the follow-up list load ends, which keeps the matching buttons disabled
 * meanwhile. Deletion passes through a pending value that also drives the confirmation dialog.
 */
#include "Tundo/Tasks/SavedSearchesView.h"

#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/CreateSavedSearchSheet.h"
#include "Tundo/Tasks/SavedSearchResultsSheet.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoSavedSearchesApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

Task<void> SavedSearchesView::load() {
    const int generation = *loadGeneration + 1;
    loadGeneration = generation;
    isLoading = true;
    // The failure is collected locally, not in the shared message, so that an outdated load cannot
    // put its error on the screen.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(services->savedSearchesApi->listSaved(), {.failure = failure});
    // Example: this load took number 4, then a reload raised the counter to 5 and its own load to
    // 6. Here 6 differs from 4, so this one leaves without touching the rows, the message or the
    // busy flag, which the newer load will clear.
    if (*loadGeneration != generation) co_return;
    if (answer) {
        searches = answer->searches.value_or(std::vector<SavedSearchDocument>{});
        errorMessage = std::nullopt;
    } else {
        // The rows are not cleared on failure; the list keeps them and shows the message below.
        errorMessage = failure;
    }
    isLoading = false;
}


Task<void> SavedSearchesView::reload() {
    loadGeneration = *loadGeneration + 1;
    co_await load();
}

// The search is taken by value because the coroutine uses it after suspending, when the list it
// came from may have been replaced.
Task<void> SavedSearchesView::run(SavedSearchDocument search) {
    if (!search.id) co_return;
    runningId = search.id;
    auto answer = co_await screenCall(services->savedSearchesApi->runSaved(*search.id),
                                      {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn});
    if (!answer) {
        runningId = std::nullopt;
        co_return;
    }
    // List answers requested before the run finished must not be applied after it; raising the
    // number makes those loads stop at their comparison.
    loadGeneration = *loadGeneration + 1;
    // Setting the result before the list load lets the sheet open without waiting for that load.
    runResult = RunResult{platform::makeUUID(), search.name.value_or(""),
                          answer->tasks.value_or(std::vector<TaskDocument>{}),
                          answer->helpers.value_or(std::vector<UserDocument>{})};
    errorMessage = std::nullopt;
    co_await load();
    runningId = std::nullopt;
}


Task<void> SavedSearchesView::remove(SavedSearchDocument search) {
    // The id is recorded before the first suspension, so a second deletion started meanwhile
    // returns here. A search without an id cannot be named to the server.
    if (!search.id || deletingId->has_value()) co_return;
    deletingId = search.id;
    // The list is fetched again only after a successful deletion; on failure the row stays and the
    // message is shown.
    if (co_await screenCall(services->savedSearchesApi->deleteSaved(*search.id),
                            {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn}))
        co_await reload();
    deletingId = std::nullopt;
}


View SavedSearchesView::body() {
    auto s = services.shared();
    auto keep = keepAlive();
    // The dialog has no flag of its own: it is open exactly while a search is pending, and closing
    // it clears that search.
    auto deletePresented = Binding<bool>([this] { return pendingDelete->has_value(); },
                                         [this](const bool& shown) {
                                             if (!shown) pendingDelete = std::nullopt;
                                         });
    std::string pendingName = "this saved search";
    if (*pendingDelete && (*pendingDelete)->name) pendingName = *(*pendingDelete)->name;

    View screen =
        list()
            .task([this] { return load(); })
            .sheet(showCreate.binding(),
                   [this, keep, s] {
                       return View(CreateSavedSearchSheet([this, keep] { runTask([this] { return reload(); }); }))
                           .environmentObject(s);
                   })
            .sheet(
                runResult.binding(), [](const RunResult& result) { return result.id; },
                [s](const RunResult& result) {
                    return View(SavedSearchResultsSheet(result.name, result.tasks, result.helpers)).environmentObject(s);
                })
            .confirmationDialog(Text(L("saved_searches.delete_title", "Delete saved search?")), deletePresented,
                                Visibility::visible,
                                {Button(L("common.delete", "Delete"),
                                        [this] {
                                            // The pending search is copied before being cleared,
                                            // since clearing closes the dialog and would otherwise
                                            // lose what has to be deleted.
                                            auto search = *pendingDelete;
                                            pendingDelete = std::nullopt;
                                            if (search) runTask([this, search = *search] { return remove(search); });
                                        },
                                        ButtonRole::destructive),
                                 Button(L("common.cancel", "Cancel"), [this] { pendingDelete = std::nullopt; }, ButtonRole::cancel)},
                                Text(L("saved_searches.delete_message", "Delete %@? Its matching alerts will stop.", pendingName)));
    return tundoToolbar(screen, L("settings.saved_searches", "Saved searches"),
                        {Button(SystemImage("plus"), [this] { showCreate = true; })
                             .accessibilityLabel(L("saved_searches.create_label", "Create saved search"))});
}

View SavedSearchesView::list() {
    auto keep = keepAlive();
    const EdgeInsets insets{6, TundoSpacing::pageGutter, 6, TundoSpacing::pageGutter};
    std::vector<View> sections;
    // An empty list has one section for loading, failure and "none yet"; once there are rows, an
    // error gets a section beneath them.
    if (searches->empty()) {
        sections.push_back(TundoListStateSection(*isLoading, *errorMessage,
                                                 L("saved_searches.empty", "No saved searches yet.").resolve(),
                                                 [this, keep] { return load(); }));
    } else {
        sections.push_back(Section({ForEach(*searches, &SavedSearchDocument::id, [this, insets](const SavedSearchDocument& search) {
            return row(search).listRowInsets(insets);
        })}));
        if (errorMessage->has_value())
            sections.push_back(Section({Text(**errorMessage).foregroundStyle(tundoError()).listRowInsets(insets)}));
    }
    return List(std::move(sections))
        .listStyle(ListStyle::plain)
        .scrollContentBackground(Visibility::hidden)
        .background(tundoSurfaceVariant())
        .refreshable([this, keep] { return load(); });
}

View SavedSearchesView::row(const SavedSearchDocument& search) {
    const std::int64_t newMatches = search.newMatchesCount.value_or(0);
    // The detail line dereferences both the parameters and the query, and does so only when this
    // check has found them present.
    const bool hasQuery = search.params && search.params->query && !search.params->query->empty();
    const bool alerts = search.alertEnabled.value_or(false);
    // Both sides are optionals, and two empty ones compare equal. Without the first test, a search
    // lacking an id would show the spinner while nothing runs.
    const bool running = runningId->has_value() && *runningId == search.id;
    View nameLine = HStack(
        {search.name ? Text(*search.name).font(Font::subheadline.bold()) : Text("—").font(Font::subheadline.bold()), Spacer(),
         when(newMatches >= 1, [&] {
             return Text(L("saved_searches.new_count", "%lld new", newMatches))
                 .font(Font::caption.bold())
                 .foregroundStyle(tundoPrimary())
                 .padding(EdgeInsets{2, 6, 2, 6})
                 .background(ShapeStyle(tundoSurfaceVariant()), Capsule(RoundedCornerStyle::continuous));
         })});
    View detailLine = HStack(
        {.alignment = VerticalAlignment::center, .spacing = 8},
        {when(hasQuery,
              [&] { return Text("\"" + *search.params->query + "\"").font(Font::caption).foregroundStyle(tundoInkSoft()); }),
         when(alerts, [] {
             return Label(L("saved_searches.alerts", "Alerts"), "bell.fill").font(Font::caption2).foregroundStyle(tundoInkSoft());
         })});
    // One run disables the Run button in every row, but the spinner appears only in the row being
    // run. Delete merely marks the search as pending; the removal starts from the dialog.
    View actions = HStack(
        {.alignment = VerticalAlignment::center, .spacing = 8},
        {Button(L("saved_searches.run", "Run"), [this, search] { runTask([this, search] { return run(search); }); })
             .buttonStyle(ButtonStyle::borderedProminent)
             .controlSize(ControlSize::mini)
             .disabled(runningId->has_value()),
         when(running, [] { return ProgressView().controlSize(ControlSize::mini); }),
         Button(L("common.delete", "Delete"), [this, search] { pendingDelete = search; }, ButtonRole::destructive)
             .buttonStyle(ButtonStyle::bordered)
             .controlSize(ControlSize::mini)
             .disabled(deletingId->has_value())});
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 4}, {nameLine, detailLine, actions});
}

} // namespace tundo
