// Task search: the request a search sends, the currency rule for answers
// that come back late, the clear button, the recommended tab and the error
// and empty texts.

#include "Tundo/Tasks/SearchView.h"

#include "Platform/UI/Localization.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Checks the search screen's two loaders, the search for open tasks and the recommendations,
// against a scripted server. The fixture signs in and stores one answer for each path, and show()
// mounts the screen, which loads the recommendations at once but sends no search. A search starts
// from the return key or a category chip, and the checks compare the query sent, the request
// counts and the visible text. Both tabs share one error, so a failed search can also show on the
// Recommended tab.
constexpr const char* kTasks = "/api/tasks";
constexpr const char* kMatching = "/api/matching-tasks";

class SearchViewTest : public ::testing::Test {
protected:
    SearchViewTest() {
        app.signIn();
        app.server->onData("GET", kMatching, R"({"tasks": [{"id": "m1", "title": "Matched for you"}]})");
        app.server->onData("GET", kTasks, R"({"tasks": [{"id": "t1", "title": "Walk Rex"}, {"title": "No id"}]})");
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(SearchView{}));
        ui->settle();
        return ui;
    }

    // submit() takes no target, so the field is focused first to receive the return key.
    void search(ScreenDriver& ui, const std::string& text) {
        ui.replaceText(field, text);
        ui.focus(field);
        ui.submit();
    }

    platform::ui::testing::Query field = withKey("task_search.placeholder");
    AppHarness app;
};

} // namespace

TEST_F(SearchViewTest, StartsWithTheIntroAndLoadsTheRecommendations) {
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("task_search.empty_intro")));
    // The recommendations load when the screen appears, before their tab is opened.
    EXPECT_EQ(app.server->count("GET", kMatching), 1);
    EXPECT_EQ(app.server->count("GET", kTasks), 0);
    ui->pick(withKey("task_search.tab"), "Recommended");
    EXPECT_TRUE(ui->exists(withText("Matched for you")));
    EXPECT_EQ(app.server->count("GET", kMatching), 1);  // not empty: no second load
}

TEST_F(SearchViewTest, TheReturnKeySearchesOpenTasksWithTheTrimmedText) {
    auto ui = show();
    ui->typeText(field, " \tfence ");
    EXPECT_EQ(app.server->count("GET", kTasks), 0);  // typing alone never searches
    ui->focus(field);
    ui->submit();
    // The whole map is compared, so a category sent along while All is chosen would fail the test.
    EXPECT_EQ(app.server->last("GET", kTasks).query,
              (std::map<std::string, std::string>{{"status", "open"}, {"q", "fence"}, {"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    // Trimming applies to the request only; the field keeps what was typed.
    EXPECT_EQ(ui->find(field).value(), " \tfence ");
    ui->tap(withText("No id"));
    // The task without an id still opens, on a detail route with an empty id.
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
}

TEST_F(SearchViewTest, AChipSearchesItsCategoryAsWritten) {
    auto ui = show();
    ui->tap(withText("Yard Work"));
    // The field is empty, so no q is sent, and the category keeps its capitals and its space.
    EXPECT_EQ(app.server->last("GET", kTasks).query,
              (std::map<std::string, std::string>{{"status", "open"}, {"category", "Yard Work"}, {"limit", "50"}}));
    EXPECT_TRUE(ui->find(withText("Yard Work")).isSelected());
    ui->tap(withText("Yard Work"));
    EXPECT_EQ(app.server->count("GET", kTasks), 2);  // the chosen chip searches again
}

TEST_F(SearchViewTest, BlankTextWithAllClearsWithoutARequest) {
    auto ui = show();
    search(*ui, "fence");
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    // The blanks trim to nothing and no category is chosen, so there is nothing to ask for: the
    // list is cleared and the count stays at 1.
    search(*ui, "   ");
    EXPECT_EQ(app.server->count("GET", kTasks), 1);
    // The empty text reads the raw field.
    EXPECT_TRUE(ui->exists(withText("No tasks match \"   \".")));
}

TEST_F(SearchViewTest, ClearEmptiesTheListAndKeepsTheCategory) {
    auto ui = show();
    ui->tap(withText("Moving"));
    ui->typeText(field, "box");
    // These rows come from the chip's search, since typing "box" sent nothing.
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    const int searches = app.server->count("GET", kTasks);
    ui->tap(withLabel("Clear search"));
    EXPECT_EQ(ui->find(field).value(), "");
    EXPECT_TRUE(ui->exists(withKey("task_search.empty_intro")));
    EXPECT_TRUE(ui->find(withText("Moving")).isSelected());
    // Clearing the field does not search the chosen category again.
    EXPECT_EQ(app.server->count("GET", kTasks), searches);
}

TEST_F(SearchViewTest, AnAnswerForAnOlderFieldChangesNothing) {
    auto ui = show();
    app.server->hold("GET", kTasks);
    search(*ui, "fence");
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // This changes the field while the request is out, so its answer no longer belongs to the
    // current text.
    ui->typeText(field, "s");
    app.server->release("GET", kTasks);
    ui->settle();
    // Stale: no results, and the spinner stays until a current search ends.
    EXPECT_FALSE(ui->exists(withText("Walk Rex")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    ui->focus(field);
    // The release also ended the hold, so this search is answered at once, and as the current one
    // it stops the spinner.
    ui->submit();
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(SearchViewTest, AFailedSearchKeepsEarlierTasksAndShowsItsMessage) {
    auto ui = show();
    search(*ui, "fence");
    app.server->onError("GET", kTasks, 500, "server_error", "Search is down", 1);
    search(*ui, "gate");
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_TRUE(ui->exists(withText("Search is down")));
    // With tasks still listed, the message appears without the full error block.
    EXPECT_FALSE(ui->exists(withKey("task_search.error_title")));
    // The failure was good for one request, so the same search now succeeds and removes the
    // message.
    search(*ui, "gate");
    EXPECT_FALSE(ui->exists(withText("Search is down")));
}

TEST_F(SearchViewTest, WithNothingListedTheErrorBlockRetriesTheTabsLoader) {
    // The recommendations are empty from the start, so their tab has nothing listed when it is
    // opened later.
    app.server->onData("GET", kMatching, R"({"tasks": []})");
    app.server->onError("GET", kTasks, 503, "unavailable", "Search is down", 1);
    auto ui = show();
    search(*ui, "fence");
    EXPECT_TRUE(ui->exists(withKey("task_search.error_title")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));

    // The shared error also shows on an empty Recommended tab (while its own
    // load fails too), whose retry reloads the recommendations.
    app.server->onError("GET", kTasks, 503, "unavailable", "Search is down", 1);
    search(*ui, "fence");
    // Set before the tab is picked, because opening an empty Recommended tab loads it again.
    app.server->onError("GET", kMatching, 500, "server_error", "Nope");
    ui->pick(withKey("task_search.tab"), "Recommended");
    // Counted after that load, so the one extra request below is the retry's own.
    const int loads = app.server->count("GET", kMatching);
    EXPECT_TRUE(ui->exists(withKey("task_search.error_title")));
    app.server->onData("GET", kMatching, R"({"tasks": [{"id": "m1", "title": "Matched for you"}]})");
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(app.server->count("GET", kMatching), loads + 1);
    EXPECT_TRUE(ui->exists(withText("Matched for you")));
}

TEST_F(SearchViewTest, AFailedRecommendationsLoadShowsNothing) {
    app.server->onError("GET", kMatching, 500, "server_error", "Nope");
    auto ui = show();
    ui->pick(withKey("task_search.tab"), "Recommended");
    // A failed load looks the same as having no recommendations, and its message is not shown.
    EXPECT_TRUE(ui->exists(withKey("task_search.no_recommendations")));
    EXPECT_FALSE(ui->exists(withText("Nope")));
}

TEST_F(SearchViewTest, ChipLabelsUseTheCategoryTranslations) {
    auto& localizer = Localizer::shared();
    // Only one category has a translation here, so Pet Care falls back to its own name.
    localizer.setTable("en", {{"category_tech_help", "Tech support"}});
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Tech support")));
    EXPECT_TRUE(ui->exists(withText("Pet Care")));
    EXPECT_TRUE(ui->exists(withKey("task_search.all_categories")));
    ui->scrollTo(withText("Tech support"));
    ui->tap(withText("Tech support"));
    // The translation changes the label only; the request still carries the untranslated category.
    EXPECT_EQ(app.server->last("GET", kTasks).query.at("category"), "Tech Help");
    // The localizer is shared by the whole process, so the table is emptied again to keep this
    // label out of later tests.
    localizer.setTable("en", {});
}
