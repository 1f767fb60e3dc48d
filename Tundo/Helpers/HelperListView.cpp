/*
 * Draws the helper directory from one view model: the search bar and role chips stay on top, and
 * the area below shows a spinner, an error, an empty state or the rows. The controls write to the
 * model, and each redraw asks it for the filtered and sorted rows. A role change, a submitted
 * search, a pull to refresh and Retry all go through restart(), while reaching the end of the list
 * goes through loadMore(). Closures hold the model by shared pointer, so it stays alive while
 * their calls run.
 */
#include "Tundo/Helpers/HelperListView.h"

#include "Platform/UI/UI.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Helpers/HelperFormatting.h"
#include "Tundo/Helpers/HelperRowView.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform::ui;
using platform::Task;

View HelperListView::body() {
    auto m = model.shared();
    // The model gets the services during the first drawing, before the task below can call
    // restart(); later drawings leave them alone.
    if (!m->services) m->services = services.shared();
    // Restarted on every appearance and whenever the role changes; it sits on
    // a container that stays whatever the content shows.
    View screen = VStack({.spacing = 0},
                         {searchBar(m).padding(Edges::horizontal, 16).padding(Edges::top, 12).padding(Edges::bottom, 6), roleChips(m),
                          content(m)})
                      .frame({.maxWidth = infinity, .maxHeight = infinity})
                      .background(View(tundoSurfaceVariant()).ignoresSafeArea())
                      .task(HelperListViewModel::rawValue(*m->roleFilter), [m]() -> Task<void> { co_await m->restart(); },
                            TaskPriority::userInitiated)
                      .sheet(bind(m, &HelperListViewModel::filterSheetOpen), [this, m] { return NavigationStack(filterSheet(m)); });
    return tundoToolbar(screen, L("helpers.find_title", "Find helpers"), {filterButton(m)});
}

// The count of active filters drives both the filled icon and the spoken label, so the state is
// not conveyed by the icon alone.
View HelperListView::filterButton(const Model& m) {
    const int active = m->activeFilterCount();
    return Button(SystemImage(active > 0 ? "line.3.horizontal.decrease.circle.fill" : "line.3.horizontal.decrease.circle"),
                  [m] { m->filterSheetOpen = true; })
        .accessibilityLabel(active > 0 ? L("helpers.filters_active_label", "Filters (%lld active)", active) : L("helpers.filters_title", "Filters"))
        .accessibilityIdentifier("helpers.filters");
}

// Typing goes straight into the model's searchText, and this bar calls restart() only on submit.
// The clear button exists only while there is text, and it empties the text without asking for a
// reload itself.
View HelperListView::searchBar(const Model& m) {
    View clear = when(!m->searchText->empty(), [m] {
        return Button(SystemImage("xmark.circle.fill").foregroundColor(tundoInkMuted()), [m] { m->searchText = std::string(); })
            .buttonStyle(ButtonStyle::plain)
            .accessibilityLabel(L("helpers.clear_search_label", "Clear search"));
    });
    return HStack({.spacing = 8},
                  {SystemImage("magnifyingglass").foregroundColor(tundoInkMuted()).accessibilityHidden(),
                   TextField(L("helpers.search_placeholder", "Search helpers\u2026"), bind(m, &HelperListViewModel::searchText))
                       .autocorrectionDisabled()
                       .textInputAutocapitalization(TextInputAutocapitalization::never)
                       .onSubmit([this, m] { runTask([m] { return m->restart(); }); }),
                   clear})
        .padding(Edges::horizontal, 12)
        .padding(Edges::vertical, 10)
        .background(RoundedRectangle(12, RoundedCornerStyle::continuous).fill(tundoSurface()))
        .overlay(RoundedRectangle(12, RoundedCornerStyle::continuous).stroke(tundoBorder(), 1));
}

View HelperListView::roleChips(const Model& m) {
    std::vector<View> chips;
    for (auto role : HelperListViewModel::allRoles) {
        const bool selected = *m->roleFilter == role;
        View label = Text(HelperListViewModel::chipTitle(role))
                         .font(Font::caption.bold())
                         .foregroundColor(selected ? tundoOnPrimary() : tundoInk())
                         .padding(Edges::horizontal, 14)
                         .padding(Edges::vertical, 7)
                         .frame({.minHeight = 44})
                         .background(Capsule().fill(selected ? tundoPrimary() : tundoSurface()))
                         .overlay(Capsule().stroke(selected ? tundoPrimary() : tundoBorder(), 1));
        // A tap only sets the role. The reload follows from the task in body(), which is keyed by
        // the role, so calling restart() here as well would load twice.
        chips.push_back(Button(label, [m, role] { m->roleFilter = role; })
                            .buttonStyle(ButtonStyle::plain)
                            .accessibilityAddTraits(selected ? AccessibilityTraits::isSelected : AccessibilityTraits::none));
    }
    return ScrollView(Axis::horizontal, HStack({.spacing = 8}, std::move(chips)).padding(Edges::horizontal, 16).padding(Edges::bottom, 10),
                      false)
        .fixedSize(false, true);
}

// The order of the tests decides what is shown. The spinner and the error take over the area only
// while no helpers are loaded, so a reload or a failed later page leaves the current rows on
// screen. The empty state comes last, when no row passes and there are no further pages to try.
View HelperListView::content(const Model& m) {
    if (*m->isLoading && m->helpers->empty()) return VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity});
    if (m->helpers->empty() && m->errorMessage->has_value()) return errorView(m);
    const auto rows = m->filteredSorted();
    if (!rows.empty()) return list(m, rows);
    if (*m->canLoadMore && !m->helpers->empty()) {
        // Nothing loaded passes the filters yet: keep asking for pages. The
        // page is asked for apart from this view, so a redraw never cuts it short.
        const std::string key = std::to_string(*m->page) + (*m->isLoadingMore ? "+" : "");
        // The key changes with the page number and with the loading flag, for example from "2" to
        // "2+" while a page is on its way. Each change runs the task again, so pages keep being
        // requested until a row passes the filters or canLoadMore turns false.
        return ProgressView()
            .frame({.maxWidth = infinity, .maxHeight = infinity})
            .task(key, [this, m]() -> Task<void> {
                runTask([m] { return m->loadMore(); });
                co_return;
            }, TaskPriority::userInitiated);
    }
    return emptyState(m);
}

View HelperListView::list(const Model& m, const std::vector<UserDocument>& rows) {
    // This is the last row as shown, after filtering and sorting, which need not be the last
    // helper received. `rows` must not be empty here; content() checks that before calling.
    const std::optional<std::string> lastId = rows.back().id;
    // The list runs over positions, so that a row can look up its record in the shared copy below.
    // The prefix in the made-up ids keeps the record at place 3 from clashing with a helper whose
    // real id is "3".
    std::vector<int> positions(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) positions[i] = int(i);
    // Rows are the helpers' ids; records without one are told apart by place.
    auto idOf = [&rows](int i) { return rows[i].id ? *rows[i].id : "\x01#" + std::to_string(i); };
    // The rows own a copy of the helpers, so that they are made only as
    // they come near the view; `this` outlives them.
    auto shown = std::make_shared<const std::vector<UserDocument>>(rows);
    View items = ForEach(positions, idOf, keptRows([this, m, shown, lastId](int i) {
        const UserDocument& helper = (*shown)[std::size_t(i)];
        // The profile is opened by helperKey(), so a record without an id still leads somewhere
        // through its user id.
        return NavigationLink(Route::helperProfile(HelperFormatting::helperKey(helper)), View(HelperRowView(helper)))
            .buttonStyle(ButtonStyle::plain)
            .onAppear([this, m, id = helper.id, lastId] {
                // The next page is requested when the last row comes into view. The task holds
                // only the model, so it does not depend on the row staying on screen.
                if (id == lastId) runTask([m] { return m->loadMore(); });
            });
    }));
    // The lazy stack is what makes onAppear above mean "scrolled near the end": a plain stack
    // would build all rows at once and ask for the next page immediately. The spinner at the
    // bottom is there for as long as more pages can be loaded.
    return ScrollView(Axis::vertical,
                      LazyVStack({.spacing = 10},
                                 {Text(m->headerSubtitle())
                                      .font(Font::caption)
                                      .foregroundColor(tundoInkSoft())
                                      .frame({.maxWidth = infinity, .alignment = Alignment::leading})
                                      .padding(Edges::horizontal, 4),
                                  items, when(*m->canLoadMore, [] { return ProgressView().padding(Edges::vertical, 12); })})
                          .padding(Edges::horizontal, 16)
                          .padding(Edges::vertical, 12),
                      true)
        .refreshable([m]() -> Task<void> { co_await m->restart(); })
        .accessibilityIdentifier("helpers.list");
}

View HelperListView::errorView(const Model& m) {
    // content() comes here only when a message is set; the general text covers the case where
    // there is none.
    const auto& message = *m->errorMessage;
    return VStack({.spacing = 12},
                  {SystemImage("exclamationmark.triangle")
                       .font(Font::largeTitle)
                       .foregroundColor(tundoInkMuted())
                       .accessibilityLabel(L("common.error", "Error")),
                   (message ? Text(*message) : Text(L("common.something_wrong", "Something went wrong")))
                       .multilineTextAlignment(TextAlignment::center)
                       .foregroundColor(tundoInkSoft()),
                   Button(L("common.retry", "Retry"), [this, m] { runTask([m] { return m->restart(); }); })
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())})
        .padding(40)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

// An active search or filter is the likelier cause of an empty result, so its hint takes
// precedence. The role's own texts appear only when neither is set.
View HelperListView::emptyState(const Model& m) {
    if (!m->searchText->empty() || m->activeFilterCount() > 0)
        return emptyStateCard("magnifyingglass", L("helpers.no_search_results", "No helpers match your search"),
                              L("helpers.no_search_results_hint", "Try a different name or skill."));
    return emptyStateCard("person.fill.questionmark", m->emptyRoleTitle(), m->emptyRoleBody());
}

View HelperListView::emptyStateCard(const std::string& systemImage, const LocalizedString& title, const LocalizedString& body) {
    return VStack({.spacing = 12},
                  {SystemImage(systemImage).font(Font::largeTitle).foregroundColor(tundoInkMuted()).accessibilityHidden(),
                   Text(title).font(Font::headline).foregroundColor(tundoInk()).multilineTextAlignment(TextAlignment::center),
                   Text(body).font(Font::caption).foregroundColor(tundoInkSoft()).multilineTextAlignment(TextAlignment::center)})
        .padding(40)
        .frame({.maxWidth = infinity, .maxHeight = infinity});
}

} // namespace tundo
