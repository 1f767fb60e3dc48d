// The task detail model's actions on an agreement: the bodies they send,
// the checks before a call, completion by the server's answer, and the
// offer adjustment's own checks.

#include "tests/Tundo/TaskDetail/TaskDetailModelHarness.h"

#include "TundoCoreNetwork/TundoExpensesApi.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;

namespace {

// The ids here are the ones the expected paths are built from: t1 for calls on the task and a1 for
// calls on the agreement.
const std::string kWithAgreement =
    R"({"task": {"id": "t1", "status": "in_progress"}, "is_owner": true, "agreement": {"id": "a1", "status": "in_progress"}})";

} // namespace

// Runs one table of actions through the same steps: answer the call, run the action, then compare
// the body, the number of reloads and the notice. Bodies are compared as exact text, so the order
// of the keys counts too.
TEST(TaskDetailAgreementActions, EachCallSendsItsBodyAndShowsItsTextAfterTheReload) {
    struct Case {
        std::string name;
        // Takes the model as an argument instead of capturing one, so the table can be built once
        // and run against a new model for each case.
        std::function<platform::Task<void>(TaskDetailViewModel&)> action;
        std::string method, path, body, notice;
    };
    const std::vector<Case> cases = {
        {"cancel", [](auto& m) { return m.cancelAgreement("a1"); }, "POST", "/api/agreements/a1/cancel", "<none>", "Agreement cancelled."},
        {"completion request", [](auto& m) { return m.requestCompletion(); }, "POST", "/api/tasks/t1/request-completion", "<none>",
         "Completion requested."},
        {"no-show", [](auto& m) { return m.reportNoShow("a1", "helper"); }, "POST", "/api/agreements/a1/no_show", R"({"who":"helper"})",
         "No-show reported."},
        {"cap", [](auto& m) { return m.editSpendCap("a1", 150.5); }, "POST", "/api/agreements/a1/cap", R"({"max_spend":150.5})",
         "Spend cap updated."},
        {"extension without note", [](auto& m) { return m.requestExtension("a1", 30, 0, ""); }, "POST", "/api/agreements/a1/extension/request",
         R"({"added_minutes":30,"added_amount":0})", "Extension requested."},
        {"extension with a blank note", [](auto& m) { return m.requestExtension("a1", 45, 12.5, "  "); }, "POST",
         "/api/agreements/a1/extension/request", R"({"added_minutes":45,"added_amount":12.5,"note":"  "})", "Extension requested."},
        {"approve extension", [](auto& m) { return m.approveExtension("a1", "e1"); }, "POST", "/api/agreements/a1/extension/approve",
         R"({"extension_id":"e1"})", "Extension approved."},
        {"decline extension", [](auto& m) { return m.declineExtension("a1", "e1"); }, "POST", "/api/agreements/a1/extension/decline",
         R"({"extension_id":"e1"})", "Extension declined."},
        {"approve expense", [](auto& m) { return m.approveTaskExpense("x1"); }, "POST", "/api/expenses/x1/approve", "<none>", "Expense approved."},
        {"reject expense", [](auto& m) { return m.rejectTaskExpense("x1"); }, "POST", "/api/expenses/x1/reject", "<none>", "Expense rejected."},
        {"propose time", [](auto& m) { return m.addAgreementScheduleSlot("a1", "2025-03-14T15:30:00Z", "2025-03-14T14:00:00Z"); }, "POST",
         "/api/agreements/a1/schedule/add", R"({"start_at":"2025-03-14T15:30:00Z","end_at":"2025-03-14T14:00:00Z"})", "Time proposed."},
        {"remove time", [](auto& m) { return m.removeAgreementScheduleSlot("a1", "s1"); }, "POST", "/api/agreements/a1/schedule/remove",
         R"({"slot_id":"s1"})", "Time removed."},
        {"confirm two", [](auto& m) { return m.selectAgreementSchedule("a1", {"s2", "s1"}); }, "POST", "/api/agreements/a1/schedule/select",
         R"({"slot_ids":["s2","s1"]})", "Time confirmed."},
        {"confirm none", [](auto& m) { return m.selectAgreementSchedule("a1", {}); }, "POST", "/api/agreements/a1/schedule/select",
         R"({"slot_ids":[]})", "Time confirmed."},
        {"claim slot", [](auto& m) { return m.claimScheduleSlot("s1"); }, "POST", "/api/tasks/t1/slots/s1/claim", "<none>", "Schedule slot claimed."},
        {"release slot", [](auto& m) { return m.unclaimScheduleSlot("s1"); }, "POST", "/api/tasks/t1/slots/s1/unclaim", "<none>",
         "Schedule slot released."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case, so the load count starts at 0 and no notice is carried over
        // from the case before.
        TaskDetailModelHarness h(kWithAgreement);
        // One answer serves all the cases. The expense is complete, so the two expense actions can
        // decode it. The payment action and decline code are there to show that these actions
        // ignore them: no payment may be pending at the end.
        h.app.server->onData(c.method, c.path, R"({"expense": {"id": "x1", "amount": 1, "currency": "CAD", "is_tax_deductible": true},
                                                   "payment_action": {"client_secret": "x"}, "decline_code": "d"})");
        h.run(c.action(*h.model));
        EXPECT_EQ(h.body(c.method, c.path), c.body);
        // The harness starts with its detail in place, so this one load is the reload made after
        // the action succeeded.
        EXPECT_EQ(h.loads(), 1);
        EXPECT_EQ(h.notice(), "success: " + c.notice);
        EXPECT_FALSE(*h.model->isActing);
        // The answer did carry a client secret, but acting on it is left to completion.
        EXPECT_FALSE(h.model->pendingPaymentIntent->has_value());
    }
}

// A refused call differs from a successful one in three ways: the server's own message becomes the
// notice, there is no reload, and the detail on the screen is the one from before. The acting flag
// is cleared in both cases.
TEST(TaskDetailAgreementActions, ARefusedCallShowsTheMessageAndKeepsTheDetail) {
    TaskDetailModelHarness h(kWithAgreement);
    h.app.server->onError("POST", "/api/agreements/a1/extension/request", 422, "invalid", "Too short");
    h.run(h.model->requestExtension("a1", 10, 0, ""));
    EXPECT_EQ(h.notice(), "error: Too short");
    EXPECT_EQ(h.loads(), 0);
    EXPECT_FALSE(*h.model->isActing);
    EXPECT_EQ(h.model->detail->value().agreement->id, "a1");
}

TEST(TaskDetailAgreementActions, ASuccessThatFailsToReloadStillShowsItsText) {
    TaskDetailModelHarness h(kWithAgreement);
    h.app.server->onData("POST", "/api/agreements/a1/cancel", "{}");
    // Set before the action runs, because the action itself asks for the detail again once the
    // cancel has gone through.
    h.app.server->onError("GET", TaskDetailModelHarness::detailPath, 500, "server_error", "Reload failed");
    h.run(h.model->cancelAgreement("a1"));
    // The cancel did happen, so its text wins over "Reload failed". The old detail stays in place,
    // which is why the status below still reads in_progress.
    EXPECT_EQ(h.notice(), "success: Agreement cancelled.");
    EXPECT_EQ(h.model->detail->value().agreement->status, "in_progress");
}

TEST(TaskDetailAgreementActions, AnInvalidCapIsRefusedOnTheScreen) {
    // NaN compares false with every number, so a check for cap <= 0 alone would let it pass; it
    // needs its own case beside zero and a negative value.
    for (double cap : {0.0, -3.0, std::nan("")}) {
        TaskDetailModelHarness h(kWithAgreement);
        // Raised beforehand to show that the refusal comes before the model touches the flag. An
        // early return that cleared it would wrongly free the controls of another action still
        // running.
        h.model->isActing = true;
        h.run(h.model->editSpendCap("a1", cap));
        EXPECT_EQ(h.notice(), "error: Spend cap must be a positive number.") << cap;
        EXPECT_EQ(h.calls("POST", "/api/agreements/a1/cap"), 0);
        EXPECT_TRUE(*h.model->isActing) << "the flag is left as it was";
    }
}

TEST(TaskDetailAgreementActions, AnExpenseAlwaysBelongsToTheAgreementAndIsBilledToTheClient) {
    TaskDetailModelHarness h(kWithAgreement);
    h.app.server->onData("POST", "/api/expenses", R"({"expense": {"id": "x1", "amount": 4, "currency": "USD", "is_tax_deductible": false}})");
    // The request names the agreement "other" and asks not to bill the client. The body must say
    // a1 and bill_to_client true all the same, because the model sets both itself. Optionals
    // without a value leave their keys out of the body.
    ExpenseCreateRequest request{"fuel", 4, "USD", "Gas", "2025-03-14", "other", std::nullopt, false, false, std::nullopt};
    h.run(h.model->submitTaskExpense("a1", request));
    EXPECT_EQ(h.body("POST", "/api/expenses"),
              R"({"category":"fuel","amount":4,"currency":"USD","description":"Gas","date":"2025-03-14","agreement_id":"a1",)"
              R"("is_tax_deductible":false,"bill_to_client":true})");
    EXPECT_EQ(h.notice(), "success: Expense sent for approval.");

    // An answer that does not decode is a failure, although the server took it.
    h.app.server->onData("POST", "/api/expenses", R"({"expense": {"id": "x2"}})");
    // With a value present the receipt_url key has to appear in the body, where the first call
    // left it out.
    request.receiptUrl = "https://r.example/1";
    request.notes = "n";
    h.run(h.model->submitTaskExpense("a1", request));
    EXPECT_NE(h.body("POST", "/api/expenses").find(R"("receipt_url":"https://r.example/1")"), std::string::npos);
    // The second answer gives the expense an id but no amount or currency, so it cannot be decoded
    // and the notice turns into an error.
    EXPECT_EQ(h.model->noticeIsError.get(), true);
    // This is still the one reload of the first call; the failed second one adds none.
    EXPECT_EQ(h.loads(), 1);
}

TEST(TaskDetailAgreementActions, SharingTheAddressSendsItTrimmedAndRefusesABlankOne) {
    TaskDetailModelHarness h(kWithAgreement);
    // Nothing but spaces and a line break, so trimming leaves an empty address and the call is
    // never made.
    h.model->addressInput = " \n ";
    h.run(h.model->shareAddress("a1"));
    EXPECT_EQ(h.notice(), "error: Enter the exact address.");
    EXPECT_EQ(h.calls("POST", "/api/agreements/a1/share-address"), 0);

    h.app.server->onData("POST", "/api/agreements/a1/share-address", "{}");
    h.model->addressInput = "  12 Elm St \n";
    h.run(h.model->shareAddress("a1"));
    EXPECT_EQ(h.body("POST", "/api/agreements/a1/share-address"), R"({"exact_address":"12 Elm St"})");
    // Trimming applies to the value sent. The field keeps the text just as it was typed, even
    // after a success.
    EXPECT_EQ(*h.model->addressInput, "  12 Elm St \n");
    EXPECT_EQ(h.notice(), "success: Address shared.");
}

// The answer's status decides first, and the decline code matters only under
// completion_payment_pending. So "completed" with a decline code is still a success, and a decline
// code without a status gives the plain "Task marked complete."
TEST(TaskDetailAgreementActions, CompletionFollowsTheServersAnswer) {
    struct Case {
        std::string answer;
        int reloads;
        std::string notice;
        bool payment;
    };
    // Under completion_payment_pending a client secret that is not empty opens a payment, with no
    // reload and no new notice. With an empty or absent secret the payment has failed, and the
    // text names the decline code if there is one. The status is matched by exact case:
    // "Completed" is not "completed" and falls through to the plain text.
    const std::vector<Case> cases = {
        {R"({"status": "completed", "decline_code": "x"})", 1, "success: Payment captured. Job completed.", false},
        {R"({"status": "completion_payment_pending", "payment_action": {"client_secret": "pi_1_secret", "payment_intent_id": "pi_1"}})", 0,
         "success: before", true},
        {R"({"status": "completion_payment_pending", "payment_action": {"client_secret": ""}, "decline_code": "card_declined"})", 1,
         "error: Payment declined (card_declined). Update card and try again.", false},
        {R"({"status": "completion_payment_pending", "payment_action": {}})", 1,
         "error: Payment failed. Update your card on file and try again.", false},
        {R"({"status": "Completed"})", 1, "success: Task marked complete.", false},
        {R"({"decline_code": "card_declined"})", 1, "success: Task marked complete.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        TaskDetailModelHarness h(kWithAgreement);
        // Puts a known text in place, so the case that must leave the notice alone can be told
        // from one that clears it or sets its own.
        h.model->notice = std::string("before");
        h.app.server->onData("POST", "/api/agreements/a1/complete", c.answer);
        h.run(h.model->completeAgreement("a1"));
        EXPECT_EQ(h.loads(), c.reloads);
        EXPECT_EQ(h.notice(), c.notice);
        EXPECT_FALSE(*h.model->isActing);
        EXPECT_EQ(h.model->pendingPaymentIntent->has_value(), c.payment);
        // The checks below read the pending payment, which has a value in just one of the cases.
        if (!c.payment) continue;
        // Fields not named here stay at their defaults in the expected value; the secret and the
        // intent id come from the answer, the display name from the model.
        TundoPaymentIntentConfig expected;
        expected.clientSecret = "pi_1_secret";
        expected.merchantDisplayName = "Tundo task completion";
        expected.paymentIntentId = "pi_1";
        // Two steps: the first star reads the Published, the second the optional inside it. The
        // check above has shown that the optional holds a value.
        EXPECT_EQ(**h.model->pendingPaymentIntent, expected);
        EXPECT_EQ(*h.model->pendingPaymentKind, std::optional<std::string>("completion"));
    }
}

TEST(TaskDetailAgreementActions, ConfirmingTheCompletionPaymentNeedsTheLoadedAgreement) {
    // With no agreement in the detail there is nothing to confirm: no request goes out and no
    // notice is shown.
    TaskDetailModelHarness none(R"({"task": {"id": "t1"}})");
    none.run(none.model->confirmCompletionPayment());
    EXPECT_TRUE(none.app.server->requests().empty());
    EXPECT_EQ(none.notice(), "none");

    // An agreement without an id is treated the same way, even with the status that asks for the
    // payment, since the path cannot be built without the id.
    TaskDetailModelHarness noId(R"({"task": {"id": "t1"}, "agreement": {"status": "completion_payment_pending"}})");
    noId.run(noId.model->confirmCompletionPayment());
    EXPECT_TRUE(noId.app.server->requests().empty());

    // The id comes from the loaded detail, and confirming posts to the same complete call as
    // before. The agreement here is in_progress, so the pending status is not a condition for the
    // call.
    TaskDetailModelHarness h(kWithAgreement);
    h.app.server->onData("POST", "/api/agreements/a1/complete", R"({"status": "completed"})");
    h.run(h.model->confirmCompletionPayment());
    EXPECT_EQ(h.calls("POST", "/api/agreements/a1/complete"), 1);
}

TEST(TaskDetailAgreementActions, AdjustingTheOfferChecksTheOwnRequestAndTheAmount) {
    struct Case {
        std::string detail;
        double amount;
        std::string message;
        std::string result;  // the body sent, else the error notice
    };
    // The two details differ in the mode alone: fixed needs an amount above zero, trade does not.
    const std::string fixed = R"({"task": {"id": "t1", "comp": {"mode": "fixed"}}, "my_request": {"id": "r9"}})";
    const std::string trade = R"({"task": {"id": "t1", "comp": {"mode": "trade"}}, "my_request": {"id": "r9"}})";
    // A missing request and a request without an id give the same message. A task without a mode
    // counts as paid, so -1 is refused there. For a trade the amount is dropped from the body and
    // not sent as 0. The message is sent as typed: an empty one stays as "" and outer spaces are
    // kept.
    const std::vector<Case> cases = {
        {R"({"task": {"id": "t1"}})", 10, "x", "error: Could not find your existing offer."},
        {R"({"task": {"id": "t1"}, "my_request": {}})", 10, "x", "error: Could not find your existing offer."},
        {fixed, 0, "x", "error: Enter an amount greater than zero."},
        {R"({"task": {"id": "t1"}, "my_request": {"id": "r9"}})", -1, "x", "error: Enter an amount greater than zero."},
        {fixed, 45.5, "", R"({"amount":45.5,"message":""})"},
        {trade, 0, " as typed ", R"({"message":" as typed "})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail + " " + std::to_string(c.amount));
        TaskDetailModelHarness h(c.detail);
        h.app.server->onData("PATCH", "/api/task-requests/r9", R"({"request": {"id": "r9"}})");
        // Raised in advance so that the refused cases can show the flag was not touched.
        h.model->isActing = true;
        h.run(h.model->adjustOffer(c.amount, c.message));
        // Asking rfind to look from position 0 makes this a test for the prefix. The expected
        // bodies start with a brace, so they take the other branch.
        if (c.result.rfind("error: ", 0) == 0) {
            EXPECT_EQ(h.notice(), c.result);
            EXPECT_TRUE(h.app.server->requests().empty());
            EXPECT_TRUE(*h.model->isActing) << "a refused adjustment leaves the flag alone";
        } else {
            EXPECT_EQ(h.body("PATCH", "/api/task-requests/r9"), c.result);
            EXPECT_EQ(h.notice(), "success: Offer updated.");
        }
    }

    TaskDetailModelHarness notLoaded;
    // Clears the detail to stand for a screen that has not loaded yet. The own request is read
    // from the detail, so the message is the same as when there is no request.
    notLoaded.model->detail = std::nullopt;
    notLoaded.run(notLoaded.model->adjustOffer(10, "x"));
    EXPECT_EQ(notLoaded.notice(), "error: Could not find your existing offer.");
}

TEST(TaskDetailAgreementActions, ARequestBeforeTheDetailLoadsCountsAsPaid) {
    TaskDetailModelHarness h;
    h.model->detail = std::nullopt;
    // Without a detail the mode is unknown, and the amount is then required as for a paid task.
    // "abc" is not a number, so the request is refused before the flag is raised or a call is
    // made.
    h.model->requestAmount = std::string("abc");
    h.run(h.model->requestTask());
    EXPECT_EQ(h.notice(), "error: Enter the amount you're asking for.");
    EXPECT_FALSE(*h.model->isActing);
    EXPECT_TRUE(h.app.server->requests().empty());
}
