// Saved searches: the list and its numbered loads, running a search into the
// results sheet, deleting after a confirmation, and the editor sheet with
// its request and budget check.

#include "Tundo/Tasks/SavedSearchesView.h"

#include "Tundo/Tasks/CreateSavedSearchSheet.h"
#include "Tundo/Tasks/SavedSearchResultsSheet.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Exercises the saved searches list, its results sheet and its editor against a scripted server
// that counts requests. The fixture signs in and stores a list of three rows before a test body
// runs, so a test sets only the answers it changes and then calls show(). Taps drive the screen,
// and the checks read both the visible text and the number of list loads, because a successful
// run, deletion or save starts a new load. The editor's request builder and the helper name rule
// are checked by direct calls, without a screen.
constexpr const char* kList = "/api/search/saved";
constexpr const char* kSave = "/api/search/save";

// The rows differ in what they lack: s1 is complete, s2 has no name, an empty query and no new
// matches, and the last has no id or params. Tests pick rows by position, as first(), nth(1) and
// nth(2), so a change of order here breaks them.
constexpr const char* kSearches = R"({"saved_searches": [
    {"id": "s1", "name": "Fences", "params": {"query": "fence"}, "alert_enabled": true, "new_matches_count": 3},
    {"id": "s2", "params": {"query": ""}, "new_matches_count": 0},
    {"name": "No id", "new_matches_count": 1}]})";

class SavedSearchesViewTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so app is ready here although it is declared last.
    SavedSearchesViewTest() {
        app.signIn();
        app.server->onData("GET", kList, kSearches);
    }

    // With the list held, settle() still returns and the screen is left in its loading state;
    // tests that look for the spinner rely on this.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(SavedSearchesView{}));
        ui->settle();
        return ui;
    }

    // The screen's first load is part of this number, so tests take a count before an action and
    // compare with it afterwards.
    int loads() const { return app.server->count("GET", kList); }

    AppHarness app;
};

// Comparing the JSON text pins the left-out fields and the key order, not just the values.
std::string encoded(const CreateSavedSearchRequest& request) { return TundoCoders::encode(request); }

} // namespace

TEST_F(SavedSearchesViewTest, RowsShowNameQueryNewMatchesAndAlerts) {
    app.server->hold("GET", kList);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // A first load that has not finished must not read as an empty list.
    EXPECT_FALSE(ui->exists(withText("No saved searches yet.")));
    app.server->release("GET", kList);
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("Fences")));
    EXPECT_TRUE(ui->exists(withText("\"fence\"")));
    EXPECT_TRUE(ui->exists(withText("3 new")));
    EXPECT_TRUE(ui->exists(withText("1 new")));
    // The rows have 3, 0 and 1 new matches, and a zero gets no badge, which leaves two.
    EXPECT_EQ(ui->count(withKey("saved_searches.new_count")), 2u);
    // Only s1 sets alert_enabled; a missing flag counts as off.
    EXPECT_EQ(ui->count(withKey("saved_searches.alerts")), 1u);
    EXPECT_TRUE(ui->exists(withText("—")));
    // The row without an id has a Run button too, which the test for such a search taps.
    EXPECT_EQ(ui->count(withKey("saved_searches.run")), 3u);
}

TEST_F(SavedSearchesViewTest, EmptyAndFailedLoads) {
    app.server->onData("GET", kList, "{}");
    {
        // The inner scope destroys this screen before the next answers are set, so the second
        // show() begins with a first load of its own.
        auto ui = show();
        EXPECT_TRUE(ui->exists(withText("No saved searches yet.")));
    }
    app.server->onData("GET", kList, kSearches);
    app.server->onError("GET", kList, 503, "unavailable", "Searches are resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Searches are resting")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Fences")));
    EXPECT_FALSE(ui->exists(withText("Searches are resting")));

    app.server->onError("GET", kList, 500, "server_error", "Down again", 1);
    // Unlike the failed first load, this one has rows to keep, so the message appears together
    // with them.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Fences")));
    EXPECT_TRUE(ui->exists(withText("Down again")));
}

TEST_F(SavedSearchesViewTest, OnlyTheLatestLoadsAnswerIsApplied) {
    // The answer has to contain a saved_search object, or the editor treats the save as failed and
    // starts no second load.
    app.server->onData("POST", kSave, R"({"saved_search": {"id": "s9"}})");
    app.server->hold("GET", kList);
    auto ui = show();
    // A save in the editor starts a second load while the first is in flight.
    ui->tap(withLabel("Create saved search"));
    ui->typeText(withKey("saved_searches.name_placeholder"), "Gates");
    ui->tap(withKey("common.save").inTopLayer());
    // Both loads have to be waiting here, or the release order below would prove nothing.
    ASSERT_EQ(app.server->heldCount(), 2);

    // A held request gets the answer that is set when it is released. The newer load therefore
    // receives this list, and the older one the error set further down.
    app.server->onData("GET", kList, R"({"saved_searches": [{"id": "s9", "name": "Newer answer"}]})");
    app.server->releaseNewest("GET", kList);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Newer answer")));

    app.server->onError("GET", kList, 500, "server_error", "Older failure");
    app.server->release("GET", kList);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Newer answer")));
    EXPECT_FALSE(ui->exists(withText("Older failure")));
    // Dropping the older answer must not leave the spinner running either.
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
}

TEST_F(SavedSearchesViewTest, RunningPresentsTheResultsAndReloads) {
    // The helpers carry a display name, a first name, a username and no name at all, so the sheet
    // must list Jane, Sam, rex and the fallback Helper.
    app.server->onData("POST", "/api/search/saved/s1/run", R"({"tasks": [{"id": "t1", "title": "Fix fence"}, {"title": "No id task"}],
        "helpers": [{"id": "h1", "display_name": "Jane"}, {"id": "h2", "first_name": "Sam"}, {"id": "h3", "username": "rex"}, {"id": "h4"}],
        "total": 6})");
    auto ui = show();
    const int before = loads();
    // The first load is already done, so this hold catches only the reload that follows the run.
    app.server->hold("GET", kList);
    ui->tap(withKey("saved_searches.run").first());
    // The sheet is up at once; the Run buttons wait for the reload.
    EXPECT_TRUE(ui->exists(withText("Fix fence").inTopLayer()));
    // The button checked belongs to another row, which shows that the wait is not limited to the
    // search that ran.
    EXPECT_FALSE(ui->find(withKey("saved_searches.run").nth(1)).isEnabled());
    app.server->release("GET", kList);
    ui->settle();
    EXPECT_EQ(loads(), before + 1);
    // The id travels in the path, and the POST has no body.
    EXPECT_FALSE(app.server->last("POST", "/api/search/saved/s1/run").body.has_value());

    EXPECT_EQ(ui->navigation().title, "Fences");
    for (const char* name : {"Jane", "Sam", "rex"}) EXPECT_TRUE(ui->exists(withText(name).inTopLayer())) << name;
    EXPECT_TRUE(ui->exists(withText("Helper").inTopLayer()));
    // A task opens inside the sheet, and Back returns to the results.
    ui->tap(withText("No id task"));
    EXPECT_EQ(ui->navigation().depth, 1u);
    ui->back();
    EXPECT_TRUE(ui->exists(withText("Fix fence").inTopLayer()));
    ui->tap(withKey("common.close"));
    EXPECT_FALSE(ui->exists(withText("Fix fence")));
    EXPECT_TRUE(ui->find(withKey("saved_searches.run").nth(1)).isEnabled());
}

TEST_F(SavedSearchesViewTest, AnEmptyRunShowsTheNoResultsTextUnderTheFallbackTitle) {
    // An answer with neither tasks nor helpers is a valid empty result, not an error.
    app.server->onData("POST", "/api/search/saved/s2/run", "{}");
    auto ui = show();
    ui->tap(withKey("saved_searches.run").nth(1));
    EXPECT_TRUE(ui->exists(withKey("partial.no_matching_tasks").inTopLayer()));
    // s2 has no name to use as the title, so the sheet takes the general key, where s1 gave
    // Fences.
    EXPECT_EQ(ui->navigation().titleKey, "settings.saved_searches");
    ui->dismissSheet();
    // Running it again presents a new sheet.
    ui->tap(withKey("saved_searches.run").nth(1));
    EXPECT_TRUE(ui->exists(withKey("partial.no_matching_tasks").inTopLayer()));
}

TEST_F(SavedSearchesViewTest, AFailedRunShowsItsErrorAndPresentsNothing) {
    app.server->onError("POST", "/api/search/saved/s1/run", 500, "server_error", "Run failed");
    auto ui = show();
    const int before = loads();
    ui->tap(withKey("saved_searches.run").first());
    EXPECT_TRUE(ui->exists(withText("Run failed")));
    EXPECT_TRUE(ui->presentations().empty());
    // Only a successful run reloads the list, so the count stays as it was.
    EXPECT_EQ(loads(), before);
    EXPECT_TRUE(ui->find(withKey("saved_searches.run").first()).isEnabled());
}

TEST_F(SavedSearchesViewTest, ASearchWithoutIdNeitherRunsNorDeletes) {
    auto ui = show();
    // This counts requests of every kind, so a run, a deletion or a reload would all show up in
    // the final comparison.
    const auto requests = app.server->requests().size();
    ui->tap(withKey("saved_searches.run").nth(2));
    ui->tap(withKey("common.delete").nth(2));
    // The next line dereferences the optional, so a missing alert has to end the test here.
    ASSERT_TRUE(ui->alert().has_value());
    // The row's name is literally "No id", and a row with a name is quoted in the question.
    EXPECT_EQ(ui->alert()->message, "Delete No id? Its matching alerts will stop.");
    ui->chooseAlertAction("Delete");
    EXPECT_EQ(app.server->requests().size(), requests);
}

TEST_F(SavedSearchesViewTest, DeletingAsksFirstThenDeletesAndReloads) {
    app.server->onData("DELETE", "/api/search/saved/s2", R"({"success": true})");
    auto ui = show();
    ui->tap(withKey("common.delete").nth(1));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog.has_value());
    EXPECT_EQ(dialog->title, "Delete saved search?");
    // s2 has no name, so the message uses general wording in its place.
    EXPECT_EQ(dialog->message, "Delete this saved search? Its matching alerts will stop.");
    ui->chooseAlertAction("Cancel");
    EXPECT_EQ(app.server->count("DELETE", "/api/search/saved/s2"), 0);

    // Taken after the cancelled attempt, so the one extra load can only come from the confirmed
    // deletion.
    const int before = loads();
    ui->tap(withKey("common.delete").nth(1));
    ui->chooseAlertAction("Delete");
    EXPECT_EQ(app.server->count("DELETE", "/api/search/saved/s2"), 1);
    EXPECT_EQ(loads(), before + 1);
    EXPECT_FALSE(ui->alert().has_value());
}

TEST_F(SavedSearchesViewTest, OneDeletionAtATimeAndAFailureKeepsTheRow) {
    app.server->onError("DELETE", "/api/search/saved/s1", 404, "not_found", "Already gone");
    // Holding the deletion keeps it in flight while the Delete button of another row is checked.
    app.server->hold("DELETE", "/api/search/saved/s1");
    auto ui = show();
    ui->tap(withKey("common.delete").first());
    ui->chooseAlertAction("Delete");
    EXPECT_FALSE(ui->find(withKey("common.delete").nth(1)).isEnabled());
    app.server->release("DELETE", "/api/search/saved/s1");
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Already gone")));
    // Even a not_found answer leaves the row in place; the failure only adds its message.
    EXPECT_TRUE(ui->exists(withText("Fences")));
    EXPECT_TRUE(ui->find(withKey("common.delete").nth(1)).isEnabled());
}

TEST_F(SavedSearchesViewTest, EditorRequestIsFlatWithTheAlertFrequencyOnlyWhenAlertsAreOn) {
    // The trailing space in the name is kept, while the empty query and budgets are left out of
    // the request.
    EXPECT_EQ(encoded(CreateSavedSearchSheet::request("Fences ", "", "", "", false, true, "daily")),
              R"({"name":"Fences ","search_type":"tasks","urgent_only":false,"alert_enabled":true,"alert_frequency":"daily"})");
    // A comma is read in two ways: "1,500" becomes 1500 and "12,50" becomes 12.5. The builder does
    // not compare the two budgets, so a minimum above the maximum passes through here. With alerts
    // off, the weekly frequency is dropped.
    EXPECT_EQ(encoded(CreateSavedSearchSheet::request(" ", " ", "1,500", "12,50", true, false, "weekly")),
              R"({"name":" ","search_type":"tasks","query":" ","min_budget":1500,"max_budget":12.5,"urgent_only":true,"alert_enabled":false})");
    // Text that is not a number leaves the field out; it is not sent as 0.
    EXPECT_EQ(encoded(CreateSavedSearchSheet::request("a", "", "abc", "50", false, false, "daily")),
              R"({"name":"a","search_type":"tasks","max_budget":50,"urgent_only":false,"alert_enabled":false})");
}

TEST_F(SavedSearchesViewTest, TheEditorSavesCallsBackOnceAndCloses) {
    app.server->onData("POST", kSave, R"({"saved_search": {"id": "s9", "name": "Gates"}})");
    auto ui = show();
    ui->tap(withLabel("Create saved search"));
    // The query is limited to the top layer so that it finds the button of the editor sheet.
    auto save = withKey("common.save").inTopLayer();
    // Save stays disabled as long as the name is empty.
    EXPECT_FALSE(ui->find(save).isEnabled());
    ui->typeText(withKey("saved_searches.name_placeholder"), "Gates");
    // Equal budgets are allowed: 20 and 20 pass, since only a minimum above the maximum is
    // refused.
    ui->typeText(withKey("saved_searches.min_budget"), "20");
    ui->typeText(withKey("saved_searches.max_budget"), "20");
    ui->pick(withKey("saved_searches.frequency"), "Weekly");
    const int before = loads();
    ui->tap(save);
    EXPECT_EQ(*app.server->last("POST", kSave).body,
              R"({"name":"Gates","search_type":"tasks","min_budget":20,"max_budget":20,"urgent_only":false,"alert_enabled":true,"alert_frequency":"weekly"})");
    EXPECT_TRUE(ui->presentations().empty());
    EXPECT_EQ(loads(), before + 1);
}

TEST_F(SavedSearchesViewTest, TheEditorRefusesAnInvertedBudgetAndKeepsTheFieldsAfterAFailure) {
    // The failure is good for one request. The refused attempt below sends none, so the failure is
    // still waiting for the second tap on Save.
    app.server->onError("POST", kSave, 422, "invalid", "Name taken", 1);
    auto ui = show();
    ui->tap(withLabel("Create saved search"));
    ui->typeText(withKey("saved_searches.name_placeholder"), "Gates");
    ui->typeText(withKey("saved_searches.min_budget"), "30");
    ui->typeText(withKey("saved_searches.max_budget"), "20");
    ui->tap(withKey("common.save").inTopLayer());
    const std::string inverted = "Min budget can't be greater than max budget.";
    EXPECT_TRUE(ui->exists(withText(inverted)));
    // 30 is above 20, so the editor refuses by itself and nothing reaches the server.
    EXPECT_EQ(app.server->count("POST", kSave), 0);

    // 30 to 40 is a valid range, so the request now goes out and meets the 422, whose message
    // replaces the budget one.
    ui->replaceText(withKey("saved_searches.max_budget"), "40");
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Name taken")));
    EXPECT_FALSE(ui->exists(withText(inverted)));
    EXPECT_EQ(ui->find(withKey("saved_searches.name_placeholder")).value(), "Gates");

    // Turning alerts off hides the frequency, which comes back as it was.
    ui->pick(withKey("saved_searches.frequency"), "Instant");
    ui->toggle(withKey("saved_searches.notify_on_new"));
    EXPECT_FALSE(ui->exists(withKey("saved_searches.frequency")));
    ui->toggle(withKey("saved_searches.notify_on_new"));
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).inTopLayer()).value(), "Instant");

    app.server->onData("POST", kSave, R"({"saved_search": {"id": "s9"}})");
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
}

TEST_F(SavedSearchesViewTest, AnAnswerWithoutTheStoredSearchIsAnError) {
    // The request itself succeeds, but without the stored search the editor reports an error,
    // stays open and does not trigger a reload.
    app.server->onData("POST", kSave, "{}");
    auto ui = show();
    ui->tap(withLabel("Create saved search"));
    ui->typeText(withKey("saved_searches.name_placeholder"), "Gates");
    const int before = loads();
    ui->tap(withKey("common.save").inTopLayer());
    EXPECT_TRUE(ui->exists(withText("Missing saved_search in response")));
    EXPECT_EQ(loads(), before);
    ui->tap(withKey("common.cancel").inTopLayer());
    EXPECT_TRUE(ui->presentations().empty());
    // Cancel closes the sheet without the callback that would reload the list.
    EXPECT_EQ(loads(), before);
}

TEST(SavedSearchResultsSheetTest, HelperNamesTakeTheFirstPresentField) {
    auto user = [](const std::string& json) { return TundoCoders::decode<UserDocument>(json); };
    // Presence decides, not content: an empty display_name wins over Sam and gives an empty name.
    EXPECT_EQ(SavedSearchResultsSheet::helperName(user(R"({"display_name": "", "first_name": "Sam"})")), "");
    EXPECT_EQ(SavedSearchResultsSheet::helperName(user(R"({"first_name": "Sam", "username": "s"})")), "Sam");
    EXPECT_EQ(SavedSearchResultsSheet::helperName(user(R"({"username": "s"})")), "s");
    // The fallback applies only when all three fields are missing.
    EXPECT_EQ(SavedSearchResultsSheet::helperName(user("{}")), "Helper");
}
