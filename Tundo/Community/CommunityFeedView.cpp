/*
 * Runs the community feed screen: tabs, category chips, trending tags, the neighborhood banner and
 * a paged list of posts. When the screen appears, appear() loads these parts in turn and then
 * waits on socket events, reloading the posts when one concerns the feed. Changes of tab or
 * category store the choice first and then call load, which reads it through page(). Loads can
 * overlap, so load and loadMore compare loadGeneration after waiting and drop an answer that a
 * newer load has overtaken. content() picks what to draw from the loading flag, the error and the
 * posts.
 */
#include "Tundo/Community/CommunityFeedView.h"

#include "Tundo/App/AppServices.h"
#include "Tundo/Community/ActiveNeighborhoodBanner.h"
#include "Tundo/Community/CommunityCommon.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Shell/Route.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "TundoCoreNetwork/TundoUsersApi.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;

namespace {

struct TabInfo {
    CommunityFeedView::FeedTab tab;
    LocalizedString label;
};

std::vector<TabInfo> tabs() {
    using Tab = CommunityFeedView::FeedTab;
    return {{Tab::all, L("community.tab_all", "All")},
            {Tab::events, L("community.tab_events", "Events")},
            {Tab::saved, L("community.tab_saved", "Saved")},
            {Tab::drafts, L("community.tab_drafts", "Drafts")}};
}

// Other socket events are read from the stream and ignored, so they cost no request.
bool reloadsFeed(const std::string& event) {
    return event == "community_post_created" || event == "community_post_pinned" || event == "community_post_removed";
}

} // namespace

// The slugs are the ones the composer offers, but some labels are shorter to fit a chip, such as
// "Announce" for "announcement". A category added to one list needs adding to the other.
const std::vector<std::pair<std::string, std::string>>& CommunityFeedView::categorySlugs() {
    static const std::vector<std::pair<std::string, std::string>> slugs{
        {"discussion", "Discussion"}, {"event", "Event"}, {"activity", "Activity"},
        {"announcement", "Announce"}, {"news", "News"},   {"ask", "Ask"},
        {"offer", "Offer"},           {"lost_found", "Lost & Found"}, {"recommendation", "Recommend"},
    };
    return slugs;
}

Task<CommunityFeedResponse> CommunityFeedView::page(std::optional<std::string> cursor) {
    const FeedTab tab = *activeTab;
    // The category filters only the All tab, which is also the only one that shows the chips. With
    // "news" chosen, the Saved tab asks for saved posts of any category, and going back to All
    // applies "news" again because the choice is still stored.
    std::optional<std::string> chosen = tab == FeedTab::all ? *category : std::nullopt;
    return services->communityApi->listPosts(std::nullopt, std::move(chosen), std::nullopt, std::nullopt, std::move(cursor),
                                             pageSize, tab == FeedTab::saved, tab == FeedTab::drafts, tab == FeedTab::events);
}

Task<void> CommunityFeedView::load(bool) {
    // The old posts and cursor go before the request starts, so posts of the previous tab or
    // category never stand under the new choice, and loadMore has no cursor to continue from.
    posts = std::vector<CommunityPost>{};
    nextCursor = std::nullopt;
    // Each load takes the next number as its own. If load 4 is still waiting when load 5 starts,
    // the answer to 4 finds 5 stored and is dropped, whichever of the two arrives first.
    const std::int64_t generation = *loadGeneration + 1;
    loadGeneration = generation;
    isLoading = true;
    error = std::nullopt;
    // A load that a later one replaced leaves the screen to that one.
    std::optional<std::string> failure;
    auto answer = co_await screenCall(page(std::nullopt), {.failure = failure, .otherwise = communityActionFailed()});
    // This check has to come before any write to the state. An overtaken load that cleared
    // isLoading would take away the spinner of the newer one.
    if (*loadGeneration != generation) co_return;
    isLoading = false;
    if (!answer) {
        // The failure is collected in a local variable and copied only here, so an overtaken load
        // can't show its error on the newer one's screen.
        error = failure;
        co_return;
    }
    posts = std::move(answer->posts);
    nextCursor = std::move(answer->nextCursor);
}


Task<void> CommunityFeedView::loadMore() {
    // Without a cursor there is no further page. The busy flag keeps a second tap from fetching
    // the same page and adding its posts twice.
    if (!nextCursor->has_value() || *isLoadingMore) co_return;
    // The number is read but not raised: loading more belongs to the current list and must not
    // cancel a load. A load that starts meanwhile raises it, and the check after the wait then
    // discards this page, which belongs to the old list.
    const std::int64_t generation = *loadGeneration;
    std::optional<std::string> failure;
    auto answer = co_await screenCall(page(*nextCursor), {.busy = isLoadingMore, .failure = failure, .otherwise = communityActionFailed()});
    if (*loadGeneration != generation) co_return;
    if (!answer) {
        // The cursor is left as it was, so the user can try the same page again. The posts already
        // shown stay, with the error below them.
        error = failure;
        co_return;
    }
    posts.mutate([&](auto& list) {
        for (auto& post : answer->posts) list.push_back(std::move(post));
    });
    // The cursor moves on only after the page has been added; an empty one removes the "Load more"
    // button.
    nextCursor = std::move(answer->nextCursor);
}


Task<void> CommunityFeedView::refreshOne(std::string postId) {
    // Posts are matched by id when the answer arrives, so no generation check is needed: if a
    // reload has meanwhile dropped the post, nothing is replaced. A failed fetch leaves the list
    // as it was.
    if (auto fresh = co_await fetchFreshPost(services.shared(), std::move(postId)))
        posts.mutate([&](auto& list) { replacePost(list, *fresh); });
}

Task<void> CommunityFeedView::loadTrending() {
    auto answer = co_await screenCall(services->communityApi->trendingTags(std::nullopt, trendingWindowHours, trendingLimit));
    // A failure empties the list, and body() then leaves out the whole row; no error is shown for
    // it.
    trending = answer ? std::move(answer->tags) : std::vector<CommunityTagsTrending>{};
}


// Finds the neighborhood for the banner and, from the same user record, the user's id and
// moderator right. Each way out sets activeNeighborhoodLoaded, including the failures, because the
// banner stays hidden until then.
Task<void> CommunityFeedView::loadActiveNeighborhood() {
    auto shared = services.shared();
    auto me = co_await screenCall(shared->usersApi->getMe());
    if (!me) {
        activeNeighborhood = std::nullopt;
        activeNeighborhoodLoaded = true;
        co_return;
    }
    const auto& user = me->user;
    currentUserId = user.id ? user.id : user.userId;
    canModerate = user.canModerateCommunity == true;
    // The active neighborhood comes first and the home one stands in for it. With neither, the
    // banner is given an empty value.
    std::optional<std::string> id = user.activeNeighborhoodId ? user.activeNeighborhoodId : user.homeNeighborhoodId;
    if (!id) {
        activeNeighborhood = std::nullopt;
        activeNeighborhoodLoaded = true;
        co_return;
    }
    // A user record that already carries the neighborhood's name saves the second request. An
    // empty name doesn't count, and the lookup by id below is used instead.
    if (user.localContext && user.localContext->neighborhoodName && !user.localContext->neighborhoodName->empty()) {
        const auto& context = *user.localContext;
        activeNeighborhood = NeighborhoodDocument{id, context.neighborhoodName, context.city, context.region, context.country};
        activeNeighborhoodLoaded = true;
        co_return;
    }
    std::optional<NeighborhoodDocument> found;
    // If the lookup fails, `found` stays empty and the banner gets no neighborhood.
    if (auto answer = co_await screenCall(shared->neighborhoodsApi->getNeighborhood(*id))) found = std::move(answer->neighborhood);
    activeNeighborhood = std::move(found);
    activeNeighborhoodLoaded = true;
}

Task<void> CommunityFeedView::reloadAll() {
    // The steps run one after another, posts first. A failed step still returns normally, so the
    // following ones run regardless.
    co_await load(true);
    co_await loadTrending();
    co_await loadActiveNeighborhood();
}

Task<void> CommunityFeedView::appear() {
    // The first load is finished before the stream is opened, so the loop below starts with a
    // filled screen. The loop ends only when the stream gives no further event.
    co_await reloadAll();
    auto stream = services->socketClient.events();
    // One event at a time: the next waits in the stream until the reload ends.
    while (auto event = co_await stream.next()) {
        if (reloadsFeed(event->name)) co_await load(true);
    }
}

std::function<void()> CommunityFeedView::refreshAction(const std::string& postId) {
    // The action is handed to a row and may be called late. A weak reference lets it check that
    // the screen still exists without keeping it alive; once the screen is gone the tap does
    // nothing.
    std::weak_ptr<ComponentBase> weak = keepAlive();
    return [weak, postId] {
        auto self = weak.lock();
        if (!self) return;
        auto* feed = static_cast<CommunityFeedView*>(self.get());
        // runTask is called on the feed itself, so the refresh belongs to the screen and not to
        // the row that asked for it.
        feed->runTask([feed, postId] { return feed->refreshOne(postId); });
    };
}

View CommunityFeedView::chipRow() {
    // The first chip stands for no category: it is selected while `category` is empty and a tap
    // empties it again.
    std::vector<View> chips{CategoryChip{L("All", "All"), !category->has_value(), [this] {
                                             category = std::nullopt;
                                             runTask([this] { return load(true); });
                                         }}};
    for (const auto& [slug, label] : categorySlugs()) {
        // `slug = slug` gives the closure its own string in place of the loop's structured
        // binding. The category is written before the load is started, because page() reads it
        // from the state.
        chips.push_back(CategoryChip{L(label, label), *category == slug, [this, slug = slug] {
                                         category = slug;
                                         runTask([this] { return load(true); });
                                     }});
    }
    return communityHorizontalRow(HStack({.spacing = 6}, std::move(chips)));
}

View CommunityFeedView::trendingRow() {
    // Rows are identified by their tag, so the tags in the list need to be distinct.
    View tags = ForEach(*trending, &CommunityTagsTrending::tag, [](const CommunityTagsTrending& t) {
        return NavigationLink(Route::communityTagFeed(t.tag), Text("#" + t.tag)
                                                                  .font(Font::caption)
                                                                  .padding(Edges::horizontal, 10)
                                                                  .padding(Edges::vertical, 4)
                                                                  .overlay(View(Capsule().strokeBorder(ShapeStyle(tundoBorder()), 1))))
            .buttonStyle(ButtonStyle::plain);
    });
    return communityHorizontalRow(HStack({.spacing = 6}, {tags}));
}

View CommunityFeedView::emptyBlock() {
    return VStack({.spacing = 12},
                  {ZStack({Circle().fill(ShapeStyle(tundoPrimary().opacity(0.12))).frame({.width = 72, .height = 72}),
                           SystemImage("bubble.left.and.bubble.right").font(Font::system(34, FontWeight::regular)).foregroundColor(tundoPrimary())})
                       .accessibilityHidden(),
                   Text(L("community.no_posts", "No posts yet — be the first!")).font(Font::headline).multilineTextAlignment(TextAlignment::center),
                   Text(L("community.no_posts_hint", "Be the first to share something with your neighbors."))
                       .font(Font::subheadline)
                       .foregroundColor(tundoInkMuted())
                       .multilineTextAlignment(TextAlignment::center),
                   NavigationLink(Route::communityComposer(std::nullopt), Text(L("community.post_action", "Write a post")))
                       .buttonStyle(ButtonStyle::borderedProminent)
                       .tint(tundoPrimary())})
        .frame({.maxWidth = infinity})
        .padding(Edges::horizontal, 24)
        .padding(Edges::top, 40);
}

View CommunityFeedView::postList() {
    // A copy taken when the list is built. The row closure captures it by value, so rows made
    // later while scrolling don't depend on this function's locals.
    const auto userId = *currentUserId;
    return LazyVStack(
        {.spacing = 8},
        {ForEach(*posts, &CommunityPost::id,
                 // Kept (made only near the view): it owns its copies, and
                 // `this` outlives the rows.
                 keptRows([this, userId](const CommunityPost& post) {
                     return NavigationLink(Route::communityPostDetail(post.id),
                                           CommunityPostCellView(post, userId, [] {}, refreshAction(post.id)))
                         .buttonStyle(ButtonStyle::plain);
                 })),
         when(nextCursor->has_value(),
              [this] {
                  // Disabled while a page is on its way, which shows the user what the check in
                  // loadMore enforces.
                  return Button(L("community.load_more", "Load more"), [this] { runTask([this] { return loadMore(); }); })
                      .disabled(*isLoadingMore)
                      .padding(Edges::top, 8);
              }),
         when(error->has_value(), [this] { return Text(**error).font(Font::caption).foregroundColor(tundoError()); })});
}

View CommunityFeedView::content() {
    // The order of these checks matters. load empties the list first, so a reload shows the
    // spinner here and not the "No posts yet" block.
    if (*isLoading && posts->empty()) return ProgressView().frame({.maxWidth = infinity}).padding(Edges::top, 40);
    // The full-screen error with Retry is only for an empty list. When posts are present, as after
    // a failed loadMore, postList shows the error under them.
    if (error->has_value() && posts->empty()) {
        return VStack({.spacing = 12},
                      {SystemImage("exclamationmark.triangle")
                           .font(Font::largeTitle)
                           .foregroundColor(tundoInkMuted())
                           .accessibilityLabel(L("common.error", "Error")),
                       Text(**error).foregroundColor(tundoError()).multilineTextAlignment(TextAlignment::center),
                       Button(L("common.retry", "Retry"), [this] { runTask([this] { return load(true); }); })
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .tint(tundoPrimary())})
            .frame({.maxWidth = infinity})
            .padding(Edges::top, 40);
    }
    if (!posts->empty()) return postList();
    // Reached only with no posts, no load running and no error, so the invitation to write the
    // first post isn't shown for a failed request.
    return emptyBlock();
}

View CommunityFeedView::body() {
    std::vector<View> tabOptions;
    for (const auto& t : tabs()) tabOptions.push_back(Text(t.label).tag(t.tab));
    Binding<FeedTab> tabBinding([this] { return *activeTab; },
                                [this](const FeedTab& tab) {
                                    // The tab is stored before the load, since page() takes both
                                    // the filter flags and the category rule from it.
                                    activeTab = tab;
                                    runTask([this] { return load(true); });
                                });
    View column = VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                         {when(*activeNeighborhoodLoaded, [this] { return View(ActiveNeighborhoodBanner{*activeNeighborhood}); }),
                          Picker(Text(""), tabBinding, std::move(tabOptions)).pickerStyle(PickerStyle::segmented).labelsHidden(),
                          when(*activeTab == FeedTab::all, [this] { return chipRow(); }),
                          when(!trending->empty(), [this] { return trendingRow(); }), content()})
                      .padding(12);
    // Pulling to refresh and a neighborhood change both call reloadAll and not appear: appear goes
    // on to wait for socket events, so a refresh built on it would not finish and would open
    // another stream.
    View screen = ScrollView(column)
                      .refreshable([this] { return reloadAll(); })
                      .task([this] { return appear(); })
                      .onReceiveNotification(TundoSocketClient::neighborhoodChangedNotification,
                                             [this](const platform::Notification&) { runTask([this] { return reloadAll(); }); });
    std::vector<View> trailing;
    // The moderation link appears only after loadActiveNeighborhood has read the right from the
    // user's record.
    if (*canModerate) {
        trailing.push_back(NavigationLink(Route::communityAdmin(), SystemImage("checkmark.shield"))
                               .accessibilityLabel(L("moderation.title", "Community moderation")));
    }
    trailing.push_back(NavigationLink(Route::communitySearch(), SystemImage("magnifyingglass"))
                           .accessibilityLabel(L("community.search_title", "Search community")));
    trailing.push_back(NavigationLink(Route::communityComposer(std::nullopt), SystemImage("square.and.pencil"))
                           .accessibilityLabel(L("community.create_post_label", "Create post")));
    return tundoToolbar(screen, L("community.title", "Community"), std::move(trailing));
}

} // namespace tundo
