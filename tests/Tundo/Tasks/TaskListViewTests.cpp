// The task list screen: the four lists of one load, the tabs and their
// routes, the profile city, the Available tab's filters with their pause,
// and the History tab's tasks and paid outside invoices.

#include "Tundo/Tasks/TaskListView.h"

#include "Tundo/Shell/Route.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/LazyRowsProbe.h"
#include "tests/Tundo/Tasks/ManyTasks.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Pairs = std::map<std::string, std::string>;

// Two of the four lists come from this one path and differ only in their status query. Counting
// requests to it therefore gives two for each complete load.
constexpr const char* minePath = "/api/tasks/mine";
constexpr const char* marketPath = "/api/tasks";
constexpr const char* invoicesPath = "/api/direct-invoices/mine";
// The status strings are used both to stub an answer and to check the request. Their order
// matters, because the query value is compared as one piece of text.
constexpr const char* activeStatuses = "open,scheduled,in_progress";
constexpr const char* historyStatuses = "completed,cancelled,closed,expired,archived";

// Stubs a profile without a city and four empty lists, so each test only replaces the answers it
// is about, before it shows the screen or reloads. The driver is declared after the app and is
// therefore destroyed first, while the app it came from still exists.
class TaskListViewTest : public ::testing::Test {
protected:
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    TaskListViewTest() {
        profileCity(std::nullopt);
        active("[]");
        history("[]");
        invoices("[]");
        available("[]");
    }

    // The city goes into the JSON text unescaped, so a caller has to pass text that is already
    // valid inside a JSON string. Without a city the key is left out altogether, which is not the
    // same as an empty value.
    void profileCity(std::optional<std::string> city) {
        app.server->onData("GET", "/api/users/me",
                           city ? R"({"user": {"id": "u1", "city": ")" + *city + R"("}})" : R"({"user": {"id": "u1"}})");
    }
    // The stub is tied to the status query, so the active and history answers can differ although
    // they share a path.
    void active(const std::string& tasks) {
        app.server->onDataForQuery("GET", minePath, {{"status", activeStatuses}}, R"({"tasks": )" + tasks + "}");
    }
    void history(const std::string& tasks) {
        app.server->onDataForQuery("GET", minePath, {{"status", historyStatuses}}, R"({"tasks": )" + tasks + "}");
    }
    void invoices(const std::string& list) { app.server->onData("GET", invoicesPath, R"({"invoices": )" + list + "}"); }
    void available(const std::string& tasks) { app.server->onData("GET", marketPath, R"({"tasks": )" + tasks + "}"); }

    // The window is 2400 points high, which leaves room for the filters and several rows at once.
    // Calling this twice in one test gives a new screen on the same server, so request counts
    // carry on from the first.
    void show(int tab = 0, std::optional<std::string> category = std::nullopt) {
        ui = app.show(inRouteStack(View(TaskListView(tab, std::move(category)))), {390, 2400});
        ui->settle();
    }
    // A load asks for the Available list once, so this count tells how many loads got as far as
    // sending that request.
    int marketLoads() { return app.server->count("GET", marketPath); }
    Pairs lastMarketQuery() { return app.server->last("GET", marketPath).query; }
    // The name is the localization key of the tab, the same text that the picker reports as its
    // value.
    void tab(const std::string& name) { ui->pick(ofKind(ViewKind::picker), name); }
};

// A task without an id appears as "?", so it still takes its place in a compared order.
std::vector<std::string> ids(const std::vector<TaskDocument>& tasks) {
    std::vector<std::string> out;
    for (const auto& t : tasks) out.push_back(t.id.value_or("?"));
    return out;
}

} // namespace

TEST(TaskListOrders, NewestFirstAsTextStableWithAbsentDatesLast) {
    // "a" and "d" have the same time and stay in the order given. "b" has no date and "e" an empty
    // one; both sort last and keep their order, so an empty date ranks like an absent one.
    const auto tasks = TundoCoders::decode<std::vector<TaskDocument>>(
        R"([{"id": "a", "created_at": "2026-01-02T00:00:00Z"}, {"id": "b"}, {"id": "c", "created_at": "2026-03-01T00:00:00Z"},
            {"id": "d", "created_at": "2026-01-02T00:00:00Z"}, {"id": "e", "created_at": ""}])");
    EXPECT_EQ(ids(TaskListView::newestCreatedFirst(tasks)), (std::vector<std::string>{"c", "a", "d", "b", "e"}));

    // The sort uses the paid date and falls back to the creation date. The keys are then z April,
    // y March, x February and w none. Although x was created in May, its earlier payment puts it
    // behind y.
    const auto invoices = TundoCoders::decode<std::vector<DirectInvoice>>(
        R"([{"id": "x", "created_at": "2026-05-01", "paid_at": "2026-02-01"}, {"id": "y", "created_at": "2026-03-01"},
            {"id": "z", "paid_at": "2026-04-01"}, {"id": "w"}])");
    std::vector<std::string> order;
    for (const auto& i : TaskListView::newestPaidFirst(invoices)) order.push_back(i.id);
    EXPECT_EQ(order, (std::vector<std::string>{"z", "y", "x", "w"}));
}

TEST_F(TaskListViewTest, OneLoadAsksForAllFourListsAndTheActiveTabShowsItsTasks) {
    active(R"([{"id": "t1", "title": "Fix fence"}, {"title": "No id"}])");
    show();
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);
    const auto mine = app.server->requestsTo("GET", minePath);
    // The entries are read by index next, so a wrong count has to stop the test here.
    ASSERT_EQ(mine.size(), 2u);
    // The active list is requested before the history list. The order of the lists decides which
    // failure ends a load, as a later test shows.
    EXPECT_EQ(mine[0].query, (Pairs{{"status", activeStatuses}}));
    EXPECT_EQ(mine[1].query, (Pairs{{"status", historyStatuses}}));
    EXPECT_EQ(app.server->last("GET", invoicesPath).query, (Pairs{{"status", "paid"}, {"limit", "50"}}));
    // Filters that are not set are missing from the query; they are not sent with empty values.
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"limit", "50"}}));
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "task.list.tab.active");

    ui->tap(withText("Fix fence"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
    ui->back();
    ui->tap(withText("No id"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
}

TEST_F(TaskListViewTest, TheRouteOpensItsTabAndCategory) {
    available(R"([{"id": "t2", "title": "Walk the dog", "category": "Pet Care"}])");
    // Both the tab and the category come from the route. The category is sent with its display
    // name, "Pet Care", not as a slug.
    show(2, "Pet Care");
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "task.list.tab.available");
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"category", "Pet Care"}, {"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withText("Walk the dog")));
    EXPECT_TRUE(ui->exists(withKey("tasks.search_placeholder")));

    // Back from a task, the route's tab and chip return and the lists load again.
    ui->tap(withText("All"));
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"limit", "50"}}));
    // The user's own choices now differ from the route in both tab and chip. What is seen after
    // coming back can therefore only stem from the route's values being applied again.
    tab("task.list.tab.active");
    ui->tap(withLabel("Create task"));
    ui->back();
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "task.list.tab.available");
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"category", "Pet Care"}, {"limit", "50"}}));
}

TEST_F(TaskListViewTest, AnotherTabNumberShowsTheAvailableListWithoutFilters) {
    available(R"([{"id": "t2", "title": "Walk the dog"}])");
    // No tab has this number, so the picker shows no selection. The content falls back to the
    // Available list, but the search fields belong to the real Available tab and stay away.
    show(5);
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "");
    EXPECT_TRUE(ui->exists(withText("Walk the dog")));
    EXPECT_FALSE(ui->exists(withKey("tasks.search_placeholder")));
}

TEST_F(TaskListViewTest, EmptyTabsSaySoAndTheAvailableOneOffersPosting) {
    show();
    EXPECT_TRUE(ui->exists(withKey("No active tasks.")));
    EXPECT_TRUE(ui->exists(withSystemImage("checklist")));
    tab("task.list.tab.available");
    EXPECT_TRUE(ui->exists(withKey("No open tasks near you.")));
    // The button of the empty state opens the posting route with an empty argument.
    ui->tap(withKey("home.post_task"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::createTask("")))));
}

TEST_F(TaskListViewTest, PickingATabReloadsAllFourLists) {
    show();
    tab("task.list.tab.history");
    // Two loads with two requests each, active and history, make four requests to this path.
    EXPECT_EQ(app.server->requestsTo("GET", minePath).size(), 4u);
    EXPECT_EQ(app.server->count("GET", invoicesPath), 2);
    EXPECT_EQ(marketLoads(), 2);
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);  // the profile only once
}

TEST_F(TaskListViewTest, AProfileCityFillsTheFieldAndTheListsFollowAfterThePause) {
    // The doubled backslash leaves an escape for the JSON decoder, which turns it into a tab. The
    // city arrives with a space and a tab in front and two spaces behind, and all of them have to
    // be trimmed.
    profileCity(" \\tHalifax  ");
    show();
    // Filling in the city counts as a filter change, so the lists wait for the pause. Loading
    // right away would first ask for a list without the city and then ask again.
    EXPECT_EQ(marketLoads(), 0);
    // The pause is 350 ms: at 349 nothing has been sent, and one more millisecond sends the
    // request.
    ui->advance(349ms);
    EXPECT_EQ(marketLoads(), 0);
    ui->advance(1ms);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"city", "Halifax"}, {"limit", "50"}}));
    tab("task.list.tab.available");
    EXPECT_EQ(ui->find(withKey("tasks.any_city")).value(), "Halifax");
}

TEST_F(TaskListViewTest, ABlankProfileCityOrAFailedProfileLoadsAtOnce) {
    // Spaces alone are trimmed to nothing, so the field stays empty, no pause starts and the query
    // has no city.
    profileCity("   ");
    show();
    EXPECT_EQ(marketLoads(), 1);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"limit", "50"}}));

    // This second screen runs on the same server, so its single load brings the count to 2. The
    // clock is not advanced, which shows that a failed profile does not delay the lists either.
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Profile unavailable");
    show();
    EXPECT_EQ(marketLoads(), 2);
    EXPECT_FALSE(ui->exists(withText("Profile unavailable")));
}

TEST_F(TaskListViewTest, FailuresShowOnlyWhileNoTaskIsListed) {
    app.server->onError("GET", marketPath, 500, "server_error", "Tasks unavailable", 1);
    show();
    // The other lists are empty, so there is no task to keep on screen and the error of the
    // Available list is shown, even though the Active tab is open.
    EXPECT_TRUE(ui->exists(withText("Tasks unavailable")));
    // The market error was good for one answer. With a task in the active list, the retry succeeds
    // and has something to show.
    active(R"([{"id": "t1", "title": "Fix fence"}])");
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Fix fence")));

    // A failed reload keeps the tasks and shows no error.
    app.server->onError("GET", invoicesPath, 500, "server_error", "Invoices unavailable");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Fix fence")));
    EXPECT_FALSE(ui->exists(withText("Invoices unavailable")));
}

TEST_F(TaskListViewTest, TheFirstFailureInListOrderEndsTheLoadAndCancelsTheRequestsStillWaiting) {
    // The invoices fail while the Available list is still on its way: the load ends at once.
    app.server->onError("GET", invoicesPath, 500, "server_error", "Invoices unavailable", 1);
    // The held answer contains a task, so accepting it after the load has ended would be visible
    // on screen.
    available(R"([{"id": "t9", "title": "Paint the shed"}])");
    app.server->hold("GET", marketPath);
    show();
    EXPECT_TRUE(ui->exists(withText("Invoices unavailable")));
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    // The answer is let go only after the error is showing. It belongs to a load that is over and
    // must not change the screen.
    app.server->release("GET", marketPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Paint the shed")));

    // A failure of a later list waits for the answers before it.
    app.server->onError("GET", marketPath, 500, "server_error", "Tasks unavailable", 1);
    // Now the Available list fails at once while the invoices, which come earlier in the order,
    // are still out. The screen keeps showing progress, because an earlier list could still fail
    // and its error would take precedence.
    app.server->hold("GET", invoicesPath);
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Tasks unavailable")));
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // The invoices' single error was used up above, so they now answer with the empty list. Only
    // then does the failure of the Available list come through.
    app.server->release("GET", invoicesPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("Tasks unavailable")));
}

TEST_F(TaskListViewTest, WithOnlyInvoicesTheHistoryTabShowsTheErrorOfAFailedReload) {
    // Invoices do not count as listed tasks. After the failed reload the screen has no task to
    // keep, so the error replaces the invoice as well.
    invoices(R"([{"id": "i1", "description": "Garden", "helper_payout_cents": 1000}])");
    show(1);
    EXPECT_TRUE(ui->exists(withText("Garden")));
    app.server->onError("GET", marketPath, 500, "server_error", "Tasks unavailable");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Tasks unavailable")));
    EXPECT_FALSE(ui->exists(withText("Garden")));
}

// ---- filters ---------------------------------------------------------------------

TEST_F(TaskListViewTest, TypingIsSentOnceAfterAPauseWithBothFields) {
    show(2);
    // Later checks compare with this count, so they do not depend on how many loads opening the
    // screen took.
    const int before = marketLoads();
    // The five changes are 200 ms apart and take a second in all. No gap reaches 350 ms, since
    // each change starts the pause afresh, and so nothing is sent.
    for (const char* prefix : {"f", "fe", "fen", "fenc", "fence"}) {
        ui->replaceText(withKey("tasks.search_placeholder"), prefix);
        ui->advance(200ms);
    }
    // This change comes 200 ms after the last keystroke and starts the pause again. Both fields
    // share one pause, so a single request carries the keyword and the trimmed city.
    ui->replaceText(withKey("tasks.any_city"), " Halifax ");
    EXPECT_EQ(marketLoads(), before);
    ui->advance(349ms);
    EXPECT_EQ(marketLoads(), before);
    ui->advance(1ms);
    EXPECT_EQ(marketLoads(), before + 1);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"city", "Halifax"}, {"q", "fence"}, {"limit", "50"}}));

    // Spaces alone send nothing; a clear button empties its field and reloads after the pause.
    ui->replaceText(withKey("tasks.search_placeholder"), "   ");
    ui->advance(350ms);
    // The keyword trims to nothing, so "q" is left out of the query while the city stays.
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"city", "Halifax"}, {"limit", "50"}}));
    ui->tap(withLabel("Clear city filter"));
    EXPECT_EQ(ui->find(withKey("tasks.any_city")).value(), "");
    // The clear button exists only while its field has text.
    EXPECT_FALSE(ui->exists(withLabel("Clear city filter")));
    ui->advance(350ms);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withLabel("Clear search")));  // the keyword field still holds its spaces
}

TEST_F(TaskListViewTest, ChipsReloadAtOnceAndASecondTapGoesBackToAll) {
    show(2);
    ui->tap(withText("Pet Care"));
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"category", "Pet Care"}, {"limit", "50"}}));
    // The selected chip is recognised by its text colour, which changes along with the colour of
    // "All".
    EXPECT_EQ(ui->find(withText("Pet Care")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
    EXPECT_EQ(ui->find(withText("All")).foregroundStyle(), ShapeStyle(tundoInk()));
    // Tapping the chosen chip removes the category. Like the first tap, it sends the request
    // without any pause.
    ui->tap(withText("Pet Care"));
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"limit", "50"}}));
    const int loads = marketLoads();
    ui->tap(withText("All"));
    EXPECT_EQ(marketLoads(), loads);  // All while All is chosen changes nothing
}

TEST_F(TaskListViewTest, FiltersSurviveATabChange) {
    show(2);
    ui->tap(withText("Cleaning"));
    // The tab is changed before the pause for this text is over, so the test also covers a keyword
    // that has not been sent through its own pause yet.
    ui->replaceText(withKey("tasks.search_placeholder"), "airport");
    tab("task.list.tab.active");
    EXPECT_FALSE(ui->exists(withKey("tasks.search_placeholder")));
    // The search fields are no longer on screen, yet after the pause the latest request carries
    // both the chip and the keyword.
    ui->advance(350ms);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"category", "Cleaning"}, {"q", "airport"}, {"limit", "50"}}));
    tab("task.list.tab.available");
    EXPECT_EQ(ui->find(withKey("tasks.search_placeholder")).value(), "airport");
    EXPECT_EQ(ui->find(withText("Cleaning")).foregroundStyle(), ShapeStyle(tundoOnPrimary()));
}

// ---- history ----------------------------------------------------------------------

TEST_F(TaskListViewTest, HistoryWithNothingShowsOnlyTheEmptyState) {
    // With neither tasks nor invoices, one empty state replaces both sections, headers included.
    show(1);
    EXPECT_TRUE(ui->exists(withKey("No task history yet.")));
    EXPECT_FALSE(ui->exists(withKey("tasks.outside_invoices")));
}

TEST_F(TaskListViewTest, HistorySectionsAndInvoiceCards) {
    // The older task comes first in the answer, so the position check passes only if the screen
    // sorts the tasks itself.
    history(R"([{"id": "h1", "title": "Old", "created_at": "2026-01-01T00:00:00Z"},
                {"id": "h2", "title": "New", "created_at": "2026-02-01T00:00:00Z"}])");
    // i1 has an empty description and no date, so it needs the default title and sorts last
    // although it comes first in the answer. i2 has no payout or currency and is shown as "$0
    // CAD".
    invoices(R"([{"id": "i1", "description": "", "helper_payout_cents": 12345, "currency": "USD"},
                 {"id": "i2", "description": "Gutters", "paid_at": "2026-05-01"}])");
    show(1);
    EXPECT_LT(ui->find(withText("New")).frame().y, ui->find(withText("Old")).frame().y);
    EXPECT_TRUE(ui->exists(withKey("tasks.outside_invoices")));
    EXPECT_TRUE(ui->exists(withText("Outside-job invoice")));
    EXPECT_TRUE(ui->exists(withText("$123.45 USD")));
    EXPECT_EQ(ui->find(withText("$0 CAD")).foregroundStyle(), ShapeStyle(tundoPrimary()));
    // Both cards carry the paid label, including i1, which has no paid_at. The label does not
    // depend on that date.
    EXPECT_EQ(ui->count(withKey("tasks.paid")), 2u);
    EXPECT_LT(ui->find(withText("Gutters")).frame().y, ui->find(withText("Outside-job invoice")).frame().y);
    ui->tap(withText("Gutters"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::directInvoiceDetail("i2")))));
}

TEST_F(TaskListViewTest, OneEmptyHistorySectionKeepsItsHeaderAndLine) {
    // One invoice is enough to keep the history layout, so the task section shows its own empty
    // line. The second half of the test turns this round with a reload.
    invoices(R"([{"id": "i1", "description": "Gutters"}])");
    show(1);
    EXPECT_TRUE(ui->exists(withKey("tasks.no_completed")));
    EXPECT_TRUE(ui->exists(withText("Gutters")));

    invoices("[]");
    history(R"([{"id": "h1", "title": "Old"}])");
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Old")));
    EXPECT_TRUE(ui->exists(withKey("tasks.outside_invoices_empty")));
}

// ---- loads cut short ------------------------------------------------------------

TEST_F(TaskListViewTest, ALoadReplacedByTheRouteTabShowsNoError) {
    // Holding the Available list keeps the first load unfinished until the route's tab replaces
    // it. Without the hold it could complete before anything cut it short.
    app.server->hold("GET", marketPath);
    show(2);
    // The first load, started before the route's tab was set, was cut short: no error block for it.
    EXPECT_FALSE(ui->exists(withKey("common.retry")));
    // The load that took over is still waiting for the held list, so progress is the right thing
    // to show.
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", marketPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("No open tasks near you.")));
}

TEST_F(TaskListViewTest, AProfileCityIsStillAskedForWhenTheFirstLoadWasCutShort) {
    profileCity("Halifax");
    // The profile answer is held, so the first load is cut short before the city is known. The
    // profile may count as loaded only once it has answered, or the city would never reach the
    // field.
    app.server->hold("GET", "/api/users/me");
    show(2);
    app.server->release("GET", "/api/users/me");
    ui->settle();
    // The city from the late profile starts the usual pause, so the clock has to move on before
    // the lists are requested with it.
    ui->advance(350ms);
    EXPECT_EQ(lastMarketQuery(), (Pairs{{"status", "open"}, {"city", "Halifax"}, {"limit", "50"}}));
    EXPECT_EQ(ui->find(withKey("tasks.any_city")).value(), "Halifax");
}

TEST_F(TaskListViewTest, ALongListMakesOnlyTheRowsNearTheView) {
    // All three lists get 200 tasks, because each tab has its own list and could lose its lazy row
    // building separately from the others.
    active(manyTasks(200, "open"));
    history(manyTasks(200, "completed"));
    available(manyTasks(200, "open"));
    for (int tab : {0, 1, 2}) {
        SCOPED_TRACE(tab);
        // The window is 844 points high instead of the 2400 of show(), since a tall window would
        // bring far more rows near the view. Inside this loop the name "tab" is the number and
        // hides the helper function.
        ui = app.show(inRouteStack(View(TaskListView(tab, std::nullopt))), {390, 844});
        ui->settle();
        expectOnlyRowsNearTheView(*ui, 200);
        // The driver still finds every row.
        EXPECT_TRUE(ui->exists(withText("Task 199")));
    }
}
