// The tag feed over the scripted server: the first page, paging, its states,
// the user's id fetched once, and the one-post refresh.

#include "Tundo/Community/CommunityTagFeedView.h"

#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Community/CommunityTestJson.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LazyRowsProbe.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Each test scripts answers for the tag endpoint, opens the feed through the fixture, and compares
// what is on screen with the requests the scripted server recorded. SetUp signs in and registers a
// default user answer, so a test overrides only what it needs. Answers for the first load must be
// registered before show(), because show() also settles the loads the screen starts; later answers
// are set just before the tap or pull that asks for them. One test skips the screen and drives the
// model directly.
const char* tagPath = "/api/community/tags/garden/posts";
const char* mePath = "/api/users/me";

class CommunityTagFeedViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        // Posts written with author_id "me" therefore count as the user's own, once this answer
        // has arrived.
        app.server->onData("GET", mePath, R"({"user": {"id": "me"}})");
    }
    // Calling it again replaces the earlier answer for the path, including a lasting error set
    // with onError.
    void serve(const std::string& page) { app.server->onData("GET", tagPath, page); }
    // A second call in the same test replaces the driver with one for a new screen; requests
    // already recorded stay in app.server.
    void show(const std::string& tag = "garden") {
        ui = app.showInStack(View(CommunityTagFeedView(tag)), {390, 1400});
        ui->settle();
    }
};

} // namespace

TEST_F(CommunityTagFeedViewTest, TitleAndFirstRequestCarryTheTagAsGiven) {
    serve(pageJson({}));
    show();
    EXPECT_EQ(ui->navigation().title, "#garden");
    // The whole map is compared, so a stray cursor on the first request would fail too.
    EXPECT_EQ(app.server->last("GET", tagPath).query, (std::map<std::string, std::string>{{"limit", "30"}}));
    EXPECT_TRUE(ui->exists(withKey("community.tag_no_posts")));
    EXPECT_FALSE(ui->exists(withKey("community.load_more")));

    // The encoded path of the second tag differs from tagPath, so a wildcard answers it.
    app.server->onData("GET", "/api/community/tags/*/posts", pageJson({}));
    show("#Big Garden");
    EXPECT_EQ(ui->navigation().title, "##Big Garden");
    // Left unencoded, '#' would start a URL fragment and cut the path short; it has to become %23,
    // and the space %20.
    EXPECT_EQ(app.server->requests().back().path, "/api/community/tags/%23Big%20Garden/posts");
}

TEST_F(CommunityTagFeedViewTest, PagesAppendInAnswerOrderUntilTheLastOne) {
    serve(pageJson({postJson("p1", "One", R"(, "author_id": "me")"), postJson("p2", "Two")}, "c2"));
    // This answer applies only to the query with cursor c2. It repeats p1 under a new title, to
    // test duplicates, and has no next_cursor, which ends the paging.
    app.server->onDataForQuery("GET", tagPath, {{"cursor", "c2"}}, pageJson({postJson("p3", "Three"), postJson("p1", "One again")}));
    show();
    // The cells offer their comment counters; opening the post is the row's job.
    EXPECT_EQ(ui->count(withSystemImage("bubble.left")), 2u);
    ui->tap(withKey("community.load_more"));
    EXPECT_EQ(app.server->last("GET", tagPath).query, (std::map<std::string, std::string>{{"cursor", "c2"}, {"limit", "30"}}));
    auto texts = ui->findAll(withText("One") || withText("Two") || withText("Three"));
    // Four posts arrive over two pages, but p1 comes twice, so three rows remain: One, Two, Three.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text(), "Three");
    // A post already listed is not added a second time.
    EXPECT_FALSE(ui->exists(withText("One again")));
    EXPECT_FALSE(ui->exists(withKey("community.load_more")));

    ui->tap(withText("Two"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::communityPostDetail("p2"));
}

TEST_F(CommunityTagFeedViewTest, FirstPageFailureOffersRetry) {
    app.server->onError("GET", tagPath, 500, "server_error", "Tags are down", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Tags are down")));
    serve(pageJson({postJson("p1", "One")}));
    // Holding the answer keeps the retry in flight, so the spinner and the cleared error can be
    // seen before release() lets the rows in.
    app.server->hold("GET", tagPath);
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Tags are down")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", tagPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("One")));
}

TEST_F(CommunityTagFeedViewTest, FailuresWithRowsShowACaptionUntilTheNextLoad) {
    serve(pageJson({postJson("p1", "One")}, "c2"));
    show();
    // Unlike a first-page failure, this one must keep the rows and the button, with the message
    // shown beside them.
    app.server->onError("GET", tagPath, 500, "server_error", "Page lost");
    ui->tap(withKey("community.load_more"));
    EXPECT_TRUE(ui->exists(withText("One")));
    EXPECT_TRUE(ui->exists(withText("Page lost")));
    EXPECT_TRUE(ui->exists(withKey("community.load_more")));
    serve(pageJson({postJson("p1", "One")}, "c2"));
    ui->tap(withKey("community.load_more"));
    // The failed load did not move the cursor on, so the second try asks for c2 again.
    EXPECT_EQ(app.server->last("GET", tagPath).query.at("cursor"), "c2");
    EXPECT_TRUE(ui->exists(withText("Page lost")));

    app.server->onError("GET", tagPath, 500, "server_error", "Refresh lost");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("One")));
    EXPECT_TRUE(ui->exists(withText("Refresh lost")));
    // A successful refresh replaces the list instead of merging into it: p9 is shown and p1 is
    // gone.
    serve(pageJson({postJson("p9", "Nine")}));
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Refresh lost")));
    EXPECT_TRUE(ui->exists(withText("Nine")));
    EXPECT_FALSE(ui->exists(withText("One")));
}

TEST_F(CommunityTagFeedViewTest, TheUserIsFetchedOnceAndAgainAfterAFailure) {
    serve(pageJson({postJson("p1", "One", R"(, "author_id": "me")")}));
    app.server->onData("DELETE", "/api/community/posts/p1", "{}");
    app.server->onError("GET", "/api/community/posts/p1", 404, "not_found", "Gone");
    // The final 1 limits the error to one request; the next one gets the answer from SetUp again.
    app.server->onError("GET", mePath, 500, "server_error", "who?", 1);
    show();
    EXPECT_EQ(app.server->count("GET", mePath), 1);
    // Not known as the user's own yet: the card offers Report.
    EXPECT_THROW(ui->chooseMenuItem(ofKind(ViewKind::menu), "Delete"), UITestError);
    EXPECT_TRUE(ui->chooseMenuItem(ofKind(ViewKind::menu), "Report"));
    // The search is limited to the top layer, where choosing Report has put its own Cancel.
    ui->tap(withText("Cancel").inTopLayer());
    ui->tap(withText("One"));
    // Coming back to the feed runs its load again. The user's id is still missing after the
    // failure, so it is requested a second time.
    app.navigationPath->popToRoot();
    ui->settle();
    EXPECT_EQ(app.server->count("GET", mePath), 2);
    ui->tap(withText("One"));
    app.navigationPath->popToRoot();
    ui->settle();
    // The id is known by now, so this return does not ask for it.
    EXPECT_EQ(app.server->count("GET", mePath), 2);
    // The posts, in contrast, are loaded on each appearance: one for show() and one for each of
    // the two returns.
    EXPECT_EQ(app.server->count("GET", tagPath), 3);

    // Now it is: Delete, then the post is fetched again.
    EXPECT_TRUE(ui->chooseMenuItem(ofKind(ViewKind::menu), "Delete"));
    EXPECT_EQ(app.server->count("DELETE", "/api/community/posts/p1"), 1);
    // Only the fetch after the delete is counted here; opening the row twice made no request for
    // the post.
    EXPECT_EQ(app.server->count("GET", "/api/community/posts/p1"), 1);
}

TEST_F(CommunityTagFeedViewTest, UserIdComesFromIdElseUserId) {
    struct Case {
        const char* user;
        std::optional<std::string> id;
    };
    // id wins when both are present, user_id is the fallback, and with neither the result stays
    // empty without an error.
    const std::vector<Case> cases = {
        {R"({"id": "a", "user_id": "b"})", "a"},
        {R"({"user_id": "b"})", "b"},
        {R"({})", std::nullopt},
    };
    for (const auto& c : cases) {
        app.server->onData("GET", mePath, std::string(R"({"user": )") + c.user + "}");
        // Each case needs a new model, since an id once known is not fetched again.
        auto model = std::make_shared<CommunityTagFeedViewModel>("garden");
        // No view is there to hand over the services, so they are set before the load.
        model->services = app.services;
        platform::runBlocking(model->loadCurrentUser());
        EXPECT_EQ(*model->currentUserId, c.id) << c.user;
    }
}

TEST_F(CommunityTagFeedViewTest, AChangeInACardFetchesThatPostAgainInPlace) {
    serve(pageJson({postJson("p1", "One"), postJson("p2", "Two")}));
    app.server->onData("POST", "/api/community/posts/p2/save", R"({"saved": true})");
    // The changed title proves that the row shows the fetched post and not just a toggled Save
    // button.
    app.server->onData("GET", "/api/community/posts/p2", detailJson(postJson("p2", "Two, saved", R"(, "is_saved": true)")));
    app.server->onData("PUT", "/api/community/reactions/post/p1", "{}");
    app.server->onError("GET", "/api/community/posts/p1", 500, "server_error", "nope");
    show();
    // Index 1 is the second row, p2.
    ui->tap(withText("Save").nth(1));
    EXPECT_EQ(app.server->count("POST", "/api/community/posts/p2/save"), 1);
    auto titles = ui->findAll(withText("One") || withText("Two, saved"));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text(), "One");
    EXPECT_TRUE(ui->exists(withText("Saved")));
    // Still the one request from show(): the feed itself was not reloaded.
    EXPECT_EQ(app.server->count("GET", tagPath), 1);

    // A failed fetch leaves the row and shows nothing.
    ui->tap(withText("\U0001F525 0").first());
    EXPECT_EQ(app.server->count("GET", "/api/community/posts/p1"), 1);
    EXPECT_TRUE(ui->exists(withText("One")));
    EXPECT_FALSE(ui->exists(withText("nope")));
    EXPECT_FALSE(ui->alert());
}

TEST_F(CommunityTagFeedViewTest, ALongFeedMakesOnlyThePostsNearTheView) {
    std::vector<std::string> posts;
    for (int i = 0; i < 200; ++i) posts.push_back(postJson("p" + std::to_string(i), "Post " + std::to_string(i)));
    serve(pageJson(posts, "c2"));
    // show() is not used here because its view is 1400 points high; a lower one leaves more of the
    // 200 rows outside.
    ui = app.showInStack(View(CommunityTagFeedView("garden")), {390, 844});
    ui->settle();
    expectOnlyRowsNearTheView(*ui, 200);
    // The button after the posts in their group is there, and the driver still finds every post.
    EXPECT_TRUE(ui->exists(withKey("community.load_more")));
    EXPECT_TRUE(ui->exists(withText("Post 199")));
}
