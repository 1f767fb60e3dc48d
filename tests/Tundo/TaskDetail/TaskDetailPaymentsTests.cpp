// Card authorisation, tips and the payment sheet's outcome on the task
// detail model, and the whole way through the payment sheet on the screen.

#include "tests/Tundo/TaskDetail/TaskDetailModelHarness.h"
#include "tests/Tundo/TaskDetail/TaskDetailScreen.h"

#include "tests/Tundo/Support/FakePaymentService.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Checks payments first on the model alone and then through the screen with its payment sheet. An
// action asks the server for an intent and keeps it on the model together with a kind. When the
// sheet ends, that kind decides the notice, whether the detail is loaded again and whether the
// typed tip is cleared. Model tests hand the outcome in directly, while screen tests reach it by
// typing a card and tapping. Server answers have to be scripted before the step that asks for
// them.
const std::string kPending = R"({"task": {"id": "t1"}, "is_owner": true, "agreement": {"id": "a1", "status": "pending_payment"}})";
// The terms are in EUR, not the CAD used as a default, so a tip's currency can be traced back to
// the agreement.
const std::string kCompleted = R"({"task": {"id": "t1"}, "is_owner": true, "agreement": {"id": "a1", "status": "completed",
    "terms": {"comp": {"mode": "fixed", "currency": "EUR"}}}})";

} // namespace

TEST(TaskDetailPayments, AuthorisingACardPreparesASetUpIntentWithoutReloading) {
    TaskDetailModelHarness h(kPending);
    // An older notice is put in place to show that preparing the intent neither clears nor
    // replaces it.
    h.model->notice = std::string("earlier");
    h.app.server->onData("POST", "/api/payments/agreement/a1/setup-intent",
                         R"({"client_secret": "seti_1_secret", "customer_id": "cus_1", "ephemeral_key": "ek_1", "currency": "USD"})");
    h.run(h.model->authorizeCardForHourly());
    // An ASSERT, because the next line dereferences twice: once for the model's field and once for
    // the optional inside it.
    ASSERT_TRUE(h.model->pendingPaymentIntent->has_value());
    const TundoPaymentIntentConfig& config = **h.model->pendingPaymentIntent;
    EXPECT_TRUE(config.isSetupIntent);
    EXPECT_EQ(config.merchantDisplayName, "Tundo \u2014 authorize card");
    EXPECT_EQ(config.clientSecret, "seti_1_secret");
    EXPECT_EQ(*h.model->pendingPaymentKind, std::optional<std::string>("authorize"));
    EXPECT_EQ(h.notice(), "success: earlier");
    // The harness sets the detail directly instead of fetching it, so the count starts at zero and
    // any load seen here would come from the action.
    EXPECT_EQ(h.loads(), 0);
    EXPECT_FALSE(*h.model->isActing);
}

TEST(TaskDetailPayments, AuthorisingWithoutAUsableIntentOrAgreement) {
    TaskDetailModelHarness empty(kPending);
    // The request succeeds, but an empty client secret counts as having no intent, so the user
    // gets an error and no sheet is prepared.
    empty.app.server->onData("POST", "/api/payments/agreement/a1/setup-intent", R"({"client_secret": ""})");
    empty.run(empty.model->authorizeCardForHourly());
    EXPECT_EQ(empty.notice(), "error: Stripe is not available right now.");
    EXPECT_FALSE(empty.model->pendingPaymentIntent->has_value());

    TaskDetailModelHarness refused(kPending);
    refused.app.server->onError("POST", "/api/payments/agreement/a1/setup-intent", 402, "payment_required", "No customer");
    refused.run(refused.model->authorizeCardForHourly());
    EXPECT_EQ(refused.notice(), "error: No customer");
    // The acting flag has to drop on the error path too, not just after a success.
    EXPECT_FALSE(*refused.model->isActing);

    // Without an agreement there is no id to put in the path: the action ends before any request
    // and says nothing.
    TaskDetailModelHarness none(R"({"task": {"id": "t1"}})");
    none.run(none.model->authorizeCardForHourly());
    EXPECT_TRUE(none.app.server->requests().empty());
    EXPECT_EQ(none.notice(), "none");
    EXPECT_FALSE(none.model->pendingPaymentIntent->has_value());
}

TEST(TaskDetailPayments, ATipNeedsAPositiveAmountAndTravelsInTheAgreementsCurrency) {
    // Empty and non-numeric text, zero and a negative amount all stop before the server is asked,
    // and without a notice. A new harness for each keeps one input's requests from being counted
    // against another.
    for (const char* typed : {"", "abc", "0", "-2"}) {
        TaskDetailModelHarness h(kCompleted);
        h.model->tipAmount = std::string(typed);
        h.run(h.model->sendTypedTip("a1"));
        EXPECT_TRUE(h.app.server->requests().empty()) << typed;
        EXPECT_EQ(h.notice(), "none");
    }

    TaskDetailModelHarness h(kCompleted);
    h.app.server->onData("POST", "/api/payments/agreement/a1/tip/intent",
                         R"({"client_secret": "pi_t_secret", "amount": 550, "payment_intent_id": "pi_t", "currency": "EUR"})");
    // A comma is accepted as the decimal mark: "5,5" is sent as the number 5.5, while the field
    // keeps the text as typed.
    h.model->tipAmount = std::string("5,5");
    h.run(h.model->sendTypedTip("a1"));
    EXPECT_EQ(h.body("POST", "/api/payments/agreement/a1/tip/intent"), R"({"amount":5.5,"currency":"EUR"})");
    ASSERT_TRUE(h.model->pendingPaymentIntent->has_value());
    EXPECT_EQ((*h.model->pendingPaymentIntent)->merchantDisplayName, "Tundo tip");
    EXPECT_EQ(*h.model->pendingPaymentKind, std::optional<std::string>("tip"));
    EXPECT_EQ(*h.model->tipAmount, "5,5") << "kept until the tip is paid";
    EXPECT_EQ(h.loads(), 0);

    // This agreement has no terms, so the tip falls back to CAD. The server's refusal becomes the
    // notice and leaves the typed amount for another try.
    TaskDetailModelHarness plain(R"({"task": {"id": "t1"}, "agreement": {"id": "a1", "status": "completed"}})");
    plain.app.server->onError("POST", "/api/payments/agreement/a1/tip/intent", 500, "server_error", "Tips are down");
    plain.model->tipAmount = std::string("3");
    plain.run(plain.model->sendTypedTip("a1"));
    EXPECT_EQ(plain.body("POST", "/api/payments/agreement/a1/tip/intent"), R"({"amount":3,"currency":"CAD"})");
    EXPECT_EQ(plain.notice(), "error: Tips are down");
    EXPECT_EQ(*plain.model->tipAmount, "3");
}

TEST(TaskDetailPayments, EachOutcomeIsHandledByTheKindOfThePayment) {
    using Outcome = TundoPaymentOutcome;
    struct Case {
        std::optional<std::string> kind;
        Outcome outcome;
        // Loads of the detail caused by the outcome alone, as the harness makes none of its own.
        int reloads;
        std::string notice;
        std::string tipAmountAfter; // the composer held "7"
    };
    // A completed payment reloads whatever its kind, and a failed one does not. Cancelling reloads
    // for a completion only. An outcome without a kind gets the tip's success text but leaves the
    // composer alone: "7" stays, whereas a paid tip empties it.
    const std::vector<Case> cases = {
        {"completion", Outcome::completed("pi_1"), 1, "success: Payment confirmed. Job completed.", "7"},
        {"completion", Outcome::canceled(), 1, "none", "7"},
        {"completion", Outcome::failed("Card declined"), 0, "error: Card declined", "7"},
        {"authorize", Outcome::completed(std::nullopt), 1, "success: Card authorized for final checkout.", "7"},
        {"authorize", Outcome::canceled(), 0, "none", "7"},
        {"tip", Outcome::completed("pi_t"), 1, "success: Tip sent!", ""},
        {"tip", Outcome::failed("Payments are not available"), 0, "error: Payments are not available", "7"},
        {"tip", Outcome::canceled(), 0, "none", "7"},
        {std::nullopt, Outcome::completed(std::nullopt), 1, "success: Tip sent!", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.value_or("none") + " " + std::to_string(int(c.outcome.kind)));
        TaskDetailModelHarness h(kCompleted);
        h.model->tipAmount = std::string("7");
        h.model->pendingPaymentKind = c.kind;
        h.model->handlePaymentOutcome(c.outcome);
        // The reload runs on the runtime after the call has returned, so the runtime must go idle
        // before loads and notice are read.
        h.app.runtime.runUntilIdle();
        EXPECT_EQ(h.loads(), c.reloads);
        EXPECT_EQ(h.notice(), c.notice);
        EXPECT_EQ(*h.model->tipAmount, c.tipAmountAfter);
        // The kind is dropped after every outcome in the table, so a later one cannot be handled
        // under an old kind.
        EXPECT_FALSE(h.model->pendingPaymentKind->has_value());
    }

    // The success text is set after the reload, so a failed reload still shows it.
    TaskDetailModelHarness h(kCompleted);
    // Replaces the answer the harness scripted for the same path, so the reload after the payment
    // is the request that fails.
    h.app.server->onError("GET", TaskDetailModelHarness::detailPath, 500, "server_error", "Reload failed");
    h.model->pendingPaymentKind = std::string("completion");
    h.model->handlePaymentOutcome(Outcome::completed("pi_1"));
    h.app.runtime.runUntilIdle();
    EXPECT_EQ(h.notice(), "success: Payment confirmed. Job completed.");
}

TEST(TaskDetailPayments, CompletingPaysThroughThePaymentSheetAndReloads) {
    PaymentServiceScope payments;
    TaskDetailScreen screen;
    screen.app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
    screen.show(R"({"task": {"id": "t1", "title": "Fence", "status": "in_progress"}, "is_owner": true,
                    "agreement": {"id": "a1", "status": "completion_payment_pending"}})");
    // The status is still pending and a payment action comes with it, which is what leads to the
    // sheet instead of a finished job.
    screen.app.server->onData("POST", "/api/agreements/a1/complete",
                              R"({"status": "completion_payment_pending", "payment_action": {"client_secret": "pi_9_secret", "payment_intent_id": "pi_9"}})");
    screen.ui->tap(withText("Complete payment"));
    ASSERT_TRUE(screen.ui->exists(withKey("payment_sheet.card_number"))) << "no fees: straight to the sheet";
    // The one load is the screen's first; opening the sheet adds none.
    EXPECT_EQ(screen.loads(), 1);
    screen.ui->typeText(withKey("payment_sheet.card_number"), "4242424242424242");
    screen.ui->typeText(withKey("payment_sheet.expiry"), "12/30");
    screen.ui->typeText(withKey("payment_sheet.cvc"), "123");
    screen.ui->tap(withKey("payment_sheet.pay"));
    ASSERT_EQ(payments->confirmations.size(), 1u);
    // The paid completion brings the second load.
    EXPECT_EQ(screen.loads(), 2);
    EXPECT_EQ(screen.alertText(), "Success: Payment confirmed. Job completed.");

    // Cancelled: the detail is reloaded and nothing is said.
    screen.dismissAlert();
    // The button can be used again because the scripted agreement is still
    // completion_payment_pending.
    screen.ui->tap(withText("Complete payment"));
    ASSERT_TRUE(screen.ui->exists(withKey("payment_sheet.card_number")));
    screen.ui->tap(withKey("payment_sheet.cancel"));
    // Cancelling a completion reloads too, as in the table of outcomes, which makes three.
    EXPECT_EQ(screen.loads(), 3);
    EXPECT_EQ(screen.alertText(), "none");
}

TEST(TaskDetailPayments, AnHourlyCompletionLeftUnpaidShowsTheRefusedCardsNoticeAtOnce) {
    // The agreement's status stays as it was; only the billing view learns of the refusal.
    const std::string billing = "/api/agreements/a1/billing-view";
    // The extra text is spliced in just before the agreement object closes, so it must be empty or
    // start with a comma.
    auto view = [](const std::string& extra) {
        return R"({"agreement": {"id": "a1", "status": "completion_payment_pending", "billing_mode": "post_completion",
                   "pricing_type": "hourly", "hourly_rate": 40, "currency": "CAD")" + extra + "}}";
    };
    for (bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "the sheet failed" : "the sheet was cancelled");
        PaymentServiceScope payments;
        TaskDetailScreen screen;
        screen.app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
        screen.app.server->onData("GET", "/api/checkins/a1/quote", "{}");
        screen.app.server->onData("GET", billing, view(""));
        screen.show(R"({"task": {"id": "t1", "status": "in_progress"}, "is_owner": true,
                        "agreement": {"id": "a1", "status": "completion_payment_pending"}})");
        screen.app.server->onData("POST", "/api/agreements/a1/complete",
                                  R"({"status": "completion_payment_pending", "payment_action": {"client_secret": "pi_9_secret", "payment_intent_id": "pi_9"}})");
        // The starting point for the checks below: one fetch of the billing view and no sign of a
        // refusal.
        EXPECT_EQ(screen.app.server->count("GET", billing), 1);
        EXPECT_FALSE(screen.ui->exists(withText("Retry payment")));

        // Scripted before the tap, as if the charge were refused while the sheet is open. The
        // screen can learn of it only by fetching the billing view again.
        screen.app.server->onData("GET", billing, view(R"(, "charge_status": "declined", "last_decline_code": "card_declined")"));
        screen.ui->tap(withText("Complete payment"));
        ASSERT_TRUE(screen.ui->exists(withKey("payment_sheet.card_number")));
        if (refused) {
            // The result has to be in place before pay is tapped, since that tap is what uses it.
            payments->nextResult = platform::PaymentSheetResult::failed("Your card was declined.");
            screen.ui->typeText(withKey("payment_sheet.card_number"), "4000000000000002");
            screen.ui->typeText(withKey("payment_sheet.expiry"), "12/30");
            screen.ui->typeText(withKey("payment_sheet.cvc"), "123");
            screen.ui->tap(withKey("payment_sheet.pay"));
            // Only the failure raises an alert to dismiss; a cancelled sheet closes without one.
            screen.dismissAlert();
        } else {
            screen.ui->tap(withKey("payment_sheet.cancel"));
        }
        // Exactly one more fetch on either path. It cannot hang on the detail's reload, because a
        // failed completion does not reload the detail.
        EXPECT_EQ(screen.app.server->count("GET", billing), 2);
        EXPECT_TRUE(screen.ui->exists(withText("Retry payment")));
        EXPECT_TRUE(screen.ui->exists(containingText("(card_declined)")));
    }
}

TEST(TaskDetailPayments, ADeclinedTipKeepsTheTypedAmountUntilATipIsPaid) {
    PaymentServiceScope payments;
    TaskDetailScreen screen;
    screen.app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
    screen.show(kCompleted);
    screen.app.server->onData("POST", "/api/payments/agreement/a1/tip/intent",
                              R"({"client_secret": "pi_t_secret", "payment_intent_id": "pi_t", "amount": 500, "currency": "EUR"})");
    // An ASSERT inside a lambda leaves only the lambda, so if the sheet is missing the test still
    // runs on to the checks after the call.
    auto pay = [&] {
        ASSERT_TRUE(screen.ui->exists(withKey("payment_sheet.card_number")));
        screen.ui->typeText(withKey("payment_sheet.card_number"), "4000000000000002");
        screen.ui->typeText(withKey("payment_sheet.expiry"), "12/30");
        screen.ui->typeText(withKey("payment_sheet.cvc"), "123");
        screen.ui->tap(withKey("payment_sheet.pay"));
    };
    screen.ui->typeText(withKey("tip.amount"), "5");
    // The scripted result decides the outcome, not the card: the last attempt types the same
    // number and succeeds.
    payments->nextResult = platform::PaymentSheetResult::failed("Your card was declined.");
    screen.ui->tap(withText("Send tip"));
    pay();
    EXPECT_EQ(screen.alertText(), "Error: Your card was declined.");
    screen.dismissAlert();
    EXPECT_EQ(screen.ui->find(withKey("tip.amount")).value(), "5");

    screen.ui->tap(withText("Send tip"));
    ASSERT_TRUE(screen.ui->exists(withKey("payment_sheet.cancel")));
    screen.ui->tap(withKey("payment_sheet.cancel"));
    // A cancelled sheet raises no alert, so the next tap needs no dismissal first.
    EXPECT_EQ(screen.ui->find(withKey("tip.amount")).value(), "5");

    payments->nextResult = platform::PaymentSheetResult::completed();
    screen.ui->tap(withText("Send tip"));
    pay();
    EXPECT_EQ(screen.alertText(), "Success: Tip sent!");
    screen.dismissAlert();
    // Only now is the field emptied, after it kept "5" through a failure and a cancellation.
    EXPECT_EQ(screen.ui->find(withKey("tip.amount")).value(), "");
    // Each tap on Send tip asks for an intent of its own; the one from a failed or cancelled try
    // is not used again.
    EXPECT_EQ(screen.app.server->count("POST", "/api/payments/agreement/a1/tip/intent"), 3);
}

TEST(TaskDetailPayments, WithoutPaymentsSetUpTheScreenSaysSo) {
    TaskDetailScreen screen;
    // Payments are switched off and no key is given. The set-up intent below is still answered
    // normally, so the error comes from this setting and not from a refused request.
    screen.app.server->onData("GET", "/api/payments/config", R"({"enabled": false})");
    screen.show(kPending);
    screen.app.server->onData("POST", "/api/payments/agreement/a1/setup-intent", R"({"client_secret": "seti_secret"})");
    screen.ui->tap(withText("Authorize card"));
    EXPECT_EQ(screen.alertText(), "Error: Payments are not available");
    // A failed authorisation does not reload, so only the screen's first load is counted.
    EXPECT_EQ(screen.loads(), 1);
}
