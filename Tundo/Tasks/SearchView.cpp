/*
 * Builds the search page: a text field and category chips feed one server query, and a second tab
 * lists the tasks recommended to the user. Submitting the field or tapping a chip starts
 * runSearch, which reads query and category, asks the server and writes results; loadRecommended
 * fills the other list. Both tabs draw through content and resultsList, and they share
 * errorMessage, so each successful load of either kind clears it. State is written first and the
 * view is then built from it, so the loaders never touch views.
 */
#include "Tundo/Tasks/SearchView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Tasks/TaskListChip.h"
#include "Tundo/Tasks/TaskListText.h"
#include "Tundo/Tasks/TaskRowView.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

// The list is built once, on first use, and the returned reference stays valid afterwards. Apart
// from the empty entry, each string is both the value sent to the server as the category and the
// source of the chip's label, so a changed spelling changes the query too.
const std::vector<std::string>& SearchView::categories() {
    static const std::vector<std::string> chips = {"",         "Moving",    "Cleaning", "Yard Work", "Pet Care",
                                                   "Handyman", "Errands",   "Tech Help", "Tutoring",  "Rides",
                                                   "Assembly", "Delivery",  "Cooking",  "Other"};
    return chips;
}

// For display only: the category state and the request keep the untranslated name.
std::string SearchView::localizedCategory(const std::string& category) { return localizedTaskCategory(category); }

// Runs when the page appears, when the Recommended tab is chosen while its list is empty, and from
// that tab's retry button. It leaves isLoading alone, so it shows no loading state of its own.
Task<void> SearchView::loadRecommended() {
    // A failed recommendations load shows nothing and changes nothing.
    auto answer = co_await screenCall(services->tasksApi->getMatchingTasks());
    if (!answer) co_return;
    // An answer without a task list counts as an empty list.
    recommended = answer->tasks.value_or(std::vector<TaskDocument>{});
    errorMessage = std::nullopt;
}


// Takes its input from the state rather than from parameters, so callers must set query and
// category before starting it.
Task<void> SearchView::runSearch() {
    // Text and category are copied before the wait, because the user can change both while the
    // request runs; the copies are what the answer is later checked against.
    const std::string text(trimmingSpacesAndTabs(*query));
    const std::string chosen = *category;
    // With neither text nor category there is nothing to narrow by, so the list is emptied without
    // a request. Text of spaces alone counts as empty here, since it was trimmed first.
    if (text.empty() && chosen.empty()) {
        results = std::vector<TaskDocument>{};
        co_return;
    }
    isLoading = true;
    std::optional<std::string> failure;
    // An empty filter is passed as nullopt rather than as an empty string. With "mow" typed and
    // All chosen, the category argument is nullopt and the text argument is "mow".
    auto answer = co_await screenCall(
        services->tasksApi->listTasks("open", chosen.empty() ? std::nullopt : std::optional<std::string>(chosen), std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt,
                                      text.empty() ? std::nullopt : std::optional<std::string>(text), 50),
        {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // Both sides are trimmed, so adding a space to "mow" during the request keeps the answer,
    // while going on to "mowing" drops it. Without this check a slow early answer could overwrite
    // the results of a later search.
    const bool isCurrent = std::string(trimmingSpacesAndTabs(*query)) == text && *category == chosen;
    if (!isCurrent) co_return;
    if (answer) {
        results = answer->tasks.value_or(std::vector<TaskDocument>{});
        errorMessage = std::nullopt;
    } else {
        // The earlier results are left in place on failure; resultsList then shows the message
        // below them, or the full error state if there are none.
        errorMessage = failure;
    }
    isLoading = false;
}


View SearchView::body() {
    // The picker writes through this binding so that choosing a tab can also start a load.
    // Recommendations already in the list are shown as they are, without a new request.
    auto tabBinding = Binding<SearchTab>([this] { return *tab; },
                                         [this](const SearchTab& chosen) {
                                             tab = chosen;
                                             if (chosen == SearchTab::recommended && recommended->empty())
                                                 runTask([this] { return loadRecommended(); });
                                         });
    View page = VStack({.spacing = 0},
                       {searchBar().padding(Edges::top, 12),
                        Picker(L("task_search.tab", "Tab"), tabBinding,
                               {Text(L("common.search", "Search")).tag(SearchTab::results),
                                Text(L("task_search.recommended", "Recommended")).tag(SearchTab::recommended)})
                            .pickerStyle(PickerStyle::segmented)
                            .modifier(TundoPageGutter{})
                            .padding(Edges::vertical, 10),
                        content()})
                    .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::top})
                    .task([this] { return loadRecommended(); })
                    .background(tundoSurfaceVariant());
    return tundoToolbar(page, L("common.search", "Search"));
}

// Typing only changes query; the request starts on submit. A chip tap starts it at once.
View SearchView::searchBar() {
    const ShapeValue field = RoundedRectangle(12, RoundedCornerStyle::continuous);
    View fieldRow =
        HStack({.alignment = VerticalAlignment::center, .spacing = 8},
               {SystemImage("magnifyingglass").foregroundStyle(tundoInkMuted()).accessibilityHidden(),
                TextField(L("task_search.placeholder", "Search tasks…"), query.binding())
                    .submitLabel(SubmitLabel::search)
                    .onSubmit([this] { runTask([this] { return runSearch(); }); }),
                when(!query->empty(),
                     [this] {
                         return Button(SystemImage("xmark.circle.fill").foregroundStyle(tundoInkMuted()),
                                       [this] {
                                           query = std::string();
                                           results = std::vector<TaskDocument>{};
                                       })
                             .buttonStyle(ButtonStyle::plain)
                             .accessibilityLabel(L("task_search.clear_label", "Clear search"));
                     })})
            .padding(EdgeInsets{10, 12, 10, 12})
            .background(ShapeStyle(tundoSurface()), field)
            .overlay(field.stroke(ShapeStyle(tundoBorder()), 1));
    // Each chip is identified by its category text, so the entries of categories() must stay
    // distinct.
    View chips = ForEach(categories(), [](const std::string& text) { return text; }, [this](const std::string& text) {
        // An empty category marks the All chip as selected, because that chip's own text is empty.
        const bool selected = text == *category;
        // The text is captured by value, since the tap comes long after this builder has returned.
        auto tapped = [this, text] {
            // Must come before the search is started, because runSearch reads the category from
            // the state.
            category = text;
            runTask([this] { return runSearch(); });
        };
        // The two branches pick different overloads: All is passed as a localized string, while a
        // category name is already translated and is shown as it stands. The paddings 12 and 6
        // make these chips slightly smaller than the default 14 and 7.
        return text.empty() ? taskListFilterChip(L("task_search.all_categories", "All"), selected, tapped, 12, 6)
                            : taskListFilterChip(localizedCategory(text), selected, tapped, 12, 6);
    });
    View chipRow = ScrollView(Axis::horizontal, HStack({.alignment = VerticalAlignment::center, .spacing = 8}, {chips}), false)
                       .fixedSize(false, true);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, {fieldRow, chipRow}).modifier(TundoPageGutter{});
}

// The loading state is tested before the tab, so while isLoading is set it takes the place of
// either list.
View SearchView::content() {
    if (*isLoading) return TundoLoadingState();
    if (*tab == SearchTab::recommended) {
        return ScrollView(resultsList(*recommended,
                                      L("task_search.no_recommendations",
                                        "No recommendations yet — add skills to get better matches."),
                                      [this] { return loadRecommended(); }));
    }
    LocalizedString emptyText = query->empty() ? L("task_search.empty_intro", "Type a keyword to search open tasks.")
                                               : L("task_search.no_match", "No tasks match \"%@\".", *query);
    // The retry reads the field and category again when tapped, so it searches for what they hold
    // then, not for what failed.
    return ScrollView(resultsList(*results, emptyText, [this] { return runSearch(); }));
}

// Three cases: tasks, with any error as a small line beneath them; no tasks but an error, shown as
// a full error state with a retry button; neither, shown as emptyText. An error therefore never
// hides tasks that are already loaded.
View SearchView::resultsList(const std::vector<TaskDocument>& tasks, const LocalizedString& emptyText,
                             std::function<Task<void>()> retry) {
    std::vector<View> items;
    if (!tasks.empty()) {
        items.push_back(ForEach(tasks, &TaskDocument::id, [](const TaskDocument& task) {
            return NavigationLink(Route::taskDetail(task.id.value_or("")), View(TaskRowView(task))).buttonStyle(ButtonStyle::plain);
        }));
        if (errorMessage->has_value()) items.push_back(Text(**errorMessage).font(Font::caption).foregroundStyle(tundoError()));
    } else if (errorMessage->has_value()) {
        items.push_back(errorState(**errorMessage, retry));
    } else {
        items.push_back(Text(emptyText)
                            .foregroundStyle(tundoInkSoft())
                            .multilineTextAlignment(TextAlignment::center)
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 40));
    }
    return LazyVStack({.spacing = 10}, std::move(items)).padding(Edges::vertical, 16).modifier(TundoPageGutter{});
}

// The retry is passed in because each tab has its own loader. It is copied into the button's
// closure, as the parameter is gone by the time of a tap.
View SearchView::errorState(const std::string& message, std::function<Task<void>()> retry) {
    return VStack({.spacing = 12},
                  {SystemImage("wifi.exclamationmark").font(Font::largeTitle).foregroundStyle(tundoError()).accessibilityHidden(),
                   Text(L("task_search.error_title", "Search failed")).font(Font::headline).foregroundStyle(tundoInk()),
                   Text(message).font(Font::subheadline).foregroundStyle(tundoInkSoft()).multilineTextAlignment(TextAlignment::center),
                   Button(L("common.retry", "Retry"), [this, retry] { runTask([retry] { return retry(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)})
        .frame({.maxWidth = infinity})
        .padding(Edges::vertical, 40);
}

} // namespace tundo
