// The agreement state card on the task detail screen: each of its controls
// reaches the screen's action and so the server, and every control waits
// while an action runs.

#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// The viewer is h1, who is also the agreement's helper, so passing false for owner gives the
// helper's view. The extra text goes inside the agreement object, right after the terms, and
// therefore has to begin with a comma.
std::string withAgreement(const std::string& status, bool owner, const std::string& extra = "") {
    return std::string(R"({"task": {"id": "t1", "status": "in_progress"}, "current_user_id": "h1", "is_owner": )") + (owner ? "true" : "false") +
           R"(, "agreement": {"id": "a1", "helper_id": "h1", "status": ")" + status +
           R"(", "terms": {"comp": {"mode": "fixed", "currency": "USD"}})" + extra + "}}";
}

} // namespace

TEST(TaskDetailAgreementCard, TheCardsButtonsReachTheServer) {
    struct Case {
        std::string detail, button, method, path, body, notice;
    };
    // The two no-show cases differ in who is reported: the owner reports the helper and the helper
    // reports the requester. The path is the same, so the body is what tells them apart.
    for (const Case& c : std::vector<Case>{
             {withAgreement("in_progress", true), "Mark complete", "POST", "/api/agreements/a1/complete", "<none>", "Task marked complete."},
             {withAgreement("in_progress", true), "Report no-show", "POST", "/api/agreements/a1/no_show", R"({"who":"helper"})",
              "No-show reported."},
             {withAgreement("in_progress", false), "Report no-show", "POST", "/api/agreements/a1/no_show", R"({"who":"requester"})",
              "No-show reported."},
             {withAgreement("in_progress", false), "Request completion", "POST", "/api/tasks/t1/request-completion", "<none>",
              "Completion requested."},
             {withAgreement("scheduled", false), "Cancel agreement", "POST", "/api/agreements/a1/cancel", "<none>", "Agreement cancelled."},
         }) {
        SCOPED_TRACE(c.button + " " + c.path);
        // A new screen for each case keeps the load count and the alert from carrying over.
        TaskDetailScreen screen;
        screen.show(c.detail);
        // An empty object is enough of an answer here. For "Mark complete" it has no status, which
        // gives the plain "Task marked complete." text.
        screen.app.server->onData(c.method, c.path, "{}");
        screen.ui->tap(withText(c.button));
        EXPECT_EQ(screen.body(c.method, c.path), c.body);
        EXPECT_EQ(screen.alertText(), "Success: " + c.notice);
        // One load when the screen is shown and one more after the action has succeeded.
        EXPECT_EQ(screen.loads(), 2);
    }
}

TEST(TaskDetailAgreementCard, ControlsWaitWhileAnActionRuns) {
    TaskDetailScreen screen;
    screen.show(withAgreement("in_progress", true));
    screen.app.server->onData("POST", "/api/agreements/a1/no_show", "{}");
    // Holds the answer back, so the action is still running while the buttons are checked. Without
    // it the tap could finish first and the buttons would be enabled again.
    screen.app.server->hold("POST", "/api/agreements/a1/no_show");
    screen.ui->tap(withText("Report no-show"));
    // The list takes in the tapped button and the others alike, since one running action blocks
    // the whole card.
    for (const char* text : {"Mark complete", "Report no-show", "Cancel agreement", "Request extension"})
        EXPECT_FALSE(screen.ui->find(withText(text)).isEnabled()) << text;
    EXPECT_TRUE(screen.ui->find(withLabel("Task options")).isEnabled()) << "the menu is not affected";
    screen.app.server->release("POST", "/api/agreements/a1/no_show");
    // Lets the answer and what follows it come through before the button is looked up again.
    screen.ui->settle();
    EXPECT_TRUE(screen.ui->find(withText("Mark complete")).isEnabled());
}

TEST(TaskDetailAgreementCard, TheOwnerSharesTheTypedAddress) {
    TaskDetailScreen screen;
    screen.show(withAgreement("scheduled", true));
    screen.app.server->onData("POST", "/api/agreements/a1/share-address", "{}");
    // The field is still empty, so the model refuses it and no call is made.
    screen.ui->tap(withText("Share address"));
    EXPECT_EQ(screen.alertText(), "Error: Enter the exact address.");
    EXPECT_EQ(screen.app.server->count("POST", "/api/agreements/a1/share-address"), 0);
    // Clears the error, so the alert read at the end can only come from the second tap.
    screen.dismissAlert();
    screen.ui->typeText(withKey("agreement.exact_address"), " 12 Elm St ");
    screen.ui->tap(withText("Share address"));
    // The typed text had a space on either side; the model trims it before sending.
    EXPECT_EQ(screen.body("POST", "/api/agreements/a1/share-address"), R"({"exact_address":"12 Elm St"})");
    EXPECT_EQ(screen.alertText(), "Success: Address shared.");
}

TEST(TaskDetailAgreementCard, ExtensionsExpensesAndProposedTimesGoThroughTheScreen) {
    TaskDetailScreen owner;
    owner.show(withAgreement("scheduled", true));
    owner.app.server->onData("POST", "/api/agreements/a1/extension/request", "{}");
    owner.ui->typeText(withKey("agreement.extra_minutes"), "30");
    owner.ui->typeText(withKey("agreement.extra_amount"), "10");
    owner.ui->tap(withText("Request extension"));
    // The typed texts are sent as numbers, without quotes, and the body has no note key because no
    // note was written.
    EXPECT_EQ(owner.body("POST", "/api/agreements/a1/extension/request"), R"({"added_minutes":30,"added_amount":10})");
    EXPECT_EQ(owner.alertText(), "Success: Extension requested.");
    owner.dismissAlert();

    owner.app.server->onData("POST", "/api/agreements/a1/schedule/add", "{}");
    // The picker is given a local time and the body is expected in UTC. The same 15:30 on both
    // sides holds where local time is UTC; two hours later gives the end at 17:30.
    const auto start = platform::localDateTime(2025, 3, 14, 15, 30, 0);
    owner.ui->setDate(withKey("partial.start"), start);
    owner.ui->setDate(withKey("task_create.slot_end"), start + std::chrono::hours(2));
    owner.ui->tap(withText("Add time"));
    EXPECT_EQ(owner.body("POST", "/api/agreements/a1/schedule/add"), R"({"start_at":"2025-03-14T15:30:00Z","end_at":"2025-03-14T17:30:00Z"})");
    EXPECT_EQ(owner.alertText(), "Success: Time proposed.");

    // The expense form is tried from the helper's side, on a screen of its own, so nothing is left
    // over from the owner's alerts.
    TaskDetailScreen helper;
    helper.show(withAgreement("in_progress", false));
    helper.app.server->onError("POST", "/api/expenses", 422, "invalid", "Receipt needed");
    helper.ui->typeText(withKey("direct_invoice.description"), "Paint");
    helper.ui->typeText(withKey("direct_invoice.amount"), "12.5");
    helper.ui->tap(withText("Add expense for approval"));
    const std::string body = helper.body("POST", "/api/expenses");
    // Neither value was typed. The agreement id and the currency match those of the agreement on
    // the screen, whose terms are in USD.
    EXPECT_NE(body.find(R"("agreement_id":"a1")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("currency":"USD")"), std::string::npos) << body;
    EXPECT_EQ(helper.alertText(), "Error: Receipt needed");
    EXPECT_EQ(helper.ui->find(withKey("direct_invoice.description")).value(), "Paint") << "a refused expense keeps what was typed";
    EXPECT_EQ(helper.ui->find(withKey("direct_invoice.amount")).value(), "12.5");
}
