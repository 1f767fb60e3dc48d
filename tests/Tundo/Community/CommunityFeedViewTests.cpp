// The community feed: what each tab and chip asks for, stale first pages
// dropped, "Load more", the banner from the user's neighbourhood, the
// moderation entry, realtime and neighbourhood reloads, and the links.

#include "Tundo/Community/CommunityFeedView.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/UI/Kinds/Component.h"
#include "Platform/UI/detail/HostImpl.h"
#include "Tundo/Community/ActiveNeighborhoodBanner.h"
#include "Tundo/Community/CommunityPostCellView.h"
#include "tests/Tundo/Community/CommunityTestPosts.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using Params = std::map<std::string, std::string>;

namespace {

// Drives a whole CommunityFeedView through AppHarness and checks both the requests it sends and
// what it draws. The fixture signs in and registers default answers, show() then builds the screen
// and lets it settle, and each test changes answers, holds them back or emits socket events before
// acting. Answers set before show() shape the opening load, and those set afterwards shape the
// reloads. A second part looks inside the view tree to see which cards were built again, and a
// last test shows the banner and a chip without the feed around them.
constexpr const char* postsPath = "/api/community/posts";
constexpr const char* trendingPath = "/api/community/tags/trending";
constexpr const char* mePath = "/api/users/me";

// Writes one page of the feed as JSON: feed({"p1", "p2"}, "c2") gives two posts and "next_cursor":
// "c2", and feed({}) gives an empty list. Ids and cursor are pasted in unescaped, so they must not
// hold quotes or backslashes.
std::string feed(std::initializer_list<std::string> ids, std::optional<std::string> cursor = std::nullopt) {
    std::string json = R"({"posts": [)";
    bool first = true;
    for (const auto& id : ids) {
        if (!first) json += ",";
        // The title is made from the id, so a test can find the card of p1 by the text "Post p1".
        json += communityPostJson(id, R"("title": "Post )" + id + R"(")");
        first = false;
    }
    json += "]";
    // Without a cursor the key is left out altogether, which the view takes as the last page and
    // shows no "Load more".
    if (cursor) json += R"(, "next_cursor": ")" + *cursor + R"(")";
    return json + "}";
}

class CommunityFeedViewTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so an answer that one test replaces does not
    // reach the next.
    CommunityFeedViewTest() {
        app.signIn();
        app.server->onData("GET", postsPath, feed({"p1", "p2"}, "c2"));
        app.server->onData("GET", trendingPath, R"({"tags": [{"tag": "garden", "post_count": 4}, {"tag": "yard_sale", "post_count": 2}]})");
        // The neighbourhood's name comes along in local_context, so the banner needs no lookup of
        // its own and opening takes exactly three requests.
        app.server->onData("GET", mePath, R"({"user": {"id": "u1", "active_neighborhood_id": "n1",
            "local_context": {"neighborhood_name": "Kits", "city": "Vancouver"}}})");
    }

    // The frame is 3000 high so that the posts and "Load more" fit in it and can be tapped without
    // scrolling. Answers that should shape the first load have to be registered before this call.
    void show() {
        ui = app.showInStack(CommunityFeedView{}, {390, 3000});
        ui->settle();
    }
    // Oldest first, one entry for each feed request, first pages and "Load more" alike.
    std::vector<Params> feedQueries() const {
        std::vector<Params> out;
        for (const auto& r : app.server->requestsTo("GET", postsPath)) out.push_back(r.query);
        return out;
    }
    // Tests compare the whole map, so a parameter too many fails them just as a missing one does.
    Params lastFeedQuery() const { return app.server->last("GET", postsPath).query; }
    // Called before show() by the tests that emit events, so the connection is already up when the
    // feed appears.
    void connectSocket() {
        app.socketClient->connect();
        app.socketIO.acceptConnection();
    }

    // Declared before ui and so destroyed after it: the screen goes while the harness it runs on
    // is still there.
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
};

} // namespace

TEST_F(CommunityFeedViewTest, OpensWithTheFirstPageTrendingTagsAndTheNeighbourhood) {
    show();
    EXPECT_EQ(ui->navigation().title, "Community");
    // An ASSERT, because the lines below index into the list. Three requests also show that no
    // neighbourhood lookup was made.
    ASSERT_EQ(app.server->requests().size(), 3u);
    EXPECT_EQ(app.server->requests()[0].path, postsPath);
    // The first page of "All" carries no category and no cursor, only the page size.
    EXPECT_EQ(app.server->requests()[0].query, (Params{{"limit", "20"}}));
    EXPECT_EQ(app.server->requests()[1].path, trendingPath);
    EXPECT_EQ(app.server->requests()[1].query, (Params{{"window_hours", "24"}, {"limit", "8"}}));
    EXPECT_EQ(app.server->requests()[2].path, mePath);

    EXPECT_TRUE(ui->exists(withText("Post p1")));
    EXPECT_TRUE(ui->exists(withText("Post p2")));
    EXPECT_TRUE(ui->exists(withText("#garden")));
    EXPECT_TRUE(ui->exists(withText("Kits \u00B7 Vancouver")));
    EXPECT_TRUE(ui->exists(withText("Change")));
    EXPECT_TRUE(ui->exists(withText("Load more")));
    // The default user has no can_moderate_community, and an absent flag hides the entry.
    EXPECT_FALSE(ui->exists(withLabel("Community moderation")));
    EXPECT_TRUE(ui->exists(withLabel("Search community")));
    EXPECT_TRUE(ui->exists(withLabel("Create post")));
}

// The chosen category is remembered while other tabs are open but sent only from "All": after
// "Lost & Found", "Events" asks with upcoming_events alone, and going back to "All" asks for
// lost_found again.
TEST_F(CommunityFeedViewTest, TabsSendTheirFlagAndTheCategoryOnlyOnAll) {
    show();
    ui->scrollTo(withText("Lost & Found"));
    ui->tap(withText("Lost & Found"));
    EXPECT_EQ(lastFeedQuery(), (Params{{"category", "lost_found"}, {"limit", "20"}}));
    // "All" has to stay the last row. Its lost_found shows that the category survived the three
    // tabs before it.
    const std::pair<const char*, Params> tabs[] = {
        {"Events", {{"upcoming_events", "true"}, {"limit", "20"}}},
        {"Saved", {{"saved", "true"}, {"limit", "20"}}},
        {"Drafts", {{"drafts", "true"}, {"limit", "20"}}},
        {"All", {{"category", "lost_found"}, {"limit", "20"}}},
    };
    for (const auto& [tab, query] : tabs) {
        ui->pick(ofKind(ViewKind::picker), tab);
        EXPECT_EQ(lastFeedQuery(), query) << tab;
        // The category chips belong to the "All" tab, so their presence must match the tab just
        // picked.
        EXPECT_EQ(ui->exists(withText("Lost & Found")), std::string(tab) == "All") << tab;
    }
    // The chip already on still reloads; "All" clears the category.
    const auto before = feedQueries().size();
    // The query would be the same before and after this tap, so only the number of requests can
    // show that it reloaded.
    ui->scrollTo(withText("Lost & Found"));
    ui->tap(withText("Lost & Found"));
    EXPECT_EQ(feedQueries().size(), before + 1);
    ui->scrollTo(withText("All").nth(1));  // the chip, after the tab
    ui->tap(withText("All").nth(1));
    EXPECT_EQ(lastFeedQuery(), (Params{{"limit", "20"}}));
    // "Announce" and "Recommend" are the chips of those categories.
    ui->scrollTo(withText("Announce"));
    ui->tap(withText("Announce"));
    EXPECT_EQ(lastFeedQuery().at("category"), "announcement");
    ui->scrollTo(withText("Recommend"));
    ui->tap(withText("Recommend"));
    EXPECT_EQ(lastFeedQuery().at("category"), "recommendation");
}

// The newest first page wins whatever else is still on its way: neither the posts nor the cursor
// of the overtaken one may reach the screen.
TEST_F(CommunityFeedViewTest, AnOvertakenFirstPageIsDroppedWhole) {
    show();
    // This page has a cursor and the Events page has none. If the posts were dropped but the
    // cursor kept, "Load more" would appear under the events.
    app.server->onDataForQuery("GET", postsPath, {}, feed({"all1"}, "c9"));
    app.server->onDataForQuery("GET", postsPath, {{"upcoming_events", "true"}}, feed({"ev1"}));
    // Holds the answers back, so that requests from both picks are outstanding together when they
    // are released.
    app.server->hold("GET", postsPath);
    ui->pick(ofKind(ViewKind::picker), "All");
    ui->pick(ofKind(ViewKind::picker), "Events");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", postsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Post ev1")));
    EXPECT_FALSE(ui->exists(withText("Post all1")));
    EXPECT_FALSE(ui->exists(withText("Load more")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(CommunityFeedViewTest, LoadMoreAppendsAndShowsItsFailureBelowThePosts) {
    show();
    // The query given here names only the parameters that must match; the real request also
    // carries limit. The page repeats p2 to show what happens to a post that comes twice.
    app.server->onDataForQuery("GET", postsPath, {{"cursor", "c2"}}, feed({"p2", "p3"}, "c3"));
    ui->tap(withText("Load more"));
    EXPECT_EQ(lastFeedQuery(), (Params{{"cursor", "c2"}, {"limit", "20"}}));
    // The view does not filter out posts it already has, so p2 now has two cards.
    EXPECT_EQ(ui->count(withText("Post p2")), 2u);  // appended as it came
    EXPECT_TRUE(ui->exists(withText("Post p3")));

    // The next request asks with c3, which the answer for c2 does not cover, so it gets this
    // error.
    app.server->onError("GET", postsPath, 500, "server_error", "Feed unavailable");
    ui->tap(withText("Load more"));
    EXPECT_TRUE(ui->exists(withText("Feed unavailable")));
    EXPECT_TRUE(ui->exists(withText("Post p3")));
    // The button must work again after a failure, since tapping it is how the user tries the same
    // page once more.
    EXPECT_TRUE(ui->find(withText("Load more")).isEnabled());
    // A larger y is further down, so the message stands under the button.
    EXPECT_GT(ui->find(withText("Feed unavailable")).frame().y, ui->find(withText("Load more")).frame().y);

    // A page without a cursor ends the paging, and the button goes away.
    app.server->onData("GET", postsPath, feed({"p4"}));
    ui->tap(withText("Load more"));
    EXPECT_FALSE(ui->exists(withText("Load more")));
}

// A reload overtakes a "Load more" in flight. Appending the old page afterwards would put posts of
// the former list under the new one.
TEST_F(CommunityFeedViewTest, ANewPostEventDuringLoadMoreReloadsAndDropsTheOldPage) {
    connectSocket();
    show();
    app.server->onDataForQuery("GET", postsPath, {{"cursor", "c2"}}, feed({"stale"}));
    app.server->hold("GET", postsPath);
    ui->tap(withText("Load more"));
    // Disabled while its page is on the way, so a second tap cannot ask for the same cursor again.
    EXPECT_FALSE(ui->find(withText("Load more")).isEnabled());
    app.server->onDataForQuery("GET", postsPath, {{"limit", "20"}}, feed({"fresh"}, "c5"));
    // The event names a post that no page contains. The view takes it as a signal to fetch the
    // first page and builds no card from it.
    app.socketIO.serverEmit("community_post_created", {R"({"post_id": "zzz"})"});
    // Lets the event reach the view and the reload go out before the held answers are released.
    ui->settle();
    app.server->release("GET", postsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Post fresh")));
    EXPECT_FALSE(ui->exists(withText("Post stale")));
    // The page that "Load more" waited for is dropped, so the reload itself has to end the
    // button's busy state or it would stay disabled.
    EXPECT_TRUE(ui->find(withText("Load more")).isEnabled());
}

// Comments, reactions, RSVPs, votes and notifications leave the list alone; only a post created,
// pinned or removed fetches it again.
TEST_F(CommunityFeedViewTest, OnlyPostEventsReloadTheFeed) {
    connectSocket();
    show();
    const auto loads = [&] { return app.server->count("GET", postsPath); };
    const int before = loads();
    for (const char* name : {"community_comment_created", "community_reaction_changed", "community_rsvp_changed",
                             "community_poll_voted", "notification"})
        app.socketIO.serverEmit(name, {"{}"});
    ui->settle();
    EXPECT_EQ(loads(), before);
    for (const char* name : {"community_post_created", "community_post_pinned", "community_post_removed"})
        app.socketIO.serverEmit(name, {"{}"});
    ui->settle();
    // Three events sent back to back make three requests: they are not merged into one reload.
    EXPECT_EQ(loads(), before + 3);
    // Still the one request from opening. Post events fetch the posts but not the trending tags.
    EXPECT_EQ(app.server->count("GET", trendingPath), 1);
}

TEST_F(CommunityFeedViewTest, ANeighbourhoodChangeAndPullToRefreshReloadAllThree) {
    show();
    // Forgets the opening requests, so the counts below cover only the reload.
    app.server->clearRequests();
    tundo::platform::NotificationCenter::defaultCenter().post("tundoNeighborhoodChanged");
    ui->settle();
    EXPECT_EQ(app.server->requests().size(), 3u);
    app.server->clearRequests();
    ui->pullToRefresh();
    // An ASSERT because the next line reads the third entry. The order is that of opening, with
    // the profile last.
    ASSERT_EQ(app.server->requests().size(), 3u);
    EXPECT_EQ(app.server->requests()[2].path, mePath);
}

// The name in local_context is used when there is one. Otherwise the active or home neighbourhood
// is looked up by id, and the prompt to pick one appears when there is no id, the lookup fails or
// its answer has no name.
TEST_F(CommunityFeedViewTest, TheBannerFollowsTheUsersNeighbourhood) {
    struct Case {
        std::string user;
        std::optional<std::string> neighborhoodAnswer;  // absent: the lookup fails
        std::string shown;
        int lookups;
    };
    // In the second row the name in local_context is empty, which counts as missing: n2 is looked
    // up once and, its city being empty too, the banner reads just "Mount Pleasant".
    const Case cases[] = {
        {R"({"id": "u1"})", std::nullopt, "You haven't picked a neighborhood yet — your feed needs one.", 0},
        {R"({"id": "u1", "home_neighborhood_id": "n2", "local_context": {"neighborhood_name": ""}})",
         R"({"neighborhood": {"id": "n2", "name": "Mount Pleasant", "city": ""}})", "Mount Pleasant", 1},
        {R"({"id": "u1", "active_neighborhood_id": "n3"})", std::nullopt,
         "You haven't picked a neighborhood yet — your feed needs one.", 1},
        {R"({"id": "u1", "active_neighborhood_id": "n4"})", R"({"neighborhood": {"id": "n4"}})",
         "You haven't picked a neighborhood yet — your feed needs one.", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // Each row has its own harness, so requests and answers do not run over from the row
        // before.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", postsPath, feed({}));
        fresh.server->onData("GET", trendingPath, R"({"tags": []})");
        fresh.server->onData("GET", mePath, R"({"user": )" + c.user + "}");
        if (c.neighborhoodAnswer) fresh.server->onData("GET", "/api/neighborhoods/*", *c.neighborhoodAnswer);
        else fresh.server->onError("GET", "/api/neighborhoods/*", 404, "not_found", "No such neighborhood");
        auto driver = fresh.showInStack(CommunityFeedView{}, {390, 3000});
        driver->settle();
        EXPECT_TRUE(driver->exists(withText(c.shown)));
        EXPECT_EQ(fresh.server->count("GET", "/api/neighborhoods/*"), c.lookups);
        // The empty block serves every tab.
        EXPECT_TRUE(driver->exists(withText("No posts yet — be the first!")));
        EXPECT_FALSE(driver->exists(withText("#garden")));
    }
}

// The two parts of the profile behave differently when it cannot be fetched: the right to moderate
// keeps its last known value, while the neighbourhood is cleared.
TEST_F(CommunityFeedViewTest, AFailedProfileLookupKeepsTheModerationEntryButNotTheNeighbourhood) {
    // The id comes as user_id here, and the rest of the profile must be read all the same.
    app.server->onData("GET", mePath, R"({"user": {"user_id": "u9", "can_moderate_community": true, "active_neighborhood_id": "n1",
        "local_context": {"neighborhood_name": "Kits"}}})");
    show();
    EXPECT_TRUE(ui->exists(withLabel("Community moderation")));
    app.server->onError("GET", mePath, 500, "server_error", "Down");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withLabel("Community moderation")));
    // "Choose" is what the banner offers when it has no neighbourhood.
    EXPECT_TRUE(ui->exists(withText("Choose")));
    EXPECT_FALSE(ui->exists(withText("Kits")));

    // Unlike a failed request, an answer that arrives does replace the flag, and null counts as
    // false.
    for (const char* flag : {"false", "null"}) {
        app.server->onData("GET", mePath, std::string(R"({"user": {"id": "u1", "can_moderate_community": )") + flag + "}}");
        ui->pullToRefresh();
        EXPECT_FALSE(ui->exists(withLabel("Community moderation"))) << flag;
    }
}

TEST_F(CommunityFeedViewTest, AFailedFirstPageShowsTheErrorWithRetry) {
    app.server->onError("GET", postsPath, 503, "server_error", "The feed is resting");
    // Failed trending tags only leave the tag row out; the error block speaks for the posts.
    app.server->onError("GET", trendingPath, 503, "server_error", "Down");
    show();
    EXPECT_TRUE(ui->exists(withText("The feed is resting")));
    EXPECT_TRUE(ui->exists(withLabel("Error")));
    EXPECT_FALSE(ui->exists(withText("#garden")));
    // Here no server answer arrives at all, and the view must still offer "Retry".
    app.server->onFailure("GET", postsPath, tundo::platform::TransportError::Kind::offline);
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Retry")));
    app.server->onData("GET", postsPath, feed({"p7"}));
    ui->tap(withText("Retry"));
    EXPECT_TRUE(ui->exists(withText("Post p7")));
}

// After a reaction the card reports a change, and the feed fetches that one post and swaps it in
// place instead of loading the list again.
TEST_F(CommunityFeedViewTest, ACardChangeReloadsOnlyThatPost) {
    app.server->onData("PUT", "/api/community/reactions/post/p2", "{}");
    // Only this answer has the word "edited". The list would still say "Post p2", so the new title
    // shows that the post was fetched by itself.
    app.server->onData("GET", "/api/community/posts/p2",
                       R"({"post": )" + communityPostJson("p2", R"("title": "Post p2 edited", "reaction_counts": {"love": 1})") + "}");
    show();
    // Both cards have a heart chip with 0. Counting starts at zero, so nth(1) is the one on p2.
    ui->scrollTo(withText("\u2764\uFE0F 0").nth(1));
    ui->tap(withText("\u2764\uFE0F 0").nth(1));
    EXPECT_TRUE(ui->exists(withText("Post p2 edited")));
    EXPECT_TRUE(ui->exists(withText("Post p1")));
    // The cursor survives the swap of a single post, so paging can go on from where it was.
    EXPECT_TRUE(ui->exists(withText("Load more")));
}

TEST_F(CommunityFeedViewTest, LinksPushTheirRoutes) {
    // A moderator without a neighbourhood, so the moderation icon and the banner's "Choose" are
    // both on the screen.
    app.server->onData("GET", mePath, R"({"user": {"id": "u1", "can_moderate_community": true}})");
    show();
    const std::pair<Params::key_type, Route> links[] = {
        {"Post p1", Route::communityPostDetail("p1")},
        {"#yard_sale", Route::communityTagFeed("yard_sale")},
        {"Choose", Route::neighborhood()},
    };
    for (const auto& [text, route] : links) {
        // Starts from an empty path each time, so the comparison below sees exactly the one route
        // that the tap pushed.
        app.navigationPath->path = std::vector<Route>{};
        ui->settle();
        ui->tap(withText(text));
        EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{route}) << text;
        ui->back();
    }
    const std::pair<Params::key_type, Route> icons[] = {
        {"Community moderation", Route::communityAdmin()},
        {"Search community", Route::communitySearch()},
        {"Create post", Route::communityComposer(std::nullopt)},
    };
    for (const auto& [label, route] : icons) {
        app.navigationPath->path = std::vector<Route>{};
        ui->settle();
        ui->tap(withLabel(label));
        EXPECT_EQ(*app.navigationPath->path, std::vector<Route>{route}) << label;
        ui->back();
    }
}

namespace {

// When each shown card's body was last built, by its post's id.
void cardBuilds(const platform::ui::detail::Record& r, std::map<std::string, std::uint64_t>& out) {
    using namespace platform::ui::detail;
    // The type key is compared first, which is what makes the static_cast below valid.
    if (r.kind() == NodeKind::component && r.data<ComponentData>().type == typeKey<CommunityPostCellView>())
        for (const auto& c : r.children)
            if (c->slot == "body") out[static_cast<const CommunityPostCellView&>(*r.component).post.id] = c->stamp;
    // Goes on into matching cards as well. The map is keyed by post id, so a post shown twice
    // would leave only the stamp visited last.
    for (const auto& c : r.children) cardBuilds(*c, out);
}

} // namespace

// The user and the banner arrive after the posts: a card whose ownership
// they leave as it was keeps the body it was built with; the user's own
// post (Delete in place of Report) is built again.
TEST_F(CommunityFeedViewTest, TheUserArrivingRebuildsOnlyTheCardsItMakesTheUsersOwn) {
    // Written out by hand because feed() sets no author. The user's id is u1, so p1 turns out to
    // be their own post and p2 does not.
    app.server->onData("GET", postsPath,
                       R"({"posts": [)" + communityPostJson("p1", R"("title": "Post p1", "author_id": "u1")") + "," +
                           communityPostJson("p2", R"("title": "Post p2", "author_id": "u2")") + "]}");
    // Held before show(), so both cards are first built while the user is unknown.
    app.server->hold("GET", mePath);
    show();
    auto& im = platform::ui::detail::HostAccess::impl(ui->host());
    std::map<std::string, std::uint64_t> before, after;
    cardBuilds(*im.root, before);
    // Without this check a card missing from both maps would read as 0 on each side, and the
    // comparison for p2 would pass with nothing to compare.
    ASSERT_EQ(before.size(), 2u);
    app.server->release("GET", mePath);
    ui->settle();
    // Makes sure the profile has reached the screen; otherwise an unchanged p2 would prove
    // nothing.
    ASSERT_TRUE(ui->exists(withText("Kits \u00B7 Vancouver")));
    cardBuilds(*im.root, after);
    EXPECT_NE(after["p1"], before["p1"]);
    EXPECT_EQ(after["p2"], before["p2"]);
}

TEST(CommunityFeedChips, TheBannerNamesTheCityOnlyWhenThereIsOne) {
    // There is no AppHarness here, so the test sets up the runtime itself, before any view is
    // built and to outlive them all.
    tundo::platform::VirtualRuntime runtime;
    // An empty city counts as none and leaves no dangling dot. An empty name outweighs a given
    // city: the banner says "Choose", not "Vancouver".
    const std::pair<std::optional<NeighborhoodDocument>, std::string> cases[] = {
        {NeighborhoodDocument{"n1", "Kits", "Vancouver", std::nullopt, std::nullopt}, "Kits \u00B7 Vancouver"},
        {NeighborhoodDocument{"n1", "Kits", "", std::nullopt, std::nullopt}, "Kits"},
        {NeighborhoodDocument{"n1", "Kits", std::nullopt, std::nullopt, std::nullopt}, "Kits"},
        {NeighborhoodDocument{"n1", "", "Vancouver", std::nullopt, std::nullopt}, "Choose"},
        {std::nullopt, "Choose"},
    };
    for (const auto& [neighborhood, shown] : cases) {
        ScreenDriver ui(NavigationStack(View(ActiveNeighborhoodBanner{neighborhood})));
        EXPECT_TRUE(ui.exists(withText(shown))) << shown;
    }
    // Both taps must reach the action. The chip swallows no repeats, which the feed relies on to
    // reload when the current category is tapped again.
    int taps = 0;
    ScreenDriver chip(View(CategoryChip{L("Event", "Event"), true, [&] { ++taps; }}));
    chip.tap(withText("Event"));
    chip.tap(withText("Event"));
    EXPECT_EQ(taps, 2);
}
