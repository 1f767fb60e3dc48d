// The task list screen: the tab picker, the load of all four lists and the
// Active and Available lists. Filters are in TaskListFilters.cpp, the History
// tab in TaskListHistory.cpp.

#include "Tundo/Tasks/TaskListView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/TaskRowView.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// These two lists decide which of the user's own tasks reach the Active and History tabs. A status
// named in neither is requested for neither.
constexpr const char* activeStatuses = "open,scheduled,in_progress";
constexpr const char* historyStatuses = "completed,cancelled,closed,expired,archived";
// Caps the paid invoices and the Available tasks; the two requests for the user's own tasks pass
// no limit.
constexpr std::int64_t listLimit = 50;

// A blank field becomes "no filter" instead of an empty search text, so a field holding only
// spaces gives the same request as an empty one.
std::optional<std::string> trimmedOrNone(const std::string& text) {
    std::string_view t = trimmingSpacesAndTabs(text);
    if (t.empty()) return std::nullopt;
    return std::string(t);
}

} // namespace

const std::vector<std::string>& TaskListView::availableCategories() {
    static const std::vector<std::string> names{"Moving",  "Cleaning",  "Yard Work", "Pet Care", "Handyman",
                                                "Errands", "Tech Help", "Tutoring",  "Rides",    "Other"};
    return names;
}

std::vector<TaskDocument> TaskListView::newestCreatedFirst(std::vector<TaskDocument> tasks) {
    // Comparing text gives time order only while the dates share one format that sorts by time,
    // year first. An absent date counts as "", which is smaller than any other text and so ends up
    // last. Equal dates keep the order of the answer.
    std::stable_sort(tasks.begin(), tasks.end(), [](const TaskDocument& a, const TaskDocument& b) {
        return a.createdAt.value_or("") > b.createdAt.value_or("");
    });
    return tasks;
}

std::vector<DirectInvoice> TaskListView::newestPaidFirst(std::vector<DirectInvoice> invoices) {
    // The creation date stands in only when paidAt is absent. An invoice paid 2025-03-04 but
    // created 2025-01-01 therefore comes before an unpaid-date one created 2025-02-01.
    const auto key = [](const DirectInvoice& i) { return i.paidAt ? *i.paidAt : i.createdAt.value_or(""); };
    std::stable_sort(invoices.begin(), invoices.end(),
                     [&key](const DirectInvoice& a, const DirectInvoice& b) { return key(a) > key(b); });
    return invoices;
}

// Holds just the tab and the category. The two text fields are left out on purpose of the pause:
// they reload through scheduleFieldReload(), and putting them in the key would start a load at
// every keystroke.
std::string TaskListView::loadKey() const { return std::to_string(*selectedTab) + "|" + categoryFilter->value_or(""); }

Task<void> TaskListView::load() {
    // Taken before the first request, so both cancellation checks below ask about the task this
    // load runs in.
    const auto context = co_await platform::currentContext();
    isLoading = true;

    // The profile's city is looked up to prefill the field once; later loads skip this and keep
    // whatever the user has typed or cleared.
    if (!*cityInitialized) {
        auto me = co_await screenCall(services->usersApi->getMe(), {.whenCancelled = WhenCancelled::carryOn});
        // Without an answer, asked again by the next load only when this one was cut short.
        if (me || !context.isCancelled()) cityInitialized = true;
        // A city from the profile ends this load before any list is requested. A failed answer or
        // a blank city falls through, and the lists are loaded right away without waiting for the
        // pause.
        if (auto city = me ? trimmedOrNone(me->user.city.value_or("")) : std::nullopt) {
            // The change of the field brings the lists with that city after the pause.
            cityInput = *city;
            isLoading = false;
            co_return;
        }
    }

    // Read after the profile request, so text typed while that was under way already counts.
    const auto city = trimmedOrNone(*cityInput);
    const auto q = trimmedOrNone(*keywordInput);
    auto tasksApi = services->tasksApi;
    using platform::AsyncLet;
    // All four at once; their answers are taken in this order.
    auto active = co_await AsyncLet<TasksEnvelope>::start(tasksApi->listMyTasks(activeStatuses));
    auto history = co_await AsyncLet<TasksEnvelope>::start(tasksApi->listMyTasks(historyStatuses));
    auto invoices =
        co_await AsyncLet<DirectInvoicesListEnvelope>::start(services->directInvoicesApi->listMyInvoices(std::string("paid"), listLimit));
    auto available = co_await AsyncLet<TasksEnvelope>::start(
        tasksApi->listTasks("open", *categoryFilter, city, std::nullopt, std::nullopt, std::nullopt, q, listLimit));
    // Filled from inside the coroutine below, and read only once it has run to its end; a failure
    // part way leaves the later ones empty.
    std::optional<TasksEnvelope> activeAnswer, historyAnswer, availableAnswer;
    std::optional<DirectInvoicesListEnvelope> invoicesAnswer;
    // Counts the answers already taken, which tells the failure path which requests still have to
    // be awaited.
    int taken = 0;
    auto takeInOrder = [&]() -> Task<void> {
        activeAnswer = co_await active.value();
        taken = 1;
        historyAnswer = co_await history.value();
        taken = 2;
        invoicesAnswer = co_await invoices.value();
        taken = 3;
        availableAnswer = co_await available.value();
        taken = 4;
    };
    std::optional<std::string> failure;
    if (!co_await screenCall(takeInOrder(), {.failure = failure, .whenCancelled = WhenCancelled::carryOn})) {
        // The first failure in that order ends the load: the requests after it are cancelled and awaited.
        history.cancel();
        invoices.cancel();
        available.cancel();
        // The request that failed was already awaited by its own value() call, so only those after
        // it are left. If history fails, `taken` is 1: the first test is skipped, and invoices and
        // available are finished. If available fails, `taken` is 3 and nothing remains to wait
        // for.
        if (taken < 1) co_await history.finish();
        if (taken < 2) co_await invoices.finish();
        if (taken < 3) co_await available.finish();
        // A load replaced by a newer one, or cut by leaving, leaves everything to the next.
        if (context.isCancelled()) co_return;
        // The lists keep their previous contents here, so content() can go on showing the older
        // rows beside a stored error.
        errorMessage = failure;
        isLoading = false;
        co_return;
    }

    // The lists are replaced only now that all four answers are in, so a partly failed load never
    // mixes new lists with old ones. An answer that carries no list empties its tab.
    activeItems = activeAnswer->tasks.value_or(std::vector<TaskDocument>{});
    historyTasks = newestCreatedFirst(historyAnswer->tasks.value_or(std::vector<TaskDocument>{}));
    historyInvoices = newestPaidFirst(invoicesAnswer->invoices.value_or(std::vector<DirectInvoice>{}));
    availableItems = availableAnswer->tasks.value_or(std::vector<TaskDocument>{});
    errorMessage = std::nullopt;
    isLoading = false;
}

View TaskListView::body() {
    // The pull-to-refresh handler captures this handle next to its plain `this`, as the load it
    // starts goes on across several awaits.
    auto keep = keepAlive();
    View picker = Picker(Text(""), selectedTab.binding(),
                         {Text(LKey("task.list.tab.active")).tag(0), Text(LKey("task.list.tab.history")).tag(1),
                          Text(LKey("task.list.tab.available")).tag(2)})
                      .pickerStyle(PickerStyle::segmented)
                      .padding(Edges::horizontal, 16)
                      .padding(Edges::vertical, 10);
    std::vector<View> column{picker};
    // The filters narrow only the Available request, so the other tabs don't show them.
    column.push_back(when(*selectedTab == 2, [this] {
        return VStack({.alignment = HorizontalAlignment::center, .spacing = 8}, {availableFilters()}).padding(Edges::bottom, 8);
    }));
    column.push_back(content());

    View page = VStack({.spacing = 0}, std::move(column))
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
                    .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                    .refreshable([this, keep] { return load(); })
                    .onAppear([this] {
                        // Every appearance puts the tab and the category back to their starting
                        // values. Where that changes either one, loadKey() changes too and the
                        // load runs for the new key.
                        selectedTab = initialTab;
                        categoryFilter = initialCategory;
                    })
                    .task(loadKey(), [this] { return load(); }, TaskPriority::userInitiated)
                    .onChange(*keywordInput, [this] { scheduleFieldReload(); })
                    .onChange(*cityInput, [this] { scheduleFieldReload(); });
    return tundoToolbar(page, L("tasks.title", "Tasks"),
                        {NavigationLink(Route::recurringTasks(), SystemImage("arrow.triangle.2.circlepath"))
                             .accessibilityLabel(L("recurring.title", "Recurring tasks")),
                         NavigationLink(Route::createTask(""), SystemImage("plus"))
                             .accessibilityLabel(L("tasks.create_label", "Create task"))});
}

View TaskListView::content() {
    // The full-screen loading and error states appear only while the three task lists are empty. A
    // reload over existing rows leaves them in place instead of flashing a spinner.
    const bool nothing = activeItems->empty() && availableItems->empty() && historyTasks->empty();
    if (*isLoading && nothing) return VStack({Spacer(), TundoLoadingState(), Spacer()});
    if (*errorMessage && nothing)
        return VStack({Spacer(), TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }), Spacer()});
    return list(*selectedTab);
}

View TaskListView::list(int tab) {
    if (tab == 1) return historyList();
    // History has returned above, so 0 means Active and any other number reads the Available list.
    const std::vector<TaskDocument>& tasks = tab == 0 ? *activeItems : *availableItems;
    if (tasks.empty()) return emptyTab(tab);
    return ScrollView(Axis::vertical, LazyVStack({.alignment = HorizontalAlignment::center, .spacing = 10}, {taskRows(tasks)})
                                          .padding(Edges::horizontal, 16)
                                          .padding(Edges::vertical, 12));
}

View TaskListView::taskRows(const std::vector<TaskDocument>& tasks) {
    // Rows are keyed by id; missing or repeated ids are told apart by their order.
    std::map<std::string, int> seen;
    std::vector<std::pair<std::string, TaskDocument>> keyed;
    for (const auto& task : tasks) {
        const std::string id = task.id.value_or("");
        // A new id starts counting at 0. Two tasks with id "a" and two without one give "a#0",
        // "a#1", "#0" and "#1", so no two rows share a key. The numbers follow list order, so a
        // repeated id may change keys when the order changes.
        keyed.emplace_back(id + "#" + std::to_string(seen[id]++), task);
    }
    return ForEach(
        keyed, [](const auto& entry) { return entry.first; },
        [](const auto& entry) {
            return NavigationLink(Route::taskDetail(entry.second.id.value_or("")), View(TaskRowView(entry.second)))
                .buttonStyle(ButtonStyle::plain);
        });
}

View TaskListView::emptyTab(int tab) {
    const bool active = tab == 0;
    std::vector<View> items{Spacer(40), TundoEmptyState{.icon = active ? "checklist" : "magnifyingglass",
                                                        .title = LKey(active ? "No active tasks." : "No open tasks near you.")}};
    // Only the Available tab offers to post a task when it is empty; Active shows just its
    // message.
    if (tab == 2)
        items.push_back(NavigationLink(Route::createTask(""), Text(L("home.post_task", "Post a task"))
                                                                  .font(Font::footnote.weighted(FontWeight::heavy))
                                                                  .foregroundColor(tundoPrimary())));
    items.push_back(Spacer());
    return VStack({.alignment = HorizontalAlignment::center, .spacing = 12}, std::move(items));
}

} // namespace tundo
