// The poster's task history: the two calls side by side, the order of tasks
// and invoices, the outcome filter and the failure rules.

#include "Tundo/Tasks/TaskHistoryView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LazyRowsProbe.h"
#include "tests/Tundo/Tasks/ManyTasks.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The fixture stubs its answers under these two paths, and the tests count, hold and inspect
// requests by the same constants, so a stub and the assertion about it cannot name different
// endpoints.
constexpr const char* kTasks = "/api/tasks/mine";
constexpr const char* kInvoices = "/api/direct-invoices/mine";

// Each row covers one rule. t3 and t4 share a creation time, so their order shows whether the sort
// is stable. t5 has the latest creation time but an empty title, so it would come first if it were
// not dropped. t6 has no dates at all. t1 has different creation and completion days, which shows
// which of the two a row prints.
constexpr const char* kTaskList = R"({"tasks": [
    {"id": "t1", "title": "Old done", "status": "completed", "created_at": "2024-01-01T00:00:00Z", "completed_at": "2024-01-05T10:00:00Z"},
    {"id": "t2", "title": "Cancelled one", "status": "cancelled", "created_at": "2024-03-01T00:00:00Z"},
    {"id": "t3", "title": "Expired one", "status": "expired", "created_at": "2024-02-01T00:00:00Z"},
    {"id": "t4", "title": "Closed one", "status": "closed", "created_at": "2024-02-01T00:00:00Z"},
    {"id": "t5", "title": "", "status": "completed", "created_at": "2025-01-01T00:00:00Z"},
    {"id": "t6", "title": "No date", "status": "archived"}]})";

// i1 is created before i2 but paid after i2's creation, so sorting by creation alone would reverse
// them. i2 has no description, currency, payout or paid date and exercises the fallbacks.
constexpr const char* kInvoiceList = R"({"invoices": [
    {"id": "i1", "description": "Garden", "currency": "USD", "helper_payout_cents": 12345, "created_at": "2024-01-01", "paid_at": "2024-06-01"},
    {"id": "i2", "created_at": "2024-05-01"}]})";

// An absent title becomes "-", so an unexpected untitled task shows up in the comparison. An empty
// title stays an empty string.
std::vector<std::string> titles(const std::vector<TaskDocument>& tasks) {
    std::vector<std::string> shown;
    for (const auto& task : tasks) shown.push_back(task.title.value_or("-"));
    return shown;
}

// Signs in and stubs both lists before each test body runs. A test that needs another answer
// replaces the stub before it calls show(). The locale is declared before the app, so it is in
// force while the app is built and until after the app is gone.
class TaskHistoryViewTest : public ::testing::Test {
protected:
    TaskHistoryViewTest() : locale("en_US", "UTC") {
        app.signIn();
        app.server->onData("GET", kTasks, kTaskList);
        app.server->onData("GET", kInvoices, kInvoiceList);
    }

    // The route stack lets a tap push a detail route that the test can read and leave again. After
    // settle() the load has ended, unless the test holds one of its answers.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(TaskHistoryView{}));
        ui->settle();
        return ui;
    }

    LocaleScope locale;
    AppHarness app;
};

} // namespace

TEST_F(TaskHistoryViewTest, TitledTasksNewestCreatedFirstAndFiltersByOutcome) {
    // Six tasks are decoded and five come back: t5 is missing because of its empty title, although
    // its 2025 date is the newest.
    auto all = TaskHistoryView::historyOrder(TundoCoders::decode<TasksEnvelope>(kTaskList).tasks.value());
    // Equal creation times keep the answer's order; no date comes last.
    EXPECT_EQ(titles(all), (std::vector<std::string>{"Cancelled one", "Expired one", "Closed one", "Old done", "No date"}));
    // A filter matches its own status and nothing near it: "Closed one" and the archived "No date"
    // do not count as completed, so they appear under "all" but under neither filter checked here.
    EXPECT_EQ(titles(TaskHistoryView::tasksFor(all, "completed")), (std::vector<std::string>{"Old done"}));
    EXPECT_EQ(titles(TaskHistoryView::tasksFor(all, "expired")), (std::vector<std::string>{"Expired one"}));
    EXPECT_EQ(TaskHistoryView::tasksFor(all, "all").size(), 5u);

    auto invoices = TundoCoders::decode<DirectInvoicesListEnvelope>(kInvoiceList).invoices.value();
    // The invoices are requested as paid, so they belong to the completed outcome as a whole. Even
    // i2, which has no paid date, passes this filter, and the cancelled and expired filters leave
    // none.
    EXPECT_EQ(TaskHistoryView::invoicesFor(invoices, "completed").size(), 2u);
    EXPECT_TRUE(TaskHistoryView::invoicesFor(invoices, "cancelled").empty());
    EXPECT_TRUE(TaskHistoryView::invoicesFor(invoices, "expired").empty());
}

TEST_F(TaskHistoryViewTest, ShowsTasksWithTheirDayAndPaidInvoicesNewestPaidFirst) {
    // The hold must be in place before the screen appears. The task answer then arrives while the
    // invoices are still out, which is the state the progress check needs.
    app.server->hold("GET", kInvoices);
    auto ui = show();
    // Both calls go out at once; nothing is shown before both have ended.
    EXPECT_EQ(app.server->count("GET", kTasks), 1);
    EXPECT_EQ(app.server->count("GET", kInvoices), 1);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kInvoices);
    ui->settle();

    // The two queries are compared whole, so an added, missing or reordered status makes the test
    // fail.
    EXPECT_EQ(app.server->last("GET", kTasks).query,
              (std::map<std::string, std::string>{{"status", "completed,cancelled,closed,expired,archived"}}));
    EXPECT_EQ(app.server->last("GET", kInvoices).query, (std::map<std::string, std::string>{{"status", "paid"}, {"limit", "50"}}));
    // The day comes from completed_at, January 5, and not from created_at, January 1. The text
    // depends on the locale and time zone that the fixture sets.
    EXPECT_TRUE(ui->exists(withText("Completed Jan 5, 2024")));
    // 12345 cents are shown as 123.45 with the invoice's own currency. The next line is i2, where
    // an absent payout counts as 0 and an absent currency as CAD.
    EXPECT_TRUE(ui->exists(withText("$123.45 USD")));
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    EXPECT_TRUE(ui->exists(withKey("tasks.outside_invoice_default")));
    // Paid in June, created in January: before the one created in May.
    EXPECT_LT(ui->find(withText("Garden")).frame().y, ui->find(withKey("tasks.outside_invoice_default")).frame().y);

    ui->tap(withText("Garden"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::directInvoiceDetail("i1")))));
    // The pushed detail has to be left first, since the task row belongs to the list beneath it.
    ui->back();
    ui->tap(withText("Old done"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
}

TEST_F(TaskHistoryViewTest, FilterChipsRedrawOnly) {
    auto ui = show();
    // Under the cancelled filter the invoice section stays on screen but has nothing to list, so
    // its own empty line appears beside the matching task.
    ui->tap(withKey("common.cancelled"));
    EXPECT_TRUE(ui->exists(withText("Cancelled one")));
    EXPECT_FALSE(ui->exists(withText("Old done")));
    EXPECT_TRUE(ui->exists(withKey("tasks.outside_invoices_empty")));
    ui->tap(withKey("common.completed"));
    EXPECT_TRUE(ui->exists(withText("Garden")));
    // The stub now holds a different list, without "Expired one". If the next chip tap loaded
    // again, that row would disappear and the request count would rise to 2.
    app.server->onData("GET", kTasks, R"({"tasks": [{"title": "Closed", "status": "closed"}]})");
    ui->tap(withKey("common.expired"));
    EXPECT_TRUE(ui->exists(withText("Expired one")));
    EXPECT_EQ(app.server->count("GET", kTasks), 1);
}

TEST_F(TaskHistoryViewTest, AFilterWithoutMatchesShowsTheNoTasksLine) {
    // One closed task keeps the screen out of its overall empty state, yet the completed filter
    // matches nothing. That combination is what brings up the line for an empty filter.
    app.server->onData("GET", kTasks, R"({"tasks": [{"title": "Closed", "status": "closed"}]})");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Closed")));
    ui->tap(withKey("common.completed"));
    EXPECT_TRUE(ui->exists(withKey("tasks.no_completed")));
}

TEST_F(TaskHistoryViewTest, NothingFinishedShowsOnlyTheEmptyState) {
    // An object without the list key is a successful answer with an absent list, and the screen
    // treats it as having no entries. With both lists empty, the filter chips are left out too.
    app.server->onData("GET", kTasks, "{}");
    app.server->onData("GET", kInvoices, "{}");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("task_history.empty")));
    EXPECT_FALSE(ui->exists(withKey("common.all")));
}

TEST_F(TaskHistoryViewTest, AFailedInvoiceCallIsSilentAFailedTaskCallIsNot) {
    // The invoices are optional to this screen: when their call fails, the tasks still show and
    // the section looks the same as one without invoices.
    app.server->onError("GET", kInvoices, 500, "server_error", "Invoices down");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Old done")));
    EXPECT_TRUE(ui->exists(withKey("tasks.outside_invoices_empty")));
    EXPECT_FALSE(ui->exists(withText("Invoices down")));

    // Now the roles are swapped. The first load left no invoices on screen, so "Garden" could only
    // come from the answer of this reload, and its absence shows that a failed task call discards
    // that answer.
    app.server->onError("GET", kTasks, 503, "unavailable", "Tasks down");
    app.server->onData("GET", kInvoices, kInvoiceList);
    ui->pullToRefresh();
    // The rows stay, the message shows under them, the invoices of that load are dropped.
    EXPECT_TRUE(ui->exists(withText("Old done")));
    EXPECT_TRUE(ui->exists(withText("Tasks down")));
    EXPECT_FALSE(ui->exists(withText("Garden")));
}

TEST_F(TaskHistoryViewTest, AFirstFailureShowsTheErrorStateAndRetryLoads) {
    // The last argument limits the error to one answer. The retry then gets the fixture's task
    // list without a new stub.
    app.server->onError("GET", kTasks, 503, "unavailable", "Tasks down", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Tasks down")));
    // With no earlier rows to keep, the error takes the place of the whole content, chips
    // included.
    EXPECT_FALSE(ui->exists(withKey("common.all")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Old done")));
    EXPECT_FALSE(ui->exists(withText("Tasks down")));
}

TEST_F(TaskHistoryViewTest, ALongListMakesOnlyTheRowsNearTheView) {
    app.server->onData("GET", kTasks, R"({"tasks": )" + manyTasks(200, "completed") + "}");
    // This test passes a window size instead of using show(), because which rows count as near the
    // view depends on the height. At 844 points most of the 200 rows lie outside it.
    auto ui = app.show(inRouteStack(TaskHistoryView{}), {390, 844});
    ui->settle();
    expectOnlyRowsNearTheView(*ui, 200);
    // The invoices after the tasks are there, and the driver still finds every row.
    EXPECT_TRUE(ui->exists(withText("Garden")));
    EXPECT_TRUE(ui->exists(withText("Task 0")));
}
