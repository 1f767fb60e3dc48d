// The matching tasks screen: rows that open the task, the empty block that
// leads to the skills, and the failure blocks of a first load and a refresh.

#include "Tundo/Tasks/MatchingTasksView.h"

#include "Tundo/Shell/Route.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LazyRowsProbe.h"
#include "tests/Tundo/Tasks/ManyTasks.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Drives the matching tasks screen against a scripted server and checks what it shows. A test
// first sets the answer for the one GET path, then calls show(), which mounts the screen and lets
// its first load finish unless the path is held. The harness keeps the server and the navigation
// path, so an answer set later in a test serves the next load of the same screen.
constexpr const char* path = "/api/matching-tasks";

class MatchingTasksViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    // Declared after app, so the driver is destroyed before the harness that made it.
    std::unique_ptr<ScreenDriver> ui;

    void answer(const std::string& tasks) { app.server->onData("GET", path, R"({"tasks": )" + tasks + "}"); }
    void show() {
        ui = app.show(inRouteStack(MatchingTasksView{}), {390, 1600});
        ui->settle();
    }
};

} // namespace

TEST_F(MatchingTasksViewTest, ProgressUntilTheAnswerThenRowsThatOpenTheTask) {
    // The two Rake tasks are equal in every field and have no id, so a count of 2 proves that rows
    // are not merged.
    answer(R"([{"id": "t1", "title": "Mow"}, {"title": "Rake", "created_at": "2026-01-01"}, {"title": "Rake", "created_at": "2026-01-01"}])");
    // The hold must come before show(), or the answer would arrive while the screen settles and
    // the progress view would be gone.
    app.server->hold("GET", path);
    show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", path);
    ui->settle();
    EXPECT_TRUE(app.server->last("GET", path).query.empty());
    EXPECT_EQ(ui->count(withText("Rake")), 2u);  // tasks without an id are listed too
    ui->tap(withText("Mow"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
}

TEST_F(MatchingTasksViewTest, NothingMatchedLeadsToTheSkills) {
    // A missing tasks key must read the same as an empty array.
    for (const char* data : {R"({"tasks": []})", R"({})"}) {
        app.server->onData("GET", path, data);
        // The first pass leaves the skills route on the path; without this reset the check for
        // exactly one route would fail.
        app.navigationPath->path = {};
        show();
        EXPECT_TRUE(ui->exists(withKey("matching_tasks.empty"))) << data;
        EXPECT_TRUE(ui->exists(withKey("helper_matching_hint")));
        ui->tap(withKey("helper_update_skills"));
        EXPECT_EQ(*app.navigationPath->path, (std::vector<Route>{Route::mySkills()}));
    }
}

TEST_F(MatchingTasksViewTest, AFailedFirstLoadOffersRetryAndAFailedRefreshKeepsTheRows) {
    answer(R"([{"id": "t1", "title": "Mow"}])");
    // The last argument limits the failure to one request, so the retry below gets the stored
    // answer with Mow.
    app.server->onError("GET", path, 503, "server_error", "Matching is down", 1);
    show();
    EXPECT_TRUE(ui->exists(withText("Matching is down")));
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Mow")));

    // The first failure is used up, so it is set again, this time with rows already on the screen.
    app.server->onError("GET", path, 503, "server_error", "Matching is down", 1);
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Mow")));
    EXPECT_TRUE(ui->exists(withKey("list.showing_older_data")));
    EXPECT_TRUE(ui->exists(withText("Matching is down")));

    // The banner's Retry loads again; a success removes the banner.
    answer(R"([])");
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
    EXPECT_TRUE(ui->exists(withKey("matching_tasks.empty")));
}

TEST_F(MatchingTasksViewTest, ALongListMakesOnlyTheRowsNearTheView) {
    answer(manyTasks(200, "open"));
    ui = app.show(inRouteStack(MatchingTasksView{}), {390, 844});
    ui->settle();
    expectOnlyRowsNearTheView(*ui, 200);
    // manyTasks counts from 0, so this is the last of the 200 rows, and it must still be found.
    EXPECT_TRUE(ui->exists(withText("Task 199")));
}
