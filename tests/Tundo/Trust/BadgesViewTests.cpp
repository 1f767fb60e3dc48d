// The badges screen: the two requests, the three sections and the catalogue
// grouping, the earned marks, the detail sheet and the failure rules.

#include "Tundo/Trust/BadgesView.h"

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

// Each entry serves a case: b3 has neither icon nor threshold, the fourth has no id or category
// but claims to be earned, and b5 has a category that differs from b1's only in its capital
// letter.
constexpr const char* kCatalogue = R"({"badges": [
    {"id": "b1", "name": "First task", "icon": "✅", "category": "tasks", "threshold": 1, "description": "Finish a task"},
    {"id": "b2", "name": "Ten tasks", "icon": "🔟", "category": "tasks", "threshold": 10},
    {"id": "b3", "name": "Reviewer", "category": "reviews"},
    {"name": "Mystery", "earned": true, "earned_at": "2024-01-01T00:00:00Z"},
    {"id": "b5", "name": "Big T", "category": "Tasks"}]})";
// b1 matches a catalogue id. x9 shares only its name with a catalogue badge, and p2 has an id and
// nothing else.
constexpr const char* kMine = R"({"badges": [
    {"id": "b1", "name": "First task", "icon": "✅", "earned_at": "2024-05-01T09:30:00Z"},
    {"id": "x9", "name": "Mystery"}],
  "progress": [{"id": "p1", "name": "Ten tasks", "current": 4, "threshold": 10, "percent": 40}, {"id": "p2"}]})";

// Registers both answers before any screen is shown. A test that needs others registers them again
// and then calls show().
class BadgesViewTest : public ::testing::Test {
protected:
    BadgesViewTest() {
        app.signIn();
        app.server->onData("GET", "/api/badges", kCatalogue);
        app.server->onData("GET", "/api/badges/mine", kMine);
    }

    std::unique_ptr<ScreenDriver> show() {
        // The tall size gives the whole page room, so that the sections can be compared by
        // position.
        auto ui = app.show(BadgesView{}, {390, 3000});
        ui->settle();
        return ui;
    }

    // Declared before the app, so it is built first and destroyed last. English and UTC turn the
    // earned time of b1 into the text May 1, 2024.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app;
};

} // namespace

TEST_F(BadgesViewTest, ShowsEarnedProgressAndTheCatalogueBySection) {
    app.server->hold("GET", "/api/badges");
    auto ui = show();
    // The spinner stays until both answers are in, even when one came early.
    EXPECT_EQ(app.server->count("GET", "/api/badges/mine"), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_FALSE(ui->exists(withKey("badges.your_count")));
    app.server->release("GET", "/api/badges");
    ui->settle();

    // The number counts the user's own records, b1 and x9, whether or not the catalogue knows
    // them.
    EXPECT_TRUE(ui->exists(withText("Your badges (2)")));
    EXPECT_TRUE(ui->exists(withKey("badges.almost_there")));
    EXPECT_TRUE(ui->exists(withKey("badges.all_badges")));
    EXPECT_TRUE(ui->exists(withText("4 / 10")));
    EXPECT_TRUE(ui->exists(withText("0 / 0")));  // a progress entry with nothing in it
    EXPECT_EQ(ui->count(withText("—")), 1u);     // its name
    // The catalogue: "Other" and capitalised keys come before the lower-case ones.
    std::vector<std::string> headers;
    for (const char* h : {"Other", "Tasks", "Reviews", "Task Completion"}) {
        ASSERT_TRUE(ui->exists(withText(h))) << h;
        headers.push_back(h);
    }
    // Comparing each header with the one before it is enough to prove the order of all four.
    for (std::size_t i = 1; i < headers.size(); ++i)
        EXPECT_LT(ui->find(withText(headers[i - 1])).frame().y, ui->find(withText(headers[i])).frame().y) << headers[i];
    EXPECT_TRUE(ui->exists(withSystemImage("rosette")));
    EXPECT_TRUE(ui->exists(withSystemImage("checklist")));
    // rosette is the fallback icon, checklist belongs to tasks and star.circle to reviews.
    EXPECT_TRUE(ui->exists(withSystemImage("star.circle")));
}

TEST_F(BadgesViewTest, GroupingAndCategoryNames) {
    auto catalogue = TundoCoders::decode<AllBadgesEnvelope>(kCatalogue).badges.value();
    auto groups = BadgesView::groupByCategory(catalogue);
    std::vector<std::string> keys;
    for (const auto& g : groups) keys.push_back(g.first);
    // Keys are grouped without folding case, so Tasks and tasks stay apart. The order agrees with
    // the character codes: O is 79, T is 84, r is 114 and t is 116.
    EXPECT_EQ(keys, (std::vector<std::string>{"Other", "Tasks", "reviews", "tasks"}));
    ASSERT_EQ(groups[3].second.size(), 2u);
    EXPECT_EQ(groups[3].second[0].id, "b1");  // the server's order within a group

    struct Case {
        const char* key;
        const char* name;
        const char* icon;
    };
    // The known keys must match exactly, and rating is singular. An unknown key is shown with each
    // word capitalised and the rest lowered, so TASKS becomes Tasks and gets the fallback icon,
    // not the name and icon of tasks.
    const Case cases[] = {{"tasks", "Task Completion", "checklist"}, {"reviews", "Reviews", "star.circle"},
                          {"rating", "Ratings", "flame"},             {"vouches", "Vouches", "checkmark.seal"},
                          {"referrals", "Referrals", "paperplane"},   {"tenure", "Membership", "leaf"},
                          {"Other", "Other", "rosette"},              {"TASKS", "Tasks", "rosette"},
                          {"good deeds", "Good Deeds", "rosette"},    {"", "", "rosette"}};
    for (const auto& c : cases) {
        EXPECT_EQ(BadgesView::categoryName(c.key), c.name) << c.key;
        EXPECT_EQ(BadgesView::categoryIcon(c.key), c.icon) << c.key;
    }
}

TEST_F(BadgesViewTest, CatalogueCardsAreEarnedByIdOnly) {
    auto ui = show();
    // b1 is earned: the success mark in the catalogue; the rest are locked.
    EXPECT_EQ(ui->count(withSystemImage("checkmark.circle.fill")), 3u);  // two earned cards, one catalogue card
    // Of the five catalogue cards only b1 has its id among the user's badges, which leaves four
    // locked. The earned flag in the fourth entry does not count.
    EXPECT_EQ(ui->count(withSystemImage("lock.fill")), 4u);
    // "Mystery" has no id: never earned, even though an earned badge carries its name.
    EXPECT_FALSE(ui->exists(withText("Needs 1")));
    // A locked card states its threshold. b1 has a threshold of 1, but its card is earned and so
    // does not.
    EXPECT_TRUE(ui->exists(withText("Needs 10")));
    // The index counts from zero: the first Ten tasks is the progress card, the second the
    // catalogue card, whose name is in soft ink because it is locked.
    EXPECT_EQ(ui->find(withText("Ten tasks").nth(1)).foregroundStyle(), ShapeStyle(tundoInkSoft()));
}

TEST_F(BadgesViewTest, TheDetailSheetOfEarnedAndLockedBadges) {
    auto ui = show();
    ui->tap(withText("First task").first());  // the earned card, with its own record
    ASSERT_EQ(ui->presentations().size(), 1u);
    EXPECT_EQ(ui->presentations()[0].detents, (std::vector<PresentationDetent>{PresentationDetent::medium()}));
    // The sheet's title is the general one even for a badge that has a name.
    EXPECT_EQ(ui->navigation().titleKey, "badges.fallback_name");
    // The page beneath stays in the tree, so checks on the sheet must be limited to the top layer.
    EXPECT_TRUE(ui->exists(withKey("badges.earned").inTopLayer()));
    EXPECT_TRUE(ui->exists(withText("May 1, 2024").inTopLayer()));
    // The user's own record of b1 carries no threshold, so its sheet has no requirement to show.
    EXPECT_FALSE(ui->exists(withKey("badges.requirement").inTopLayer()));
    ui->tap(withKey("common.close").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());

    // The catalogue card opens the catalogue's record: category, requirement, no date.
    ui->tap(withText("Finish a task"));
    // The catalogue record has no earned date; the earned state comes from its id being among the
    // user's badges.
    EXPECT_TRUE(ui->exists(withKey("badges.earned").inTopLayer()));
    EXPECT_TRUE(ui->exists(withText("Task Completion").inTopLayer()));
    EXPECT_TRUE(ui->exists(withKey("badges.requirement").inTopLayer()));
    EXPECT_FALSE(ui->exists(withText("May 1, 2024").inTopLayer()));
    ui->dismissSheet();

    // The earned card of a badge without a date: no date on the row.
    ui->tap(withText("Mystery").first());
    EXPECT_TRUE(ui->exists(withKey("badges.earned").inTopLayer()));
    EXPECT_FALSE(ui->exists(withText("May 1, 2024").inTopLayer()));
    ui->dismissSheet();
    EXPECT_TRUE(ui->presentations().empty());

    // b3 is locked, has no threshold and so no requirement, and gets the medal in place of its
    // missing icon.
    ui->tap(withText("Reviewer"));
    EXPECT_TRUE(ui->exists(withKey("badges.not_earned").inTopLayer()));
    EXPECT_FALSE(ui->exists(withKey("badges.requirement").inTopLayer()));
    EXPECT_TRUE(ui->exists(withText("🏅").inTopLayer()));
}

TEST_F(BadgesViewTest, ProgressCardsAreNotButtons) {
    auto ui = show();
    ui->tap(withText("4 / 10"));
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(BadgesViewTest, ABadgeWithoutANameOrIcon) {
    app.server->onData("GET", "/api/badges", R"({"badges": [{"id": "z"}]})");
    // An object without either list counts as having no badges and no progress, not as a failure.
    app.server->onData("GET", "/api/badges/mine", R"({})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("—")));
    EXPECT_TRUE(ui->exists(withText("🏅")));
    ui->tap(withText("—"));
    // The sheet's title uses the same key, so the kind narrows the search to a text.
    EXPECT_TRUE(ui->exists(withKey("badges.fallback_name").inTopLayer() && ofKind(ViewKind::text)));
}

TEST_F(BadgesViewTest, OneMissingAnswerIsSilent) {
    {
        SCOPED_TRACE("my badges fail");
        app.server->onError("GET", "/api/badges/mine", 500, "server_error", "mine down");
        auto ui = show();
        EXPECT_FALSE(ui->exists(withKey("badges.your_count")));
        EXPECT_FALSE(ui->exists(withKey("badges.almost_there")));
        EXPECT_TRUE(ui->exists(withKey("badges.all_badges")));
        // Without the user's badges no id can match, so all five cards are locked, b1 included.
        EXPECT_EQ(ui->count(withSystemImage("lock.fill")), 5u);
        EXPECT_FALSE(ui->exists(withText("mine down")));
        EXPECT_FALSE(ui->exists(withText("Failed to load")));
    }
    {
        SCOPED_TRACE("catalogue fails");
        // A harness of its own, because the one above still answers the user's badges with an
        // error.
        AppHarness fresh;
        fresh.signIn();
        fresh.server->onError("GET", "/api/badges", 500, "server_error", "catalogue down");
        fresh.server->onData("GET", "/api/badges/mine", kMine);
        auto ui = fresh.show(BadgesView{}, {390, 3000});
        ui->settle();
        EXPECT_TRUE(ui->exists(withKey("badges.your_count")));
        EXPECT_TRUE(ui->exists(withKey("badges.almost_there")));
        EXPECT_FALSE(ui->exists(withKey("badges.all_badges")));
        EXPECT_FALSE(ui->exists(withText("Failed to load")));
    }
}

TEST_F(BadgesViewTest, BothFailingShowsTheFixedTextAndRetry) {
    // The final 1 limits each failure to a single answer. After that the fixture's data is served
    // again, which is what lets the retry succeed.
    app.server->onError("GET", "/api/badges", 500, "server_error", "a", 1);
    app.server->onError("GET", "/api/badges/mine", 500, "server_error", "b", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Failed to load")));
    EXPECT_FALSE(ui->exists(withText("a")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withKey("badges.your_count")));
    EXPECT_FALSE(ui->exists(withText("Failed to load")));

    // Later, both failing changes nothing on screen.
    app.server->onError("GET", "/api/badges", 500, "server_error", "a");
    app.server->onError("GET", "/api/badges/mine", 500, "server_error", "b");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withKey("badges.your_count")));
    EXPECT_FALSE(ui->exists(withText("Failed to load")));
}

TEST_F(BadgesViewTest, NothingAtAllShowsTheEmptyBlock) {
    // Both requests succeed with empty lists, which has to lead to the empty block and not to the
    // error text.
    app.server->onData("GET", "/api/badges", R"({"badges": []})");
    app.server->onData("GET", "/api/badges/mine", R"({"badges": [], "progress": []})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("badges.empty_title")));
    EXPECT_TRUE(ui->exists(withKey("badges.empty_body")));
    EXPECT_FALSE(ui->exists(withKey("badges.all_badges")));
}
