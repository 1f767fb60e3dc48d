// The leaderboard: the three parallel reads, the own-rank card, the tabs and
// the rows exactly as ranked by the server, and what a failure leaves.

#include "Tundo/Trust/LeaderboardView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Rank 2 stands before rank 1 to reveal any sorting. Names sit on the entry, inside user, only in
// username, or nowhere, and the first entry has a completed_count of zero beside a jobs_completed
// of 7.
constexpr const char* kBoard = R"({"leaders": [
      {"rank": 2, "display_name": "Ana Maria Lopez", "completed_count": 0, "jobs_completed": 7, "neighborhood": "Elm",
       "average_rating": 4.86},
      {"rank": 1, "user": {"id": "u1", "display_name": "sam lee", "photo_url": "https://cdn.test/sam.png"}, "completed_count": 12},
      {"rank": 3, "username": "kit"},
      {"rank": 12}, {}],
    "neighborhood_leaders": [{"rank": 1, "display_name": "Near Neighbour"}], "neighborhood_name": "Maple Hill"})";
constexpr const char* kTop = R"({"leaders": [{"rank": 1, "display_name": "Top Star", "average_rating": 4.95, "review_count": 31}]})";
// There is no global_rank here, so the card has to fall back to rank; the zero count likewise has
// to give way to 7.
constexpr const char* kRank = R"({"rank": 12, "neighborhood_rank": 3, "completed_count": 0, "jobs_completed": 7})";

// Registers good answers for all three reads. Tests replace one or more of them before show(), or
// before a refresh.
class LeaderboardViewTest : public ::testing::Test {
protected:
    LeaderboardViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/leaderboard", kBoard);
        app.server->onData("GET", "/api/leaderboard/top-rated", kTop);
        app.server->onData("GET", "/api/leaderboard/my-rank", kRank);
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(LeaderboardView{}, {390, 1600});
        ui->settle();
        return ui;
    }

    // Makes the point the decimal separator, which the rating texts expect.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(LeaderboardViewTest, LoadsAllThreeAtOnceAndShowsTheGlobalBoard) {
    // Only the own rank is held, so the spinner shows that the screen waits for the slowest of the
    // three, not just for the board.
    app.server->hold("GET", "/api/leaderboard/my-rank");
    auto ui = show();
    EXPECT_EQ(app.server->count("GET", "/api/leaderboard"), 1);
    EXPECT_EQ(app.server->count("GET", "/api/leaderboard/top-rated"), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", "/api/leaderboard/my-rank");
    ui->settle();

    // Rows in the server's order, with the server's ranks and their colours.
    EXPECT_EQ(ui->find(withText("2nd")).foregroundStyle(), ShapeStyle(tundoInkSoft()));
    EXPECT_EQ(ui->find(withText("1st")).foregroundStyle(), ShapeStyle(tundoWarning()));
    EXPECT_EQ(ui->find(withText("3rd")).foregroundStyle(), ShapeStyle(tundoWarning().opacity(0.6)));
    EXPECT_EQ(ui->find(withText("#0")).foregroundStyle(), ShapeStyle(tundoInkMuted()));
    EXPECT_LT(ui->find(withText("2nd")).frame().y, ui->find(withText("1st")).frame().y);
    // A name is cut to its first word and the initial of its last, so Ana Maria Lopez becomes Ana
    // L. The letters keep their case, as sam l. shows.
    EXPECT_TRUE(ui->exists(withText("Ana L.")));
    EXPECT_TRUE(ui->exists(withText("sam l.")));
    // The entry's own username is not one of the names tried.
    EXPECT_FALSE(ui->exists(withText("kit")));
    // These are the entry with only a username, the one with only rank 12, and the empty one.
    EXPECT_EQ(ui->count(withText("Neighbor")), 3u);
    EXPECT_EQ(ui->count(withText("N")), 3u);  // their placeholders
    EXPECT_TRUE(ui->exists(withText("A")));
    EXPECT_TRUE(ui->exists(withText("Elm")));
    // The first entry's zero completed_count gives way to its jobs_completed of 7.
    EXPECT_TRUE(ui->exists(withText("7 tasks")));
    EXPECT_TRUE(ui->exists(withText("12 tasks")));
    // 4.86 rounded to one decimal.
    EXPECT_TRUE(ui->exists(withText("4.9")));
    // Only the one parsable photo is fetched.
    EXPECT_EQ(app.server->count("GET", "https://cdn.test/sam.png"), 1);
    // Three reads and one photo; any further request would fail this.
    EXPECT_EQ(app.server->requests().size(), 3u + 1u);
}

TEST_F(LeaderboardViewTest, TheOwnRankCard) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("#12")));
    EXPECT_TRUE(ui->exists(withText("#3")));
    EXPECT_TRUE(ui->exists(withKey("leaderboard.tasks_30d")));
    EXPECT_TRUE(ui->exists(withText("7")));

    struct Case {
        const char* json;
        std::vector<std::string> values;
    };
    // global_rank wins over rank, so the first case shows #4 and not #12. An empty answer still
    // brings up the card, filled with zeros.
    const Case cases[] = {{R"({"global_rank": 4, "rank": 12, "completed_count": 2})", {"#4", "2"}},
                          {R"({})", {"#0", "0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/leaderboard", R"({})");
        fresh.server->onData("GET", "/api/leaderboard/top-rated", R"({})");
        fresh.server->onData("GET", "/api/leaderboard/my-rank", c.json);
        auto screen = fresh.show(LeaderboardView{});
        screen->settle();
        for (const auto& v : c.values) EXPECT_TRUE(screen->exists(withText(v))) << v;
        // Neither case has a neighborhood_rank, and the card then leaves that part out instead of
        // showing #0.
        EXPECT_FALSE(screen->exists(withKey("leaderboard.neighborhood")));
    }
}

TEST_F(LeaderboardViewTest, TabsSwitchTheListWithoutACall) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Maple Hill")));
    // The tab carries the neighbourhood's name from the board's answer, so that is the text to
    // tap.
    ui->tap(withText("Maple Hill"));
    EXPECT_TRUE(ui->exists(withText("Near N.")));
    EXPECT_FALSE(ui->exists(withText("Ana L.")));

    ui->tap(withKey("leaderboard.top_rated"));
    EXPECT_TRUE(ui->exists(withText("Top S.")));
    EXPECT_TRUE(ui->exists(withText("5.0")));  // 4.95 as "%.1f" writes it
    EXPECT_TRUE(ui->exists(withText("31 reviews")));
    // Rows in this tab count reviews instead of tasks.
    EXPECT_FALSE(ui->exists(withKey("leaderboard.tasks_count")));
    // Still the one request of the first load after two changes of tab.
    EXPECT_EQ(app.server->count("GET", "/api/leaderboard"), 1);
}

TEST_F(LeaderboardViewTest, NeighbourhoodTabRules) {
    struct Case {
        const char* board;
        std::vector<std::string> tabs;
    };
    // The tab depends on the leaders, not on the name: a name with an empty list gives no tab. A
    // missing name is replaced by Neighborhood, but an empty one is shown as it is.
    const Case cases[] = {
        {R"({"neighborhood_leaders": [], "neighborhood_name": "Elm"})", {"Global", "Top rated"}},
        {R"({"neighborhood_leaders": [{"rank": 1}]})", {"Global", "Neighborhood", "Top rated"}},
        {R"({"neighborhood_leaders": [{"rank": 1}], "neighborhood_name": ""})", {"Global", "", "Top rated"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/leaderboard", c.board);
        fresh.server->onData("GET", "/api/leaderboard/top-rated", kTop);
        // With no own rank there is no card above the tabs, which keeps them within the top 120
        // points searched below.
        fresh.server->onError("GET", "/api/leaderboard/my-rank", 500, "server_error", "x");
        auto ui = fresh.show(LeaderboardView{});
        ui->settle();
        std::vector<std::string> titles;
        for (auto& b : ui->findAll(ofKind(ViewKind::button)))
            if (b.frame().y < 120) titles.push_back(b.text());
        // The first bar buttons are the drawer and bell buttons of the top bar.
        std::vector<std::string> shown(titles.end() - std::ptrdiff_t(c.tabs.size()), titles.end());
        EXPECT_EQ(shown, c.tabs);
    }
}

// The screen remembers the selected tab by index, not by what it shows. With Global at 0, Maple
// Hill at 1 and Top rated at 2, losing the middle tab moves Top rated to 1.
TEST_F(LeaderboardViewTest, AReloadThatDropsTheNeighbourhoodKeepsTheIndex) {
    for (int selected : {1, 2}) {
        SCOPED_TRACE(selected);
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onData("GET", "/api/leaderboard", kBoard);
        fresh.server->onData("GET", "/api/leaderboard/top-rated", kTop);
        fresh.server->onData("GET", "/api/leaderboard/my-rank", kRank);
        auto ui = fresh.show(LeaderboardView{}, {390, 1600});
        ui->settle();
        ui->tap(selected == 1 ? withText("Maple Hill") : withKey("leaderboard.top_rated"));
        // The new board has no neighbourhood leaders, so the refresh leaves two tabs where there
        // were three.
        fresh.server->onData("GET", "/api/leaderboard", R"({"leaders": [{"rank": 5, "display_name": "Only One"}]})");
        ui->pullToRefresh();
        // Index 1 now is Top rated; index 2 is out of range and goes back to Global.
        if (selected == 1) EXPECT_TRUE(ui->exists(withText("Top S.")));
        else EXPECT_TRUE(ui->exists(withText("Only O.")));
    }
}

TEST_F(LeaderboardViewTest, ABoardFailureIsShownOnlyWhileAllListsAreEmpty) {
    {
        SCOPED_TRACE("top rated present");
        app.server->onError("GET", "/api/leaderboard", 500, "server_error", "Board down");
        auto ui = show();
        EXPECT_FALSE(ui->exists(withText("Failed to load leaderboard")));
        EXPECT_FALSE(ui->exists(withText("Board down")));
        EXPECT_TRUE(ui->exists(withKey("leaderboard.tasks_30d")));
        // Global stays selected and shows its own empty text, though the cause was a failure.
        EXPECT_TRUE(ui->exists(withKey("leaderboard.empty_activity")));
        EXPECT_TRUE(ui->exists(withKey("leaderboard.top_rated")));
    }
    {
        SCOPED_TRACE("nothing but the rank");
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onError("GET", "/api/leaderboard", 500, "server_error", "Board down", 1);
        fresh.server->onData("GET", "/api/leaderboard/top-rated", R"({"leaders": []})");
        fresh.server->onData("GET", "/api/leaderboard/my-rank", kRank);
        auto ui = fresh.show(LeaderboardView{});
        ui->settle();
        EXPECT_TRUE(ui->exists(withText("Failed to load leaderboard")));
        // The own rank did arrive, but it does not count as content: with every list empty, the
        // error takes the place of the card as well.
        EXPECT_FALSE(ui->exists(withKey("leaderboard.tasks_30d")));
        fresh.server->onData("GET", "/api/leaderboard", kBoard);
        ui->tap(withKey("common.retry"));
        EXPECT_TRUE(ui->exists(withText("Ana L.")));
    }
}

TEST_F(LeaderboardViewTest, LaterFailuresKeepTheListsAndDropTheCard) {
    auto ui = show();
    app.server->onError("GET", "/api/leaderboard", 500, "server_error", "x");
    app.server->onError("GET", "/api/leaderboard/top-rated", 500, "server_error", "x");
    app.server->onError("GET", "/api/leaderboard/my-rank", 500, "server_error", "x");
    // After a full first load, the refresh fails for all three reads. The lists keep their old
    // rows, while the own rank is dropped.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Ana L.")));
    EXPECT_FALSE(ui->exists(withKey("leaderboard.tasks_30d")));
    ui->tap(withKey("leaderboard.top_rated"));
    EXPECT_TRUE(ui->exists(withText("Top S.")));
    EXPECT_FALSE(ui->exists(withText("Failed to load leaderboard")));
}

TEST_F(LeaderboardViewTest, AllFailingOnTheFirstLoad) {
    // No good answer has come before, so there is nothing to keep and even the tabs are missing.
    for (const char* path : {"/api/leaderboard", "/api/leaderboard/top-rated", "/api/leaderboard/my-rank"})
        app.server->onError("GET", path, 500, "server_error", "x");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Failed to load leaderboard")));
    EXPECT_FALSE(ui->exists(withKey("leaderboard.global")));
}

TEST_F(LeaderboardViewTest, AnEmptyTopRatedTab) {
    // An answer without leaders is a success with an empty list: the tab stays and shows its own
    // empty text.
    app.server->onData("GET", "/api/leaderboard/top-rated", R"({})");
    auto ui = show();
    ui->tap(withKey("leaderboard.top_rated"));
    EXPECT_TRUE(ui->exists(withKey("leaderboard.empty_top_rated")));
}

TEST_F(LeaderboardViewTest, RowIdentitiesAndNames) {
    // The entries lose one source of identity after another: user id, username, display name,
    // rank. The last has none of them and takes its position, so index 4 gives rank-4.
    auto entries = TundoCoders::decode<std::vector<LeaderEntry>>(R"([
        {"user": {"id": "u1"}, "username": "a"}, {"username": "a"}, {"display_name": "Dee"}, {"rank": 7}, {}])");
    std::vector<std::string> ids;
    for (const auto& r : LeaderboardView::rankedLeaders(entries)) ids.push_back(r.id);
    EXPECT_EQ(ids[0], "u1");
    EXPECT_EQ(ids[1], "a");
    EXPECT_EQ(ids[2], "Dee");
    EXPECT_EQ(ids[3], "rank-7");
    EXPECT_EQ(ids[4], "rank-4");

    auto dupes = TundoCoders::decode<std::vector<LeaderEntry>>(R"([{"username": "a"}, {"username": "a"}])");
    auto rows = LeaderboardView::rankedLeaders(dupes);
    // Rows must have distinct identities even when the entries are equal. Only the difference is
    // required, not the form of the second id.
    EXPECT_NE(rows[0].id, rows[1].id);

    // A zero in the first count is treated like a missing one and gives way to the second. A
    // non-zero first count wins outright; 3 and 7 are not added or compared.
    EXPECT_EQ(LeaderboardView::taskCount(0, 7), 7);
    EXPECT_EQ(LeaderboardView::taskCount(3, 7), 3);
    EXPECT_EQ(LeaderboardView::taskCount(std::nullopt, std::nullopt), 0);
}

TEST_F(LeaderboardViewTest, RatingsUseTheLocalesDecimalSeparator) {
    // Replaces the fixture's English locale, and must come before show(), which renders the
    // ratings. The 4.86 then reads 4,9.
    LocaleScope::set("fr_FR", "UTC");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("4,9")));
}
