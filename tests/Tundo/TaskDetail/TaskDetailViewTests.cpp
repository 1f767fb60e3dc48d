// The task detail screen itself: loading, the title, the notice inline and
// as an alert, the pre-filled inputs, the options menu and what is fetched
// again on appearance and on pull-to-refresh.

#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include "Tundo/Shell/Route.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Its title differs from the fallback "Task", so the navigation title tells whether a detail has
// been loaded.
const std::string kOpenTask = R"({"task": {"id": "t1", "title": "Fix the fence", "status": "open", "comp": {"mode": "fixed", "amount": 80}}})";

// The task's own status stays "in_progress" whatever `status` is passed, so what changes between
// cases follows from the agreement alone. `status` is pasted between quotes and must not need
// escaping.
std::string withAgreement(const std::string& status, bool owner = true) {
    return std::string(R"({"task": {"id": "t1", "title": "Fix the fence", "status": "in_progress"}, "is_owner": )") +
           (owner ? "true" : "false") + R"(, "current_user_id": "u1", "agreement": {"id": "a1", "helper_id": "h1", "status": ")" + status +
           R"("}})";
}

} // namespace

TEST(TaskDetailView, ShowsTheLoadingStateAndTheFallbackTitleUntilTheFirstAnswer) {
    TaskDetailScreen screen;
    screen.answer(kOpenTask);
    // The hold has to be in place before the screen opens, or the first answer would arrive during
    // `open` and the loading state could not be seen.
    screen.app.server->hold("GET", TaskDetailScreen::detailPath);
    screen.open();
    EXPECT_TRUE(screen.ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(screen.ui->navigation().title, "Task");
    EXPECT_EQ(screen.app.server->count("GET", TaskDetailScreen::bundlePath), 0) << "suggestions come after the detail";

    screen.app.server->release("GET", TaskDetailScreen::detailPath);
    screen.ui->settle();
    EXPECT_FALSE(screen.ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(screen.ui->navigation().title, "Fix the fence");
    // Opened without an agreement id, the detail call must carry no query at all, not an empty
    // "agreement_id".
    EXPECT_TRUE(screen.app.server->last("GET", TaskDetailScreen::detailPath).query.empty());
    EXPECT_EQ(screen.app.server->last("GET", TaskDetailScreen::bundlePath).query, (std::map<std::string, std::string>{{"limit", "5"}}));
    EXPECT_EQ(screen.alertText(), "none");
}

TEST(TaskDetailView, AsksForTheAgreementItWasOpenedWith) {
    TaskDetailScreen screen;
    screen.answer(kOpenTask);
    screen.open("a7");
    EXPECT_EQ(screen.app.server->last("GET", TaskDetailScreen::detailPath).query,
              (std::map<std::string, std::string>{{"agreement_id", "a7"}}));
}

TEST(TaskDetailView, AFailedFirstLoadIsInlineTextAndARefreshReplacesIt) {
    TaskDetailScreen screen;
    screen.app.server->onError("GET", TaskDetailScreen::detailPath, 404, "not_found", "Task not found", 1);
    screen.open();
    // With nothing loaded yet, the message takes the place of the content; an alert is used when
    // there is content to stay behind it, as the next test shows.
    EXPECT_TRUE(screen.ui->exists(withText("Task not found")));
    EXPECT_EQ(screen.alertText(), "none");
    EXPECT_EQ(screen.ui->navigation().title, "Task");

    // Replaces the failing answer, so the refresh gets the detail and has to remove the old
    // message.
    screen.answer(kOpenTask);
    screen.ui->pullToRefresh();
    EXPECT_FALSE(screen.ui->exists(withText("Task not found")));
    EXPECT_EQ(screen.ui->navigation().title, "Fix the fence");
    EXPECT_EQ(screen.alertText(), "none");
}

TEST(TaskDetailView, AFailedReloadAlertsOverTheLoadedContent) {
    TaskDetailScreen screen;
    screen.show(kOpenTask);
    // The first load has already succeeded, so this failure meets the refresh.
    screen.app.server->onError("GET", TaskDetailScreen::detailPath, 500, "server_error", "Try later", 1);
    screen.ui->pullToRefresh();
    EXPECT_EQ(screen.alertText(), "Error: Try later");
    screen.dismissAlert();
    EXPECT_EQ(screen.alertText(), "none");
    // The sections of the loaded task remain after the alert is closed: a failed reload must not
    // discard them.
    EXPECT_TRUE(screen.ui->exists(withKey("task.interested")));
    EXPECT_FALSE(screen.ui->exists(withText("Try later"))) << "the notice line went with the alert";
}

TEST(TaskDetailView, TheAskingAmountStartsFromTheBudgetOnly) {
    struct Case {
        std::string comp;
        std::string expected;
    };
    // The upper bound is preferred, so 40 to 60 gives "60"; with a lower bound alone that one is
    // used. Whole amounts have no decimals and others have two, so 25.5 becomes "25.50". An empty
    // budget, or the amount of a fixed price, leaves the field blank.
    for (const Case& c : std::vector<Case>{
             {R"({"mode": "budget", "budget": {"min": 40, "max": 60}})", "60"},
             {R"({"mode": "budget", "budget": {"min": 25.5}})", "25.50"},
             {R"({"mode": "budget", "budget": {}})", ""},
             {R"({"mode": "fixed", "amount": 90})", ""},
         }) {
        TaskDetailScreen screen;
        screen.show(R"({"task": {"id": "t1", "status": "open", "comp": )" + c.comp + "}}");
        EXPECT_EQ(screen.ui->find(withKey("task.your_asking_amount")).value(), c.expected) << c.comp;
    }

    TaskDetailScreen screen;
    screen.show(R"({"task": {"id": "t1", "status": "open", "comp": {"mode": "budget", "budget": {"max": 60}}}})");
    screen.ui->replaceText(withKey("task.your_asking_amount"), "55");
    // The budget rises from 60 to 70 while the field holds a typed "55". The reload must not fill
    // the field again, or it would overwrite what the helper entered.
    screen.answer(R"({"task": {"id": "t1", "status": "open", "comp": {"mode": "budget", "budget": {"max": 70}}}})");
    screen.ui->pullToRefresh();
    EXPECT_EQ(screen.ui->find(withKey("task.your_asking_amount")).value(), "55");
}

TEST(TaskDetailView, TheAddressFieldFollowsTheSharedAddress) {
    // `location` is raw JSON for the whole object, so "{}" gives an agreement whose terms hold no
    // exact address.
    auto scheduled = [](const std::string& location) {
        return R"({"task": {"id": "t1", "status": "in_progress"}, "is_owner": true, "agreement": {"id": "a1", "status": "scheduled", "terms": {"location": )" +
               location + "}}}";
    };
    TaskDetailScreen screen;
    screen.show(scheduled(R"({"exact_address": "12 Elm St"})"));
    auto field = withKey("agreement.exact_address");
    EXPECT_EQ(screen.ui->find(field).value(), "12 Elm St");

    screen.ui->replaceText(field, "typed");
    // The shared address wins over typed text when a reload brings a new one, the opposite of the
    // asking amount above.
    screen.answer(scheduled(R"({"exact_address": "9 Oak Ave"})"));
    screen.ui->pullToRefresh();
    EXPECT_EQ(screen.ui->find(field).value(), "9 Oak Ave");

    // An address that is no longer there clears the field; keeping the old value would show an
    // address the agreement no longer holds.
    screen.answer(scheduled("{}"));
    screen.ui->pullToRefresh();
    EXPECT_EQ(screen.ui->find(field).value(), "");
}

TEST(TaskDetailView, TheOptionsMenuFollowsTheAgreementStatus) {
    struct Case {
        std::string detail;
        bool actions, review;
    };
    // Agreement actions are open while the work is in progress, while its completion payment is
    // pending and once it is completed; a detailed review needs the completed state. Without an
    // agreement, both are disabled.
    for (const Case& c : std::vector<Case>{
             {withAgreement("pending_payment"), false, false},
             {withAgreement("in_progress"), true, false},
             {withAgreement("completion_payment_pending"), true, false},
             {withAgreement("completed"), true, true},
             {withAgreement("cancelled"), false, false},
             {kOpenTask, false, false},
         }) {
        SCOPED_TRACE(c.detail);
        TaskDetailScreen screen;
        screen.show(c.detail);
        screen.ui->tap(withLabel("Task options"));
        // The search is limited to the top layer, the opened menu, so that the same text on the
        // page behind cannot be matched instead.
        auto item = [&](const char* text) { return screen.ui->find(withText(text).inTopLayer()).isEnabled(); };
        EXPECT_EQ(item("Agreement actions"), c.actions);
        EXPECT_EQ(item("Leave detailed review"), c.review);
        EXPECT_TRUE(item("Report task"));
        // Reporting does not depend on an agreement, so the dialog has to open in each of these
        // cases, even for the plain open task.
        screen.ui->tap(withText("Report task").inTopLayer());
        EXPECT_TRUE(screen.ui->exists(withKey("task_report.why")));
    }

    TaskDetailScreen screen;
    screen.show(withAgreement("completed"));
    EXPECT_TRUE(screen.ui->chooseMenuItem(withLabel("Task options"), "Agreement actions"));
    EXPECT_TRUE(screen.ui->exists(withKey("agreement.actions.section.progress")));
    // The actions sheet has to be closed before the menu on the screen below is used again.
    ASSERT_TRUE(screen.ui->dismissSheet());
    EXPECT_TRUE(screen.ui->chooseMenuItem(withLabel("Task options"), "Leave detailed review"));
    EXPECT_TRUE(screen.ui->exists(withKey("review.overall_rating").inTopLayer()));
}

TEST(TaskDetailView, ComingBackLoadsAgainAndARefreshOnlyTheDetail) {
    TaskDetailScreen screen;
    screen.show(kOpenTask);
    EXPECT_EQ(screen.loads(), 1);
    EXPECT_EQ(screen.app.server->count("GET", TaskDetailScreen::bundlePath), 1);

    // A refresh repeats the detail call alone; the suggestions are fetched again when the screen
    // reappears, as the second half checks.
    screen.ui->pullToRefresh();
    EXPECT_EQ(screen.loads(), 2);
    EXPECT_EQ(screen.app.server->count("GET", TaskDetailScreen::bundlePath), 1);

    screen.app.navigationPath->push(Route::wallet());
    screen.ui->settle();
    screen.ui->back();
    EXPECT_EQ(screen.loads(), 3);
    EXPECT_EQ(screen.app.server->count("GET", TaskDetailScreen::bundlePath), 2);
}

TEST(TaskDetailView, ALoadCutShortByLeavingReportsNothing) {
    TaskDetailScreen screen;
    screen.show(kOpenTask);
    // Held from here on, so the load started on coming back stays unanswered while the checks
    // below run.
    screen.app.server->hold("GET", TaskDetailScreen::detailPath);
    screen.app.navigationPath->push(Route::wallet());
    screen.ui->settle();
    screen.ui->back();  // the earlier appearance's load was cut; a new one waits
    EXPECT_EQ(screen.alertText(), "none");
    EXPECT_FALSE(screen.ui->exists(ofKind(ViewKind::progress))) << "the loaded content stays during a reload";
    screen.app.server->release("GET", TaskDetailScreen::detailPath);
    screen.ui->settle();
    // Neither the load that was cut nor the one that finished may leave a notice; a cancelled load
    // reported as a failure would show up here as an alert.
    EXPECT_EQ(screen.alertText(), "none");
}

TEST(TaskDetailView, AnActionStillFinishesAfterTheScreenIsGone) {
    TaskDetailScreen screen;
    screen.show(R"({"task": {"id": "t1", "status": "open"}, "is_owner": true})");
    screen.app.server->onData("POST", "/api/tasks/t1/close", "{}");
    // The held answer keeps the action in flight while the screen is destroyed; it is released
    // afterwards, so the action has to finish without its view.
    screen.app.server->hold("POST", "/api/tasks/t1/close");
    screen.ui->tap(withText("Close task"));
    screen.ui.reset();
    screen.app.server->release("POST", "/api/tasks/t1/close");
    // With the driver gone there is no screen left to settle, so the runtime is run directly until
    // the action and its reload are done.
    screen.app.runtime.runUntilIdle();
    EXPECT_EQ(screen.loads(), 2) << "the action's reload still went out";
}

TEST(TaskDetailView, LiveLocationRunsWhileTheAgreementIsInProgressAndTheScreenShows) {
    using namespace std::chrono_literals;
    const std::string live = "/api/agreements/a1/live-location";
    TaskDetailScreen screen;
    screen.app.server->onData("GET", live, R"({"available": true, "lat": 45.5, "lng": -73.5, "display_name": "Hal"})");
    screen.show(withAgreement("in_progress", false));
    // The first position is asked for as soon as the screen shows, without waiting for an interval
    // to pass.
    EXPECT_EQ(screen.app.server->count("GET", live), 1);
    EXPECT_TRUE(screen.ui->exists(withText("Location of Hal")));
    // One interval of 30 seconds adds exactly one call.
    screen.ui->advance(30s);
    EXPECT_EQ(screen.app.server->count("GET", live), 2);

    screen.app.navigationPath->push(Route::wallet());
    screen.ui->settle();
    // Three intervals' worth of time, so a poll still running behind the wallet would raise the
    // count well above 2.
    screen.ui->advance(90s);
    EXPECT_EQ(screen.app.server->count("GET", live), 2) << "stopped while the screen is covered";

    screen.ui->back();
    EXPECT_EQ(screen.app.server->count("GET", live), 3) << "started again on coming back";

    // The refresh brings the finished agreement while the screen is still showing, so it is the
    // status, not leaving the screen, that has to end the polling. The 60 seconds that follow
    // would hold two more calls.
    screen.answer(withAgreement("completed", false));
    screen.ui->pullToRefresh();
    screen.ui->advance(60s);
    EXPECT_EQ(screen.app.server->count("GET", live), 3) << "a finished agreement stops it";
}
