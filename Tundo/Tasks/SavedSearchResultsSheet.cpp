/*
 * Lays out the outcome of a search that has already run, from values fixed at construction. Tasks
 * come first as links, helpers follow as plain name cards, and one message replaces both when
 * nothing was found. The sheet owns its navigation stack and registers the route destinations
 * itself, so a tapped task opens inside it.
 */
#include "Tundo/Tasks/SavedSearchResultsSheet.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/RouteDispatcher.h"
#include "Tundo/Tasks/TaskRowStandIn.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;

std::string SavedSearchResultsSheet::helperName(const UserDocument& helper) {
    if (helper.displayName) return *helper.displayName;
    if (helper.firstName) return *helper.firstName;
    if (helper.username) return *helper.username;
    return L("common.helper", "Helper").resolve();
}

View SavedSearchResultsSheet::body() {
    std::vector<View> items;
    // One non-empty list is enough to skip the message; the other then simply adds no rows.
    if (!tasks.empty() || !helpers.empty()) {
        items.push_back(ForEach(tasks, &TaskDocument::id, [](const TaskDocument& task) {
            return NavigationLink(Route::taskDetail(task.id.value_or("")), taskRowStandIn(task)).buttonStyle(ButtonStyle::plain);
        }));
        // Helper cards carry no link, unlike the task rows above.
        items.push_back(ForEach(helpers, &UserDocument::id, [](const UserDocument& helper) {
            return Text(helperName(helper))
                .font(Font::subheadline.bold())
                .foregroundStyle(tundoInk())
                .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                .padding(12)
                .background(ShapeStyle(tundoSurface()), RoundedRectangle(12, RoundedCornerStyle::continuous));
        }));
    } else {
        items.push_back(Text(L("partial.no_matching_tasks", "No matching results right now."))
                            .foregroundStyle(tundoInkSoft())
                            .multilineTextAlignment(TextAlignment::center)
                            .frame({.maxWidth = infinity})
                            .padding(Edges::vertical, 40));
    }
    View content = ScrollView(LazyVStack({.spacing = 10}, std::move(items)).padding(16)).background(tundoSurfaceVariant());
    // SavedSearchesView passes an empty title when the search has no name, and the general heading
    // then takes its place.
    View titled = title.empty() ? content.navigationTitle(L("settings.saved_searches", "Saved searches")) : content.navigationTitle(title);
    // The destination handler sits inside this stack because the task links push Route values onto
    // it; without the handler they would have no page to open.
    return NavigationStack(
        titled.navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
            .toolbar({ToolbarItem{ToolbarPlacement::topBarLeading, Button(L("common.close", "Close"), [this] { dismiss(); })}})
            .navigationDestination<Route>([](const Route& route) { return RouteDispatcher::view(route); }));
}

} // namespace tundo
