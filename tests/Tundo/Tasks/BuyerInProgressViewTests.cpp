// The poster's tasks in progress: the one call, titled tasks only, the
// stale-data banner over kept rows and the empty state's way to post a task.

#include "Tundo/Tasks/BuyerInProgressView.h"

#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Checks the poster's list of running tasks from the request to the rows, with the fake server
// answering, holding or failing the call. Rows need a title, so an answer made up of untitled
// tasks ends in the same empty state as no answer list. The failure test walks through both forms
// of an error, first without rows and then over rows that were loaded before.
constexpr const char* kPath = "/api/tasks/mine";

class BuyerInProgressViewTest : public ::testing::Test {
protected:
    BuyerInProgressViewTest() { app.signIn(); }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(BuyerInProgressView{}));
        ui->settle();
        return ui;
    }

    AppHarness app;
};

} // namespace

TEST_F(BuyerInProgressViewTest, ListsTheTitledOpenScheduledAndRunningTasks) {
    // An empty or absent title drops the task, so t2 and t3 disappear. A title of blanks is not
    // empty and is shown untrimmed.
    app.server->onData("GET", kPath, R"({"tasks": [
        {"id": "t1", "title": "Walk Rex", "status": "open"},
        {"id": "t2", "title": "", "status": "scheduled"},
        {"id": "t3", "status": "in_progress"},
        {"title": "   ", "status": "in_progress"},
        {"title": "Paint fence", "status": "in_progress"}]})");
    app.server->hold("GET", kPath);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kPath);
    ui->settle();

    // One call asks for all three statuses in a single comma-separated value.
    EXPECT_EQ(app.server->last("GET", kPath).query, (std::map<std::string, std::string>{{"status", "open,scheduled,in_progress"}}));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_TRUE(ui->exists(withText("   ")));
    EXPECT_TRUE(ui->exists(withText("Paint fence")));
    EXPECT_FALSE(ui->exists(withKey("task.untitled")));
    EXPECT_FALSE(ui->exists(withKey("task.completed_on")));
    // This task came without an id; its row still opens the detail route, with an empty one.
    ui->tap(withText("Paint fence"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
}

TEST_F(BuyerInProgressViewTest, WithoutTitledTasksTheEmptyStateOffersToPostOne) {
    // The second answer does hold a task, but its empty title filters it out.
    for (const char* answer : {"{}", R"({"tasks": [{"id": "t1", "title": ""}]})"}) {
        SCOPED_TRACE(answer);
        app.server->onData("GET", kPath, answer);
        auto ui = show();
        EXPECT_TRUE(ui->exists(withKey("buyer_progress.empty")));
        ui->tap(withKey("home.post_task"));
        EXPECT_TRUE(ui->exists(withText(describe(Route::createTask("")))));
    }
}

TEST_F(BuyerInProgressViewTest, AFailedReloadKeepsTheRowsUnderTheBanner) {
    app.server->onData("GET", kPath, R"({"tasks": [{"id": "t1", "title": "Walk Rex"}]})");
    // Fails the first load only, so that retry reaches the answer above. Without rows the error
    // fills the screen and no banner appears.
    app.server->onError("GET", kPath, 503, "unavailable", "Tasks are resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Tasks are resting")));
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));

    // Now there are rows to keep: the same kind of failure puts the banner and its message above
    // them, and the next successful load removes it.
    app.server->onError("GET", kPath, 500, "server_error", "Down again", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withKey("list.showing_older_data")));
    EXPECT_TRUE(ui->exists(withText("Down again")));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
}
