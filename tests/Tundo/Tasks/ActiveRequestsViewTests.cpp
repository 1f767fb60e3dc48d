// The helper's requests to take tasks: the list, its status filter, the rows
// and withdrawing a pending request.

#include "Tundo/Tasks/ActiveRequestsView.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/LocaleScope.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Runs the list of the helper's own requests against one shared sample answer and checks
// filtering, row texts, navigation and withdrawal. Chips work on the rows already loaded, whereas
// a successful withdrawal fetches the list again; the tests tell these apart by counting calls on
// the fake server. A failure shows as a full error when there are no rows and as a banner above
// them otherwise.
constexpr const char* kPath = "/api/task-requests/mine";

// The rows differ in where the ids are: r1 has its task id at the top level, r2 and r3 only inside
// the task, r4 has none, and the last row lacks its own id. Tests address withdraw buttons by
// position, so a new or reordered pending row shifts their indexes.
constexpr const char* kRequests = R"({"requests": [
    {"id": "r1", "task_id": "t1", "status": "pending", "task": {"title": "Walk Rex", "city": "Toronto"},
     "requested_amount": 25, "message": "Happy to help"},
    {"id": "r2", "status": "accepted", "task": {"id": "t2", "title": "Paint fence"}, "requested_amount": 40.5,
     "requested_currency": "USD", "message": ""},
    {"id": "r3", "status": "pending", "task": {"id": "t3", "title": "Rake leaves"}},
    {"id": "r4", "status": "expired"},
    {"status": "pending", "task_id": "t5", "task": {"title": "No id"}}]})";

class ActiveRequestsViewTest : public ::testing::Test {
protected:
    // The sample is registered for every test; a test that needs another answer registers it again
    // before show().
    ActiveRequestsViewTest() : locale("en_US", "UTC") {
        app.signIn();
        app.server->onData("GET", kPath, kRequests);
    }

    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(ActiveRequestsView{}));
        ui->settle();
        return ui;
    }

    LocaleScope locale;
    AppHarness app;
};

} // namespace

TEST_F(ActiveRequestsViewTest, FilterKeepsExactStatusesAndAllKeepsEverything) {
    auto requests = TundoCoders::decode<MyRequestsEnvelope>(kRequests).requests.value();
    auto ids = [&](const std::string& filter) {
        std::vector<std::string> kept;
        // A dash stands in for a missing id, so that the row without one is still counted in the
        // comparisons.
        for (const auto& r : ActiveRequestsView::filtered(requests, filter)) kept.push_back(r.id.value_or("-"));
        return kept;
    };
    EXPECT_EQ(ids("all"), (std::vector<std::string>{"r1", "r2", "r3", "r4", "-"}));
    EXPECT_EQ(ids("pending"), (std::vector<std::string>{"r1", "r3", "-"}));
    EXPECT_EQ(ids("accepted"), (std::vector<std::string>{"r2"}));
    EXPECT_TRUE(ids("declined").empty());
}

TEST_F(ActiveRequestsViewTest, RowsShowTaskStatusOfferAndMessage) {
    app.server->hold("GET", kPath);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kPath);
    ui->settle();

    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    EXPECT_TRUE(ui->exists(withText("Toronto")));
    // r1 names no currency and falls back to CAD. r2 below brings its own, and its 40.5 is written
    // with two decimals.
    EXPECT_TRUE(ui->exists(withText("Your offer: $25 CAD")));
    EXPECT_TRUE(ui->exists(withText("Your offer: $40.50 USD")));
    EXPECT_TRUE(ui->exists(withText("\"Happy to help\"")));
    EXPECT_EQ(ui->count(withText("\"\"")), 0u);  // an empty message has no quote line
    // r4 has no task and therefore no title to show.
    EXPECT_TRUE(ui->exists(withKey("active_requests.fallback")));
    EXPECT_TRUE(ui->exists(withText("Expired")));  // a status of its own keeps its pill
    // Withdraw on pending requests with a task id: r1, r3 and the one without id.
    EXPECT_EQ(ui->count(withKey("active_requests.withdraw")), 3u);
}

TEST_F(ActiveRequestsViewTest, ChipsFilterWithoutReloading) {
    auto ui = show();
    // The count is taken after the first load, so the final check fails on any request caused by a
    // chip.
    const int loads = app.server->count("GET", kPath);
    ui->tap(withKey("common.accepted"));
    EXPECT_TRUE(ui->exists(withText("Paint fence")));
    EXPECT_FALSE(ui->exists(withText("Walk Rex")));
    EXPECT_FALSE(ui->exists(withText("Expired")));
    ui->tap(withKey("common.declined"));
    // An empty filter result has its own text, distinct from the one for having no requests at
    // all.
    EXPECT_TRUE(ui->exists(withKey("active_requests.none_for_filter")));
    EXPECT_TRUE(ui->exists(withKey("common.all")));  // the chips stay
    EXPECT_FALSE(ui->exists(withKey("active_requests.empty")));
    ui->tap(withKey("common.all"));
    EXPECT_TRUE(ui->exists(withText("Expired")));
    EXPECT_EQ(app.server->count("GET", kPath), loads);
}

TEST_F(ActiveRequestsViewTest, RowsOpenTheirTaskByTaskIdElseTheTasksId) {
    auto ui = show();
    // r2 has no task_id, so the id inside its task, t2, is used. r4 has neither and opens the
    // route with an empty id.
    ui->tap(withText("Paint fence"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t2")))));
    ui->back();
    ui->tap(withText("Expired"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
}

TEST_F(ActiveRequestsViewTest, WithdrawSendsTheTaskIdAndReloads) {
    // The wildcard accepts a withdrawal for any task; the exact path counted below proves that t3
    // was the one sent.
    app.server->onData("DELETE", "/api/tasks/*/request", R"({"success": true})");
    auto ui = show();
    const int loads = app.server->count("GET", kPath);
    // Positions count withdraw buttons, not rows: r2 is accepted and has none, so the second
    // button belongs to r3.
    ui->tap(withKey("active_requests.withdraw").nth(1));
    EXPECT_EQ(app.server->count("DELETE", "/api/tasks/t3/request"), 1);
    EXPECT_EQ(app.server->count("GET", kPath), loads + 1);
    // The sample still lists r3 as pending after the reload, so its button is back and must not be
    // left disabled by the finished withdrawal.
    EXPECT_TRUE(ui->find(withKey("active_requests.withdraw").nth(1)).isEnabled());
}

TEST_F(ActiveRequestsViewTest, ARequestWithoutIdCannotBeWithdrawn) {
    auto ui = show();
    // The third button is that of the row without an id. The first one staying enabled shows that
    // this is decided for each row.
    EXPECT_FALSE(ui->find(withKey("active_requests.withdraw").nth(2)).isEnabled());
    EXPECT_TRUE(ui->find(withKey("active_requests.withdraw").nth(0)).isEnabled());
}

TEST_F(ActiveRequestsViewTest, AFailedWithdrawalShowsTheBannerAndRetryReloads) {
    app.server->onError("DELETE", "/api/tasks/t1/request", 409, "conflict", "Already accepted");
    auto ui = show();
    const int loads = app.server->count("GET", kPath);
    ui->tap(withKey("active_requests.withdraw").first());
    EXPECT_TRUE(ui->exists(withKey("list.showing_older_data")));
    EXPECT_TRUE(ui->exists(withText("Already accepted")));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
    // A refused withdrawal does not reload: the rows stay as they were and the button can be
    // tapped again.
    EXPECT_EQ(app.server->count("GET", kPath), loads);
    EXPECT_TRUE(ui->find(withKey("active_requests.withdraw").first()).isEnabled());

    // Retry in the banner fetches the list and clears the banner.
    ui->tap(withKey("common.retry"));
    EXPECT_EQ(app.server->count("GET", kPath), loads + 1);
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
}

TEST_F(ActiveRequestsViewTest, EmptyAndFailedFirstLoads) {
    app.server->onData("GET", kPath, "{}");
    {
        // The inner scope ends this screen before the next one is opened on the same app.
        auto ui = show();
        EXPECT_TRUE(ui->exists(withKey("active_requests.empty")));
        EXPECT_FALSE(ui->exists(withKey("common.all")));
    }
    app.server->onData("GET", kPath, kRequests);
    app.server->onError("GET", kPath, 500, "server_error", "No requests today", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("No requests today")));
    // The banner speaks of older data, and after a failed first load there is none.
    EXPECT_FALSE(ui->exists(withKey("list.showing_older_data")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Walk Rex")));
}
