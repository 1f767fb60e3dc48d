/*
 * Loads the user's badges and the whole catalogue side by side, then draws them as one scrolling
 * page. load runs when the page appears, on retry and on pull to refresh, and writes its results
 * into the state that body and content read. body chooses between spinner, error and content;
 * content builds the sections with the card methods. A tap on an earned or catalogue card sets
 * selectedBadge, which opens the detail sheet, and clearing it closes the sheet.
 */
#include "Tundo/Trust/BadgesView.h"

#include "Platform/Runtime/WhenAll.h"
#include "Platform/Text/UUID.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ScreenLinkCard.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Trust/IdentifiedRows.h"
#include "Tundo/Trust/TrustText.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

#include <algorithm>
#include <map>

namespace tundo {

using namespace platform::ui;
using platform::Task;

namespace {

// The localisation key of the category's name, its English text and the name of its symbol. The
// pointers are not owned: they must point at text that lasts as long as the table, as string
// literals do.
struct CategoryInfo {
    const char* key;
    const char* english;
    const char* symbol;
};

// Looked up by the category exactly as the badge carries it, case included. A category missing
// here still works: its name is made from the key and its icon is the rosette.
const std::map<std::string, CategoryInfo>& categoryTable() {
    static const std::map<std::string, CategoryInfo> table{
        {"tasks", {"badges.category_tasks", "Task Completion", "checklist"}},
        {"reviews", {"badges.category_reviews", "Reviews", "star.circle"}},
        {"rating", {"badges.category_rating", "Ratings", "flame"}},
        {"vouches", {"badges.category_vouches", "Vouches", "checkmark.seal"}},
        {"referrals", {"badges.category_referrals", "Referrals", "paperplane"}},
        {"tenure", {"badges.category_tenure", "Membership", "leaf"}},
    };
    return table;
}

} // namespace

// The id is taken from the member `badge`, not from the parameter, which has been moved from by
// then. This relies on `badge` being declared before `id` in the struct, because members are
// initialised in order of declaration.
BadgeDetailPayload::BadgeDetailPayload(BadgeDoc b, bool e)
    : badge(std::move(b)), earned(e), id(badge.id ? *badge.id : platform::makeUUID()) {}

std::vector<BadgesView::Category> BadgesView::groupByCategory(const std::vector<BadgeDoc>& catalogue) {
    std::map<std::string, std::vector<BadgeDoc>> groups;  // std::string's order is code-point order for UTF-8
    // Badges without a category share a group with any whose category is literally "Other".
    // Capitals sort before small letters, so "tasks", "rating" and a badge without a category come
    // out as "Other", "rating", "tasks".
    for (const auto& badge : catalogue) groups[badge.category.value_or("Other")].push_back(badge);
    return {groups.begin(), groups.end()};
}

std::string BadgesView::categoryName(const std::string& key) {
    const auto& table = categoryTable();
    if (auto found = table.find(key); found != table.end()) return L(found->second.key, found->second.english).resolve();
    return capitalizedWords(key);
}

std::string BadgesView::categoryIcon(const std::string& key) {
    const auto& table = categoryTable();
    if (auto found = table.find(key); found != table.end()) return found->second.symbol;
    return "rosette";
}

bool BadgesView::isEarned(const BadgeDoc& badge) const {
    // Without this test two absent ids would compare equal, and a single earned badge without an
    // id would make each catalogue badge without one look earned.
    if (!badge.id) return false;
    return std::any_of(earned->begin(), earned->end(), [&](const BadgeDoc& e) { return e.id == badge.id; });
}

Task<void> BadgesView::load() {
    auto api = services->usersApi;
    isLoading = true;
    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    auto [catalogue, mine] =
        co_await platform::whenAll(screenCall(api->getAllBadges(), silently), screenCall(api->getMyBadges(), silently));
    // Checked before any result is stored, so a cancelled load does not overwrite the lists or the
    // message.
    co_await platform::checkCancellation();
    // An error needs both calls to fail. If one answer arrives, the message is cleared and the
    // part that failed keeps what it showed before.
    if (!catalogue && !mine) {
        errorMessage = L("badges.error_load", "Failed to load").resolve();
    } else {
        errorMessage = std::nullopt;
        // An answer that lacks a list counts as an empty one and clears the old contents, unlike a
        // failed call, which leaves them alone.
        if (mine) {
            earned = mine->badges.value_or(std::vector<BadgeDoc>{});
            progress = mine->progress.value_or(std::vector<BadgeProgressDoc>{});
        }
        if (catalogue) allByCategory = groupByCategory(catalogue->badges.value_or(std::vector<BadgeDoc>{}));
    }
    isLoading = false;
}

View BadgesView::body() {
    // Spinner and error take the whole page only while there is nothing to show. A reload with
    // badges on the page leaves them in view, and if it fails they stay there without the message.
    const bool allEmpty = earned->empty() && progress->empty() && allByCategory->empty();
    View state;
    if (*isLoading && allEmpty) {
        state = VStack({Spacer(), ProgressView(), Spacer()}).frame({.maxWidth = infinity, .maxHeight = infinity});
    } else if (errorMessage->has_value() && allEmpty) {
        state = VStack({.spacing = 12},
                       {Text(**errorMessage).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                        Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(); }); })
                            .buttonStyle(ButtonStyle::bordered)})
                    .padding(32);
    } else {
        state = content();
    }
    // The sheet follows selectedBadge: a payload opens it, and the Close button dismisses it by
    // setting the state back to nullopt. The payload's id tells one sheet's content from
    // another's, which is why a badge without an id is given one.
    View page = ZStack({state})
                    .frame({.maxWidth = infinity, .maxHeight = infinity})
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); }, TaskPriority::userInitiated)
                    .sheet(
                        selectedBadge.binding(), &BadgeDetailPayload::id,
                        [this](const BadgeDetailPayload& payload) {
                            return View(NavigationStack(
                                            badgeDetailSheet(payload)
                                                .navigationTitle(L("badges.fallback_name", "Badge"))
                                                .navigationBarTitleDisplayMode(TitleDisplayMode::inlined)
                                                .toolbar({ToolbarItem{ToolbarPlacement::topBarTrailing,
                                                                      Button(L("common.close", "Close"),
                                                                             [this] { selectedBadge = std::nullopt; })}})))
                                .presentationDetents({PresentationDetent::medium()});
                        });
    return tundoToolbar(page, L("badges.title", "Badges"));
}

View BadgesView::content() {
    // How the badges rank the user among the neighbours.
    std::vector<View> items{screenLinkCard(Route::leaderboard(), "trophy", L("leaderboard.title", "Leaderboard"))};
    // body shows the spinner or the error for an empty page, so this text appears after a load
    // that ended without an error and brought no badges.
    if (earned->empty() && progress->empty() && allByCategory->empty()) {
        items.push_back(VStack({.spacing = 8},
                               {SystemImage("rosette").font(Font::largeTitle).foregroundColor(tundoInkSoft()).accessibilityHidden(),
                                Text(L("badges.empty_title", "No badges yet")).font(Font::headline),
                                Text(L("badges.empty_body",
                                       "Complete tasks, collect reviews, and vouch for neighbors to start earning badges."))
                                    .font(Font::caption)
                                    .foregroundColor(tundoInkSoft())
                                    .multilineTextAlignment(TextAlignment::center)})
                            .frame({.maxWidth = infinity})
                            .padding(Edges::top, 48));
    }
    if (!earned->empty()) {
        items.push_back(Text(L("badges.your_count", "Your badges (%lld)", earned->size()))
                            .font(Font::title3.bold())
                            .padding(Edges::top, 4));
        // The id in a badge is optional, so the rows are paired with a string key first and
        // ForEach goes by that key, the first of each pair.
        items.push_back(ForEach(identifiedRows(*earned, &BadgeDoc::id), &std::pair<std::string, BadgeDoc>::first,
                                [this](const auto& row) { return earnedCard(row.second); }));
    }
    if (!progress->empty()) {
        items.push_back(Text(L("badges.almost_there", "Almost there")).font(Font::title3.bold()).padding(Edges::top, 8));
        items.push_back(ForEach(identifiedRows(*progress, &BadgeProgressDoc::id),
                                &std::pair<std::string, BadgeProgressDoc>::first,
                                [this](const auto& row) { return progressCard(row.second); }));
    }
    if (!allByCategory->empty()) {
        items.push_back(Text(L("badges.all_badges", "All badges")).font(Font::title3.bold()).padding(Edges::top, 8));
        // The category key can identify its group because groupByCategory builds the groups from a
        // map, so no key occurs twice.
        items.push_back(ForEach(*allByCategory, &Category::first, [this](const Category& category) {
            std::vector<View> rows{HStack({.alignment = VerticalAlignment::center, .spacing = 8},
                                          {SystemImage(categoryIcon(category.first)).foregroundColor(tundoPrimary()),
                                           Text(categoryName(category.first)).font(Font::headline)})
                                       .padding(Edges::top, 6)};
            // isEarned runs for each card at each redraw, so the marks follow the earned list at
            // once. It scans that list from the start: 40 catalogue badges against 10 earned ones
            // take at most 400 comparisons. A badge found there shows up twice on the page, here
            // and under the user's own badges.
            rows.push_back(ForEach(identifiedRows(category.second, &BadgeDoc::id), &std::pair<std::string, BadgeDoc>::first,
                                   [this](const auto& row) { return availableCard(row.second, isEarned(row.second)); }));
            return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(rows));
        }));
    }
    // The refresh handler calls load through `this`, so it holds `keep` as well.
    auto keep = keepAlive();
    return ScrollView(Axis::vertical,
                      VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(items)).padding(20))
        .refreshable([this, keep] { return load(); });
}

} // namespace tundo
