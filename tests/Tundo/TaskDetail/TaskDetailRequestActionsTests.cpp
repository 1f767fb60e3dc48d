// The poster's actions on the task and the helper's on the request: the
// calls they send, the action pattern (reload, then the notice) and the
// checks made before a call.

#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// One open request, r1, sits on the owner's own task. Accept and Decline act on that entry, so its
// id is the one that must come back in the expected /api/task-requests/r1/... paths.
const std::string kOwnerOpen = R"({"task": {"id": "t1", "status": "open"}, "is_owner": true, "interested": [
    {"id": "r1", "amount": 50, "message": "I can help"}]})";

// `comp` is pasted in as raw JSON, so it must be a complete value such as `{"mode": "free"}`.
// `extra` lands after the task object has closed and adds top-level keys, which is why a non-empty
// `extra` has to start with a comma. No "is_owner" key is written, and the tests below get the
// helper's controls from such a detail.
std::string helperTask(const std::string& comp, const std::string& extra = "") {
    return R"({"task": {"id": "t1", "status": "open", "comp": )" + comp + "}" + extra + "}";
}

} // namespace

TEST(TaskDetailOwnerActions, EachCallReloadsThenShowsItsText) {
    struct Case {
        std::string detail, button, method, path, notice;
    };
    // Repost is tapped on a closed task, so that case cannot use the open detail the other three
    // share.
    const std::string closed = R"({"task": {"id": "t1", "status": "closed"}, "is_owner": true})";
    for (const Case& c : std::vector<Case>{
             {kOwnerOpen, "Close task", "POST", "/api/tasks/t1/close", "Task closed."},
             {closed, "Repost task", "POST", "/api/tasks/t1/repost", "Task reposted."},
             {kOwnerOpen, "Accept", "POST", "/api/task-requests/r1/accept", "Helper accepted."},
             {kOwnerOpen, "Decline", "POST", "/api/task-requests/r1/decline", "Helper declined."},
         }) {
        SCOPED_TRACE(c.button);
        TaskDetailScreen screen;
        screen.show(c.detail);
        // An answer asking for a payment changes nothing: acceptance makes no payment here.
        screen.app.server->onData(c.method, c.path, R"({"status": "ok", "payment_action": {"client_secret": "pi_x"}})");
        // The hold comes after the first load, which would otherwise be stuck too. It parks the
        // reload that follows the action, so the state between the action's answer and the end of
        // the reload can be observed.
        screen.app.server->hold("GET", TaskDetailScreen::detailPath);
        screen.ui->tap(withText(c.button));
        EXPECT_EQ(screen.app.server->count(c.method, c.path), 1);
        EXPECT_EQ(screen.body(c.method, c.path), "<none>");
        EXPECT_EQ(screen.alertText(), "none") << "the notice waits for the reload";
        screen.app.server->release("GET", TaskDetailScreen::detailPath);
        screen.ui->settle();
        // Two loads: the one made by opening the screen and the reload after the action.
        EXPECT_EQ(screen.loads(), 2);
        EXPECT_EQ(screen.alertText(), "Success: " + c.notice);
        EXPECT_FALSE(screen.ui->exists(withKey("payment_sheet.card_number")));
    }
}

TEST(TaskDetailOwnerActions, DeletingAfterTheConfirmationKeepsTheScreenEvenWhenTheReloadFails) {
    TaskDetailScreen screen;
    screen.show(kOwnerOpen);
    screen.app.server->onData("DELETE", "/api/tasks/t1", R"({"deleted": true})");
    // Set once the screen has loaded, so it is the reload after the deletion that gets the 404,
    // not the first load.
    screen.app.server->onError("GET", TaskDetailScreen::detailPath, 404, "not_found", "Task not found");
    screen.ui->tap(withText("Delete task"));
    // The button opens a confirmation whose action carries the same label, so deleting takes two
    // steps: the tap, then the choice in the alert.
    screen.ui->chooseAlertAction("Delete task");
    EXPECT_EQ(screen.app.server->count("DELETE", "/api/tasks/t1"), 1);
    // Both a success and a failed reload have something to report here. The success must win: if
    // the load's failure overwrote it, the alert would read "Error: Task not found".
    EXPECT_EQ(screen.alertText(), "Success: Task deleted.");
    EXPECT_TRUE(screen.ui->exists(withKey("task.owner_controls"))) << "the last loaded detail stays";
}

TEST(TaskDetailOwnerActions, ARefusalShowsTheServersReasonWithoutReloading) {
    TaskDetailScreen screen;
    screen.show(kOwnerOpen);
    screen.app.server->onError("POST", "/api/tasks/t1/close", 409, "conflict", "Already closed");
    screen.ui->tap(withText("Close task"));
    EXPECT_EQ(screen.alertText(), "Error: Already closed");
    // The single load is the one from opening the screen; a refused action must not add a second.
    EXPECT_EQ(screen.loads(), 1);
    EXPECT_TRUE(screen.ui->find(withText("Close task")).isEnabled()) << "no action is running any more";
}

TEST(TaskDetailHelperActions, ARequestSendsTheTrimmedMessageAndThePaidAmountAsText) {
    struct Case {
        std::string comp, message, amount, body;
    };
    // Amounts are parsed and written back as text: "40" becomes "40.0", and a decimal comma is
    // accepted, so "12,5" becomes "12.5". A message of nothing but whitespace is left out instead
    // of sent empty. Trade and free requests carry no amount key, which for free with no message
    // leaves an empty object.
    for (const Case& c : std::vector<Case>{
             {R"({"mode": "fixed", "amount": 40})", "  Happy to help\n", "40", R"({"amount":"40.0","message":"Happy to help"})"},
             {R"({"mode": "budget"})", " \n ", "12,5", R"({"amount":"12.5"})"},
             {R"({"mode": "paid"})", "", "7.25", R"({"amount":"7.25"})"},
             {R"({"mode": "trade"})", "Swap?", "letters", R"({"message":"Swap?"})"},
             {R"({"mode": "free"})", "", "", "{}"},
         }) {
        SCOPED_TRACE(c.comp);
        TaskDetailScreen screen;
        screen.show(helperTask(c.comp));
        screen.app.server->onData("POST", "/api/tasks/t1/request", "{}");
        screen.ui->typeText(withKey("task.message_optional"), c.message);
        // A case whose mode offers no amount field skips this step, and its amount then goes
        // unused.
        if (screen.ui->exists(withKey("task.your_asking_amount"))) screen.ui->replaceText(withKey("task.your_asking_amount"), c.amount);
        screen.ui->tap(withText("Request this task"));
        EXPECT_EQ(screen.body("POST", "/api/tasks/t1/request"), c.body);
        EXPECT_EQ(screen.alertText(), "Success: Request sent.");
        screen.dismissAlert();
        // Trimming applies to the body alone: the field still holds "  Happy to help\n" after
        // "Happy to help" was sent.
        EXPECT_EQ(screen.ui->find(withKey("task.message_optional")).value(), c.message) << "what was typed stays";
    }
}

TEST(TaskDetailHelperActions, APaidRequestWithoutAPositiveAmountIsRefusedBeforeAnyCall) {
    // Empty, not a number, zero and negative: the amount has to be strictly above zero.
    for (const char* amount : {"", "abc", "0", "-5"}) {
        SCOPED_TRACE(amount);
        TaskDetailScreen screen;
        // No compensation mode counts as fixed: an amount is needed.
        screen.show(helperTask("{}"));
        screen.ui->replaceText(withKey("task.your_asking_amount"), amount);
        screen.ui->tap(withText("Request this task"));
        EXPECT_EQ(screen.alertText(), "Error: Enter the amount you're asking for.");
        EXPECT_EQ(screen.app.server->count("POST", "/api/tasks/t1/request"), 0);
        screen.dismissAlert();
        // A refusal before the call must also leave no action marked as running, or the helper
        // could not correct the amount and try again.
        EXPECT_TRUE(screen.ui->find(withText("Request this task")).isEnabled());
    }
}

TEST(TaskDetailHelperActions, ARefusedRequestKeepsWhatWasTyped) {
    TaskDetailScreen screen;
    screen.show(helperTask(R"({"mode": "fixed"})"));
    screen.app.server->onError("POST", "/api/tasks/t1/request", 409, "conflict", "You already asked");
    screen.ui->typeText(withKey("task.message_optional"), "Hi");
    // A valid amount is needed to get past the local check, so that the refusal comes from the
    // server.
    screen.ui->replaceText(withKey("task.your_asking_amount"), "30");
    screen.ui->tap(withText("Request this task"));
    EXPECT_EQ(screen.alertText(), "Error: You already asked");
    EXPECT_EQ(screen.loads(), 1);
    screen.dismissAlert();
    EXPECT_EQ(screen.ui->find(withKey("task.message_optional")).value(), "Hi");
    EXPECT_EQ(screen.ui->find(withKey("task.your_asking_amount")).value(), "30");
}

TEST(TaskDetailHelperActions, WithdrawingAndAdjustingTheOwnRequest) {
    // Starts with a comma because it is handed to `helperTask` as `extra`.
    const std::string requested = R"(, "has_requested": true, "my_request": {"id": "r9", "requested_amount": 40, "message": "Hi"})";
    TaskDetailScreen screen;
    screen.show(helperTask(R"({"mode": "fixed"})", requested));
    screen.app.server->onData("PATCH", "/api/task-requests/r9", R"({"request": {"id": "r9"}})");
    screen.ui->tap(withText("Adjust offer"));
    screen.ui->replaceText(withKey("task.your_asking_amount"), "45.5");
    screen.ui->tap(withText("Save"));
    // Here the amount is a JSON number, 45.5, while a new request sends it as text. "Hi" was not
    // typed in this test: it comes from the loaded request, so adjusting the amount keeps the
    // message.
    EXPECT_EQ(screen.body("PATCH", "/api/task-requests/r9"), R"({"amount":45.5,"message":"Hi"})");
    EXPECT_EQ(screen.alertText(), "Success: Offer updated.");
    screen.dismissAlert();

    screen.app.server->onData("DELETE", "/api/tasks/t1/request", "{}");
    screen.ui->tap(withText("Withdraw"));
    // Withdrawing addresses the task, t1, while adjusting addresses the request, r9.
    EXPECT_EQ(screen.app.server->count("DELETE", "/api/tasks/t1/request"), 1);
    EXPECT_EQ(screen.alertText(), "Success: Request withdrawn.");
}
