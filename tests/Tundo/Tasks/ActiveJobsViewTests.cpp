// The helper's active jobs: the one list call, the cards with their next slot
// and pay, the loading, error and empty states.

#include "Tundo/Tasks/ActiveJobsView.h"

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

// Checks the helper's active jobs on two levels. The static text helpers, for the next slot and
// for the pay, get decoded JSON and are compared case by case; the screen itself runs against a
// fake server that can hold, answer or fail the one list call. Answers must be registered before
// show(), since the screen loads as soon as it appears. Taps are verified by the route text that
// the surrounding stack displays.
constexpr const char* kPath = "/api/agreements";

AgreementDocument agreement(const std::string& json) { return TundoCoders::decode<AgreementDocument>(json); }

// Returns an optional because nextScheduledSlot takes one; an agreement may have no schedule at
// all.
std::optional<AgreementSchedule> schedule(const std::string& json) { return TundoCoders::decode<AgreementSchedule>(json); }

class ActiveJobsViewTest : public ::testing::Test {
protected:
    // Dates, times and amounts are compared as text, so locale and zone are fixed for each test.
    ActiveJobsViewTest() : locale("en_US", "UTC") { app.signIn(); }

    // Settling runs the first load as far as the server lets it: to the cards or a failure
    // normally, to the progress view when the call is held.
    std::unique_ptr<ScreenDriver> show() {
        auto ui = app.show(inRouteStack(ActiveJobsView{}));
        ui->settle();
        return ui;
    }

    // Declared before the harness, so it is in force when the app is built and is undone only
    // after the app is gone.
    LocaleScope locale;
    AppHarness app;
};

} // namespace

TEST_F(ActiveJobsViewTest, NextSlotIsTheEarliestChosenProposal) {
    struct Case {
        const char* schedule;
        std::optional<std::string> shown;
    };
    const Case cases[] = {
        {R"({"selected_slot_ids": ["a"]})", std::nullopt},
        {R"({"proposals": [{"id": "a", "start_at": "x"}], "selected_slot_ids": []})", std::nullopt},
        {R"({"proposals": [{"id": "a", "start_at": "2024-05-02T10:00:00Z", "end_at": "2024-05-02T12:00:00Z"},
                           {"id": "b", "start_at": "2024-05-01T09:00:00Z", "end_at": "2024-05-01T11:30:00Z"},
                           {"id": "c", "start_at": "2024-04-01T09:00:00Z", "end_at": "2024-04-01T10:00:00Z"}],
            "selected_slot_ids": ["a", "b", "zz"]})",
         "Next: May 1, 2024, 9:00\u202FAM → May 1, 2024, 11:30\u202FAM"},
        // Two chosen ids, none proposed: the count.
        {R"({"proposals": [{"id": "c", "start_at": "2024-04-01T09:00:00Z"}], "selected_slot_ids": ["a", "b"]})", "2 scheduled"},
        // The earliest chosen slot has no end.
        {R"({"proposals": [{"id": "a", "start_at": "2024-05-01T09:00:00Z"}, {"id": "b", "start_at": "2024-06-01T09:00:00Z", "end_at": "2024-06-01T10:00:00Z"}],
            "selected_slot_ids": ["a", "b"]})",
         "2 scheduled"},
        // A slot without a start is never picked.
        {R"({"proposals": [{"id": "a", "end_at": "2024-05-01T10:00:00Z"}], "selected_slot_ids": ["a"]})", "1 scheduled"},
        // Times without a zone are shown as their first 16 characters.
        {R"({"proposals": [{"id": "a", "start_at": "2024-05-01T10:00:00", "end_at": "2024-05-01T11:00:00"}], "selected_slot_ids": ["a"]})",
         "Next: 2024-05-01T10:00 → 2024-05-01T11:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule);
        EXPECT_EQ(ActiveJobsView::nextScheduledSlot(schedule(c.schedule)), c.shown);
    }
    EXPECT_EQ(ActiveJobsView::nextScheduledSlot(std::nullopt), std::nullopt);
}

TEST_F(ActiveJobsViewTest, PayTextTakesTheFirstRuleThatApplies) {
    // An hourly amount comes first, then a plain amount, credits, trade and finally TBD. The
    // currency is the compensation's own, else the budget's, else CAD. Whole amounts have no
    // decimals, while 45.5 becomes 45.50. An empty trade text still counts as a trade, since its
    // presence decides.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "TBD"},
        {R"({"terms": {}})", "TBD"},
        {R"({"terms": {"comp": {"pricing_type": "hourly", "amount": 30, "max_spend": 120, "currency": "USD"}}})",
         "$30 USD/hr · max $120 USD"},
        {R"({"terms": {"comp": {"pricing_type": "hourly", "amount": 30, "budget": {"currency": "EUR"}}}})", "€30 EUR/hr"},
        {R"({"terms": {"comp": {"amount": 45}}})", "$45 CAD"},
        {R"({"terms": {"comp": {"amount": 45.5, "budget": {"currency": "SEK"}}}})", "kr45.50 SEK"},
        // Hourly without an amount falls through to credits, trade or TBD.
        {R"({"terms": {"comp": {"pricing_type": "hourly", "credits": 12}}})", "12 cr"},
        {R"({"terms": {"comp": {"pricing_type": "hourly", "trade": ""}}})", "Trade"},
        {R"({"terms": {"comp": {"pricing_type": "hourly"}}})", "TBD"},
    };
    for (const auto& [json, text] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(ActiveJobsView::compText(agreement(json)), text);
    }
}

TEST_F(ActiveJobsViewTest, AsksForTheHelpersJobsInFlightAndShowsTheirCards) {
    app.server->onData("GET", kPath, R"({"agreements": [
        {"id": "a1", "task_id": "t1", "status": "in_progress", "task_title": "Move a couch", "task_city": "Toronto",
         "other_user_name": "  Jane  Doe ", "terms": {"comp": {"amount": 80}}},
        {"id": "a2", "status": "scheduled", "task_city": "", "other_user_name": "   "}]})");
    // Keeps the registered answer back so that the loading state can be checked before the cards.
    app.server->hold("GET", kPath);
    auto ui = show();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    app.server->release("GET", kPath);
    ui->settle();

    auto request = app.server->last("GET", kPath);
    // The statuses travel as one comma-separated value. Comparing the whole map also catches an
    // extra parameter.
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{
                                 {"role", "helper"},
                                 {"status", "pending_payment,scheduled,in_progress,completion_payment_pending"},
                                 {"limit", "50"}}));
    EXPECT_TRUE(ui->exists(withText("Move a couch")));
    // Surplus blanks in the stored name are dropped and the last name is shortened to its initial.
    EXPECT_TRUE(ui->exists(withText("Jane D.")));
    EXPECT_TRUE(ui->exists(withText("Toronto")));
    EXPECT_TRUE(ui->exists(withText("$80 CAD")));
    // The second agreement has no title, so its card shows this text and is tapped by it below.
    EXPECT_TRUE(ui->exists(withKey("active_jobs.fallback")));
    // No name line for a blank name, no city line for an empty city.
    EXPECT_EQ(ui->count(ofKind(ViewKind::text) && withText("")), 0u);

    ui->tap(withText("Move a couch"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("t1")))));
    ui->back();
    // This job has no task id either; its card still opens the detail route, with an empty id.
    ui->tap(withKey("active_jobs.fallback"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::taskDetail("")))));
}

TEST_F(ActiveJobsViewTest, WithoutJobsTheEmptyStateOffersFindWork) {
    // An answer without the agreements list counts as no jobs, not as a failure.
    app.server->onData("GET", kPath, "{}");
    auto ui = show();
    EXPECT_TRUE(ui->exists(withKey("active_jobs.empty")));
    ui->tap(withKey("home.tool_find_work"));
    EXPECT_TRUE(ui->exists(withText(describe(Route::tasks(2, std::nullopt)))));
}

TEST_F(ActiveJobsViewTest, AFirstFailureShowsTheErrorWithRetryALaterOneKeepsTheCards) {
    app.server->onData("GET", kPath, R"({"agreements": [{"id": "a1", "task_title": "Paint"}]})");
    // The final 1 limits the error to one call, so the retry gets the answer registered above.
    app.server->onError("GET", kPath, 503, "unavailable", "Jobs are resting", 1);
    auto ui = show();
    EXPECT_TRUE(ui->exists(withText("Jobs are resting")));
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Paint")));

    app.server->onError("GET", kPath, 500, "server_error", "Down again");
    // With cards on screen a failed reload is silent: they stay and the message is not shown.
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withText("Paint")));
    EXPECT_FALSE(ui->exists(withText("Down again")));
}
