// Agreement and payment API operations whose answers need more than the
// common envelope rule: reads kept to MutationStatus, required and optional
// parts of the answers, refusals seen through an operation of each client,
// and calls that run side by side.
#include "Platform/Runtime/WhenAll.h"
#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "TundoCoreNetwork/TundoPayoutsApi.h"
#include "TundoCoreNetwork/TundoSubscriptionApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace tundo;
using namespace tundo::platform;

namespace {

// All five clients are built over the one api.client of the base fixture, so an answer set through
// api reaches a call on any of them. The base is constructed before these members, which their
// initialisers rely on. GoogleTest builds a new fixture for each test, so answers and recorded
// requests do not carry over; inside a test an answer stays in force until the next one replaces
// it.
class MoneyApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    TundoAgreementsApi agreements{api.client};
    TundoPaymentsApi payments{api.client};
    TundoPayoutsApi payouts{api.client};
    TundoSubscriptionApi subscription{api.client};
    TundoDirectInvoicesApi invoices{api.client};

    // Takes a function rather than a task, so the operation is both created and run in here. The
    // expectation inside prints the actual refusal, while the returned bool lets the caller's
    // EXPECT_TRUE point at the call that went wrong; one fault therefore shows up as two failures.
    bool failsDecoding(std::function<Task<void>()> call) {
        const std::string refusal = refusalOf(call());
        EXPECT_TRUE(refusal.starts_with("decoding: ")) << refusal;
        return refusal.starts_with("decoding: ");
    }
};

// Turns a task of any answer type into a Task<void>, so operations with different answers fit one
// std::function type. Only the value is dropped: an exception thrown by the awaited task passes
// through to the caller. The task is a by-value parameter and so lives in the coroutine frame; a
// reference to a temporary would dangle by the time the coroutine runs.
template <class T>
Task<void> discard(Task<T> task) {
    (void)co_await std::move(task);
}

} // namespace

TEST_F(MoneyApiAnswers, ReadsIntoMutationStatusKeepOnlyItsMembers) {
    // The table holds functions, not tasks, because each read is run three times below and each
    // run needs a new task.
    const std::vector<std::pair<const char*, std::function<Task<MutationStatus>()>>> reads = {
        {"getPaymentStatus", [&] { return agreements.getPaymentStatus("a1"); }},
        {"getAgreementReviews", [&] { return agreements.getAgreementReviews("a1"); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        // Neither key here is a member of MutationStatus: payment_status is not taken for status.
        // The result equals a default record, and unknown keys are no decoding fault.
        api.answerAlways(200, R"({"ok":true,"data":{"reviews":[{"rating":5}],"payment_status":"captured"}})");
        EXPECT_EQ(run(read()), MutationStatus{});

        api.answerAlways(200, R"({"ok":true,"data":{"status":"captured","decline_code":"card_declined"}})");
        const MutationStatus status = run(read());
        EXPECT_EQ(status.status, "captured");
        EXPECT_EQ(status.declineCode, "card_declined");

        // A known member is held to its type: the number 3 for status fails the read, where an
        // unknown key would have been passed over.
        api.answerAlways(200, R"({"ok":true,"data":{"status":3}})");
        EXPECT_TRUE(refusalOf(read()).starts_with("decoding: "));
    }
}

TEST_F(MoneyApiAnswers, ARefundTheServerRefusesInItsAnswerIsAnOrdinaryAnswer) {
    // The envelope says ok, so the error text inside data is a plain field of the answer and run
    // returns normally. Code that calls requestRefund has to look at error itself, as no exception
    // reports this refusal.
    api.answerAlways(200, R"({"ok":true,"data":{"error":"Refund window closed"}})");
    const RefundEnvelope refund = run(agreements.requestRefund("a1", {"Late"}));
    EXPECT_EQ(refund.error, "Refund window closed");
    EXPECT_EQ(refund.disputeStatus, std::nullopt);

    api.answerAlways(200, R"({"ok":true,"data":{"dispute_status":"open"}})");
    EXPECT_EQ(run(agreements.requestRefund("a1", {"Late"})).disputeStatus, "open");
}

TEST_F(MoneyApiAnswers, ARequiredPartMissingFailsTheAnswerAndAnOptionalOneIsLeftAbsent) {
    // An empty object still counts as data, so the envelope is accepted and the outcome depends on
    // the answer record alone. A null in its place would be refused as "unknown: Unknown error".
    api.answerAlways(200, R"({"ok":true,"data":{}})");
    // An absent list is nullopt, not an empty list, so a caller can tell "not sent" from "none".
    EXPECT_EQ(run(agreements.listAgreements(std::nullopt, std::nullopt, 20)).agreements, std::nullopt);
    EXPECT_EQ(run(payments.agreementBillingView("a1")).agreement, std::nullopt);
    EXPECT_EQ(run(payouts.listPayouts()).payouts, std::nullopt);
    EXPECT_EQ(run(invoices.listMyInvoices(std::nullopt, 50)).invoices, std::nullopt);
    EXPECT_TRUE(failsDecoding([&] { return discard(agreements.getAgreement("a1")); }));
    EXPECT_TRUE(failsDecoding([&] { return discard(invoices.getInvoice("i1")); }));
    EXPECT_TRUE(failsDecoding([&] { return discard(subscription.getSchema()); }));

    // Null is treated like a missing key, so the same body fails getAgreement, which needs the
    // agreement, and passes agreementBillingView, which does not.
    api.answerAlways(200, R"({"ok":true,"data":{"agreement":null}})");
    EXPECT_TRUE(failsDecoding([&] { return discard(agreements.getAgreement("a1")); }));
    EXPECT_EQ(run(payments.agreementBillingView("a1")).agreement, std::nullopt);

    // A direct invoice without its id.
    api.answerAlways(200, R"({"ok":true,"data":{"invoice":{"status":"paid"},"pay_url":"https://pay.test/x"}})");
    EXPECT_TRUE(failsDecoding([&] { return discard(invoices.retryAccounting("i1")); }));
    api.answerAlways(200, R"({"ok":true,"data":{"invoices":[{"id":"i1"},{"amount_cents":100}]}})");
    // The first invoice is complete and the second has no id. One bad element fails the whole
    // list; it is not skipped.
    EXPECT_TRUE(failsDecoding([&] { return discard(invoices.listMyInvoices("paid", 50)); }));

    // A schema without one of its sections.
    api.answerAlways(200, R"({"ok":true,"data":{"version":"1","tier":{"fields":{}},
                             "status_response":{"fields":{},"status_values":["active"]}}})");
    EXPECT_TRUE(failsDecoding([&] { return discard(subscription.getSchema()); }));
}

TEST_F(MoneyApiAnswers, TheFinalCheckOutBringsTheChargeAndTheNewBillingView) {
    // The sample hangs together: sessions of 10 and 50 minutes give the 60 actual and billable
    // minutes, while the outer duration_minutes of 50 is that of session s2, the one being closed.
    api.answerAlways(200, R"({"ok":true,"data":{
        "checkout_id":"co1","session_id":"s2","duration_minutes":50,"final":true,
        "charge":{"outcome":"captured","billable_minutes":60,"payment_intent_id":"pi_9",
                  "breakdown":{"subtotal_cents":2500,"total_cents":2938,"rates":{"platform_percent":10}}},
        "agreement":{"id":"a1","status":"completed","charge_status":"captured","actual_minutes":60,
                     "sessions":[{"id":"s1","duration_minutes":10},{"id":"s2","duration_minutes":50}]}}})");
    // The two empty braces leave the photo and the notes absent; the final flag comes third, right
    // after the coordinates.
    const CheckoutResponse answer = run(payments.checkout("a1", CheckoutRequest::make(1, 2, true, {}, {})));
    EXPECT_EQ(answer.final, true);
    // ASSERT rather than EXPECT: the next lines dereference the optional, so the test has to stop
    // here when it is empty.
    ASSERT_TRUE(answer.charge.has_value());
    EXPECT_EQ(answer.charge->billableMinutes, 60);
    ASSERT_TRUE(answer.charge->breakdown.has_value());
    EXPECT_EQ(answer.charge->breakdown->totalCents, 2938);
    ASSERT_TRUE(answer.agreement.has_value());
    EXPECT_EQ(answer.agreement->chargeStatus, "captured");
    ASSERT_TRUE(answer.agreement->sessions.has_value());
    EXPECT_EQ(answer.agreement->sessions->size(), 2u);

    // A wrong type deep inside the billing view fails the whole operation.
    api.answerAlways(200, R"({"ok":true,"data":{"checkout_id":"co1",
                             "agreement":{"sessions":[{"checked_in_verified":"yes"}]}}})");
    EXPECT_TRUE(failsDecoding([&] { return discard(payments.checkout("a1", CheckoutRequest::make(1, 2, true, {}, {}))); }));
}

TEST_F(MoneyApiAnswers, EveryClientReportsEveryRefusalAsApiException) {
    // The refusal is the code and the message of the exception joined as "code: message", the same
    // form in which decoding faults begin with "decoding: ".
    struct Case {
        int status;
        std::string body;
        std::string refusal;
    };
    // The first three rows show that ok without data, null data, and a failure without an error
    // object all end in the same unknown error. With an empty body the code and the text come from
    // the HTTP status; with a detail in the body, as in the 502 row, the text comes from there and
    // the code still from the status.
    const std::vector<Case> cases = {
        {200, R"({"ok":true})", "unknown: Unknown error"},
        {200, R"({"ok":true,"data":null})", "unknown: Unknown error"},
        {200, R"({"ok":false,"data":{}})", "unknown: Unknown error"},
        {200, R"({"ok":false,"error":{"code":"card_declined","message":"Your card was declined"}})",
         "card_declined: Your card was declined"},
        {404, "", "not_found: Something went wrong. Please try again."},
        {429, "", "http_429: The service is busy right now. Please try again in a moment."},
        {502, R"({"detail":"Upstream down"})", "server_error: Upstream down"},
    };
    // One operation stands for each client. With seven refusals for each of the five, the loops
    // below make 35 checks, and every pass calls the function again to get a new task.
    const std::vector<std::pair<const char*, std::function<Task<void>()>>> calls = {
        {"agreements", [&] { return discard(agreements.completeAgreement("a1")); }},
        {"payments", [&] { return discard(payments.retryCharge("a1")); }},
        {"payouts", [&] { return discard(payouts.cancelPayout("p1")); }},
        {"subscription", [&] { return discard(subscription.cancel()); }},
        {"invoices", [&] { return discard(invoices.cancelInvoice("i1")); }},
    };
    for (const auto& [name, call] : calls) {
        for (const Case& c : cases) {
            // Names the client, the status and the body, without which a failure in the nested
            // loops could not be traced to its pair.
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.status) + " " + c.body);
            api.answerAlways(c.status, c.body);
            EXPECT_EQ(refusalOf(call()), c.refusal);
        }
    }
}

TEST_F(MoneyApiAnswers, CallsRunningSideBySideSendTheirOwnRequestsAndGetTheirOwnAnswers) {
    // The answer is chosen by the URL and not by the order of arrival, so the test holds however
    // the two calls interleave.
    api.transport->handler = [](const HttpRequest& request) {
        HttpResponse response;
        response.statusCode = 200;
        const bool first = request.url.ends_with("/a1/billing-view");
        // The raw string opens three objects and leaves the id's quote open; the last piece closes
        // that quote and all three braces.
        response.body = std::string(R"({"ok":true,"data":{"agreement":{"id":")") + (first ? "a1" : "a2") + "\"}}}";
        return response;
    };
    std::vector<Task<AgreementBillingViewEnvelope>> calls;
    calls.push_back(payments.agreementBillingView("a1"));
    calls.push_back(payments.agreementBillingView("a2"));
    // Results are expected in the order of the tasks put in, whichever finishes first, so views[0]
    // belongs to a1.
    const auto views = run(whenAll(std::move(calls)));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].agreement->id, "a1");
    EXPECT_EQ(views[1].agreement->id, "a2");
    ASSERT_EQ(api.transport->requests.size(), 2u);
    // Checks just that the two URLs differ; which request was sent first is left open.
    EXPECT_NE(api.transport->requests[0].url, api.transport->requests[1].url);
}

TEST_F(MoneyApiAnswers, ATaskTakesItsArgumentsAlongAndRunsWhenAwaited) {
    api.answerAlways(200, R"({"ok":true,"data":{"checkin_id":"c1"}})");
    // The lambda is called on the spot, so id and body are destroyed before the task runs. The
    // operation must have taken its own copies; a task that kept references would read dead
    // objects when awaited.
    Task<CheckinResponse> later = [&] {
        std::string id = "a/1";
        CheckinRequest body{45.5, -73.5, std::nullopt, std::nullopt};
        return payments.checkin(id, body);
    }();
    // Creating the task sends nothing; the request goes out when run awaits it.
    EXPECT_TRUE(api.transport->requests.empty());
    EXPECT_EQ(run(std::move(later)).checkinId, "c1");
    ASSERT_EQ(api.transport->requests.size(), 1u);
    // The slash in the id is sent as %2F, so "a/1" remains one path segment. The full URL also
    // proves that the id outlived the lambda.
    EXPECT_EQ(api.transport->last().url, "https://api.test/api/checkins/a%2F1/checkin");
    EXPECT_EQ(api.transport->last().body, R"({"lat":45.5,"lng":-73.5})");
}
