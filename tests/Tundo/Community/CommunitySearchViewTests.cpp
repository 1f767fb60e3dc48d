// Community search over the scripted server: the debounced field, submit,
// the states, paging, stale answers and the one-post refresh.

#include "Tundo/Community/CommunitySearchView.h"

#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Community/CommunityTestJson.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* searchPath = "/api/community/search";

class CommunitySearchViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;
    const platform::ui::testing::Query field = withKey("community.search_posts");

    void SetUp() override {
        app.signIn();
        app.server->onData("GET", searchPath, pageJson({}));
        ui = app.showInStack(View(CommunitySearchView{}), {390, 1400});
        ui->settle();
    }
    std::vector<std::map<std::string, std::string>> queries() const {
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& r : app.server->requestsTo("GET", searchPath)) out.push_back(r.query);
        return out;
    }
    void answer(const std::string& q, const std::string& page) { app.server->onDataForQuery("GET", searchPath, {{"q", q}}, page); }
};

} // namespace

TEST_F(CommunitySearchViewTest, OpeningAsksNothingAndShowsNothing) {
    EXPECT_EQ(ui->navigation().titleKey, "community.search_title");
    EXPECT_TRUE(queries().empty());
    EXPECT_FALSE(ui->exists(withKey("community.no_posts_matched")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
}

TEST_F(CommunitySearchViewTest, TypingIsDebouncedIntoOneSearchOfTheWholeText) {
    ui->typeText(field, "gar");
    // The hint shows at once, before any search has run.
    EXPECT_TRUE(ui->exists(withKey("community.no_posts_matched")));
    ui->advance(399ms);
    EXPECT_TRUE(queries().empty());
    ui->advance(1ms);
    EXPECT_EQ(queries(), (std::vector<std::map<std::string, std::string>>{{{"q", "gar"}, {"limit", "30"}}}));

    // Clearing searches for the empty text too; its empty answer shows nothing.
    ui->clearText(field);
    ui->advance(400ms);
    EXPECT_EQ(queries().back(), (std::map<std::string, std::string>{{"q", ""}, {"limit", "30"}}));
    EXPECT_FALSE(ui->exists(withKey("community.no_posts_matched")));

    ui->typeText(field, "  ");
    ui->advance(400ms);
    EXPECT_EQ(queries().back().at("q"), "  ");
    EXPECT_TRUE(ui->exists(withKey("community.no_posts_matched")));
}

TEST_F(CommunitySearchViewTest, SubmitSearchesAtOnceAndCancelsTheWait) {
    ui->typeText(field, "bees");
    ui->submit();
    EXPECT_EQ(queries().size(), 1u);
    ui->advance(1s);
    EXPECT_EQ(queries().size(), 1u);
    ui->tap(withKey("common.search"));
    EXPECT_EQ(queries().size(), 2u);
}

TEST_F(CommunitySearchViewTest, ResultsOpenTheirPostAndStayUntilTheNextSearchStarts) {
    answer("bees", pageJson({postJson("p1", "Bee hotel")}));
    ui->typeText(field, "bees");
    ui->submit();
    EXPECT_TRUE(ui->exists(withText("Bee hotel")));
    EXPECT_FALSE(ui->exists(withKey("community.load_more")));
    ui->tap(withText("Bee hotel"));
    EXPECT_EQ(app.navigationPath->path->back(), Route::communityPostDetail("p1"));
    // Coming back reloads nothing.
    app.navigationPath->popToRoot();
    ui->settle();
    EXPECT_EQ(queries().size(), 1u);

    app.server->hold("GET", searchPath);
    ui->typeText(field, "x");
    EXPECT_TRUE(ui->exists(withText("Bee hotel")));
    ui->advance(400ms);
    EXPECT_FALSE(ui->exists(withText("Bee hotel")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("community.no_posts_matched")));
}

TEST_F(CommunitySearchViewTest, AnOlderAnswerIsDropped) {
    answer("old", pageJson({postJson("p1", "Old post")}));
    answer("new", pageJson({postJson("p2", "New post")}));
    app.server->hold("GET", searchPath);
    ui->typeText(field, "old");
    ui->submit();
    ui->replaceText(field, "new");
    ui->submit();
    app.server->release("GET", searchPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Old post")));
    EXPECT_TRUE(ui->exists(withText("New post")));
}

TEST_F(CommunitySearchViewTest, PagesAppendUntilTheLastOne) {
    answer("bees", pageJson({postJson("p1", "One")}, "c2"));
    app.server->onDataForQuery("GET", searchPath, {{"cursor", "c2"}}, pageJson({postJson("p2", "Two")}));
    ui->typeText(field, "bees");
    ui->submit();
    ui->tap(withKey("community.load_more"));
    EXPECT_EQ(app.server->last("GET", searchPath).query,
              (std::map<std::string, std::string>{{"q", "bees"}, {"cursor", "c2"}, {"limit", "30"}}));
    EXPECT_TRUE(ui->exists(withText("One")));
    EXPECT_TRUE(ui->exists(withText("Two")));
    EXPECT_FALSE(ui->exists(withKey("community.load_more")));
}

TEST_F(CommunitySearchViewTest, APageOfAnOlderSearchIsDropped) {
    answer("bees", pageJson({postJson("p1", "One")}, "c2"));
    app.server->onDataForQuery("GET", searchPath, {{"cursor", "c2"}}, pageJson({postJson("p2", "Two")}));
    answer("wasps", pageJson({postJson("p3", "Three")}));
    ui->typeText(field, "bees");
    ui->submit();
    app.server->hold("GET", searchPath);
    ui->tap(withKey("community.load_more"));
    // A second tap while that page is on its way sends nothing.
    ui->tap(withKey("community.load_more"));
    EXPECT_EQ(app.server->heldCount(), 1);
    ui->replaceText(field, "wasps");
    ui->submit();
    app.server->release("GET", searchPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Two")));
    EXPECT_TRUE(ui->exists(withText("Three")));
}

TEST_F(CommunitySearchViewTest, FailuresOfTheFirstPageOfferRetryOthersChangeNothing) {
    answer("bees", pageJson({postJson("p1", "One")}, "c2"));
    ui->typeText(field, "bees");
    ui->submit();
    app.server->onError("GET", searchPath, 503, "unavailable", "Search is resting");
    ui->tap(withKey("community.load_more"));
    EXPECT_TRUE(ui->exists(withText("One")));
    EXPECT_TRUE(ui->exists(withKey("community.load_more")));
    EXPECT_FALSE(ui->exists(withText("Search is resting")));

    ui->submit();
    EXPECT_FALSE(ui->exists(withText("One")));
    EXPECT_TRUE(ui->exists(withText("Search is resting")));
    EXPECT_FALSE(ui->exists(withKey("community.no_posts_matched")));
    answer("bees", pageJson({postJson("p1", "One")}));
    const auto before = queries().size();
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(queries().size(), before + 1);
    EXPECT_EQ(queries().back().at("q"), "bees");
    EXPECT_TRUE(ui->exists(withText("One")));
}

TEST_F(CommunitySearchViewTest, RowsAreTheFeedsCardsAndAChangeInOneFetchesThatPostAgain) {
    answer("bees", pageJson({postJson("p1", "Old", R"(, "author_id": "u1", "comment_count": 3)"), postJson("p2", "Other")}));
    app.server->onData("PUT", "/api/community/reactions/post/p1", "{}");
    app.server->onData("GET", "/api/community/posts/p1", detailJson(postJson("p1", "Fresh", R"(, "reaction_counts": {"love": 1})")));
    app.server->onData("POST", "/api/community/posts/p2/save", R"({"saved": true})");
    app.server->onError("GET", "/api/community/posts/p2", 404, "not_found", "Gone");
    ui->typeText(field, "bees");
    ui->submit();
    // No comment counter (the row opens the post), and without a user id no post is the user's own.
    EXPECT_FALSE(ui->exists(withSystemImage("bubble.left")));
    EXPECT_THROW(ui->chooseMenuItem(ofKind(ViewKind::menu).first(), "Delete"), UITestError);
    EXPECT_TRUE(ui->chooseMenuItem(ofKind(ViewKind::menu).first(), "Report"));
    ui->tap(withText("Cancel").inTopLayer());

    ui->tap(withText("\u2764\uFE0F 0").first());
    EXPECT_EQ(app.server->last("PUT", "/api/community/reactions/post/p1").body, std::optional<std::string>(R"({"emoji":"love"})"));
    auto titles = ui->findAll(withText("Fresh") || withText("Other"));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].text(), "Fresh");
    EXPECT_TRUE(ui->exists(withText("\u2764\uFE0F 1")));
    EXPECT_EQ(queries().size(), 1u);

    // A failed fetch of the changed post leaves its row as it was and says nothing.
    ui->tap(withText("Save").nth(1));
    EXPECT_EQ(app.server->count("GET", "/api/community/posts/p2"), 1);
    EXPECT_TRUE(ui->exists(withText("Other")));
    EXPECT_FALSE(ui->exists(withText("Gone")));
    EXPECT_FALSE(ui->alert());
}
