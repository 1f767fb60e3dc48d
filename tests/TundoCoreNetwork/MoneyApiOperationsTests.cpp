// Every operation of the agreement and money API clients against a transport
// that answers each request with the same refusal: what goes out (method, path
// as sent, query, body, extra headers) and that the refusal comes back as the
// ApiException of the wrapper.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoAgreementsApi.h"
#include "TundoCoreNetwork/TundoDirectInvoicesApi.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "TundoCoreNetwork/TundoPayoutsApi.h"
#include "TundoCoreNetwork/TundoSubscriptionApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::Json;
using tundo::testing::NoBody;

// Gathers the clients in one object so that a single table can hold rows for all of them. The
// calls in the rows name these members directly, as in agreements.getAgreement(""), so renaming a
// member means changing its rows. A further client needs a member and an initialiser here, its
// rows in the table, and its name in the list of the coverage test at the end.
struct Apis {
    // The five clients share the one NetworkClient passed in, so whichever client a row calls, its
    // request leaves through the same transport and can be inspected in one place.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : agreements(client), payments(client), payouts(client), subscription(client), invoices(client) {}
    // The rows pin down how optional filters travel. With nullopt the parameter is left out, while
    // an empty string is sent as "role=" or "status=". Limits go out unchanged, 0 and -5 included.
    // An id fills exactly one path segment: "a/1?x#y" becomes a%2F1%3Fx%23y, so it cannot start a
    // query or a fragment, and ".." becomes %2E%2E, so it is not read as a step to the parent
    // path. An empty id leaves the path ending in a slash.
    TundoAgreementsApi agreements;
    // These operations spread over several path roots, which is easy to get wrong when one is
    // added. The charge quote is read under /api/payments/agreement, the hourly quote under
    // /api/checkins, and the billing view under /api/agreements. In the check-in bodies an absent
    // photo or note is left out, but coordinates of 0 are sent. The final flag of a check-out is
    // written when false as well, since that value tells a pause from the closing check-out.
    TundoPaymentsApi payments;
    // Called without arguments, listPayouts still sends its defaults, page=1 and limit=50. Values
    // given by the caller are not clamped: page 0 and limit -1 go out as they are. The payout
    // request is a map of strings, so the amount travels as the text "25.00", and an empty map is
    // sent as the body {} and not as a request without a body.
    TundoPayoutsApi payouts;
    // The bodies of upgrade and paymentSuccess are maps whose keys are sent exactly as the caller
    // spells them. One row mixes payment_intent_id with tierId and expects both unchanged, so no
    // key conversion may be applied to map bodies. Paths here start at /api/subscription; the
    // subscription intent and its confirmation belong to the payments client and go to
    // /api/payments/subscription.
    TundoSubscriptionApi subscription;
    // cancelInvoice takes just an id, yet its body is {"confirmed":true}, which the client adds by
    // itself; retryAccounting has the same shape of call and no body in its row. When an invoice
    // is created, an empty description and an amount of 0 are sent, and only a currency of nullopt
    // is left out. The id "inv 1/2" is escaped to inv%201%2F2, the space as %20 and not as a plus
    // sign.
    TundoDirectInvoicesApi invoices;
};

// The operand of CALL names members of Apis without an object, and the table is constexpr, so a
// row holds something to be run later against an Apis and not the result of a call. After the call
// a row gives the method, the path, the query parameters and the body. Query values are written as
// sent, so the comma in "scheduled,in_progress" stands as %2C. A row with a body but no query
// needs an empty {} between path and body to keep the positions right; a row with neither simply
// ends after the path.
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Agreements.
        {"TundoAgreementsApi", "listAgreements", CALL(agreements.listAgreements(std::nullopt, std::nullopt, 20)),
         "GET", "/api/agreements", {"limit=20"}},
        {"TundoAgreementsApi", "listAgreements",
         CALL(agreements.listAgreements("helper", "scheduled,in_progress", 30)), "GET", "/api/agreements",
         {"role=helper", "status=scheduled%2Cin_progress", "limit=30"}},
        {"TundoAgreementsApi", "listAgreements", CALL(agreements.listAgreements("", std::nullopt, 0)), "GET",
         "/api/agreements", {"role=", "limit=0"}},
        {"TundoAgreementsApi", "listAgreements", CALL(agreements.listAgreements(std::nullopt, "", -5)), "GET",
         "/api/agreements", {"status=", "limit=-5"}},
        {"TundoAgreementsApi", "getAgreement", CALL(agreements.getAgreement("a/1?x#y")), "GET",
         "/api/agreements/a%2F1%3Fx%23y"},
        {"TundoAgreementsApi", "getAgreement", CALL(agreements.getAgreement("")), "GET", "/api/agreements/"},
        {"TundoAgreementsApi", "getAgreement", CALL(agreements.getAgreement("..")), "GET", "/api/agreements/%2E%2E"},
        {"TundoAgreementsApi", "completeAgreement", CALL(agreements.completeAgreement("a1")), "POST",
         "/api/agreements/a1/complete"},
        {"TundoAgreementsApi", "editCap", CALL(agreements.editCap("a1", {75.5})), "POST", "/api/agreements/a1/cap", {},
         Json(R"({"max_spend":75.5})")},
        {"TundoAgreementsApi", "cancelAgreement", CALL(agreements.cancelAgreement("a 1")), "POST",
         "/api/agreements/a%201/cancel"},
        {"TundoAgreementsApi", "reportNoShow", CALL(agreements.reportNoShow("a1", {"helper"})), "POST",
         "/api/agreements/a1/no_show", {}, Json(R"({"who":"helper"})")},
        {"TundoAgreementsApi", "shareAddress", CALL(agreements.shareAddress("a1", {"12 Rue Wellington, app. 3"})),
         "POST", "/api/agreements/a1/share-address", {}, Json(R"({"exact_address":"12 Rue Wellington, app. 3"})")},
        {"TundoAgreementsApi", "getLiveLocation", CALL(agreements.getLiveLocation("a1")), "GET",
         "/api/agreements/a1/live-location"},
        {"TundoAgreementsApi", "updateGeo", CALL(agreements.updateGeo({45.5017, -73.0})), "POST", "/api/geo/update",
         {}, Json(R"({"lat":45.5017,"lng":-73.0})")},
        {"TundoAgreementsApi", "requestExtension",
         CALL(agreements.requestExtension("a1", {30, 25.0, std::nullopt})), "POST",
         "/api/agreements/a1/extension/request", {}, Json(R"({"added_minutes":30,"added_amount":25})")},
        {"TundoAgreementsApi", "requestExtension",
         CALL(agreements.requestExtension("a1", {-15, 0.5, "Rain delay"})), "POST",
         "/api/agreements/a1/extension/request", {},
         Json(R"({"added_minutes":-15,"added_amount":0.5,"note":"Rain delay"})")},
        {"TundoAgreementsApi", "approveExtension", CALL(agreements.approveExtension("a1", {"e1"})), "POST",
         "/api/agreements/a1/extension/approve", {}, Json(R"({"extension_id":"e1"})")},
        {"TundoAgreementsApi", "declineExtension", CALL(agreements.declineExtension("a1", {"e1"})), "POST",
         "/api/agreements/a1/extension/decline", {}, Json(R"({"extension_id":"e1"})")},
        {"TundoAgreementsApi", "addScheduleSlot",
         CALL(agreements.addScheduleSlot("a1", {"2025-06-01T14:00:00Z", "2025-06-01T16:00:00Z", std::nullopt})),
         "POST", "/api/agreements/a1/schedule/add", {},
         Json(R"({"start_at":"2025-06-01T14:00:00Z","end_at":"2025-06-01T16:00:00Z"})")},
        {"TundoAgreementsApi", "addScheduleSlot",
         CALL(agreements.addScheduleSlot("a1", {"2025-06-01T14:00:00Z", "2025-06-01T16:00:00Z", "Gate code 4"})),
         "POST", "/api/agreements/a1/schedule/add", {},
         Json(R"({"start_at":"2025-06-01T14:00:00Z","end_at":"2025-06-01T16:00:00Z","note":"Gate code 4"})")},
        {"TundoAgreementsApi", "removeScheduleSlot", CALL(agreements.removeScheduleSlot("a1", {"s1"})), "POST",
         "/api/agreements/a1/schedule/remove", {}, Json(R"({"slot_id":"s1"})")},
        {"TundoAgreementsApi", "selectScheduleSlots", CALL(agreements.selectScheduleSlots("a1", {{"s2", "s1"}})),
         "POST", "/api/agreements/a1/schedule/select", {}, Json(R"({"slot_ids":["s2","s1"]})")},
        {"TundoAgreementsApi", "selectScheduleSlots", CALL(agreements.selectScheduleSlots("a1", {})), "POST",
         "/api/agreements/a1/schedule/select", {}, Json(R"({"slot_ids":[]})")},
        {"TundoAgreementsApi", "requestRefund", CALL(agreements.requestRefund("a1", {"Work not done"})), "POST",
         "/api/agreements/a1/request-refund", {}, Json(R"({"reason":"Work not done"})")},
        {"TundoAgreementsApi", "vouch", CALL(agreements.vouch("a1", {{"vouch", "yes"}, {"noteText", "Great"}})),
         "POST", "/api/agreements/a1/vouch", {}, Json(R"({"vouch":"yes","noteText":"Great"})")},
        {"TundoAgreementsApi", "getPaymentStatus", CALL(agreements.getPaymentStatus("a1")), "GET",
         "/api/agreements/a1/payment/status"},
        {"TundoAgreementsApi", "openDispute", CALL(agreements.openDispute("a1", {{"reason", "Damaged fence"}})),
         "POST", "/api/agreements/a1/dispute/open", {}, Json(R"({"reason":"Damaged fence"})")},
        {"TundoAgreementsApi", "openDispute", CALL(agreements.openDispute("a1", {})), "POST",
         "/api/agreements/a1/dispute/open", {}, Json("{}")},
        {"TundoAgreementsApi", "resolveDispute", CALL(agreements.resolveDispute("a1", {{"resolution", "refund"}})),
         "POST", "/api/agreements/a1/dispute/resolve", {}, Json(R"({"resolution":"refund"})")},
        {"TundoAgreementsApi", "getAgreementReviews", CALL(agreements.getAgreementReviews("a1")), "GET",
         "/api/agreements/a1/reviews"},
        {"TundoAgreementsApi", "revokeShareAddress", CALL(agreements.revokeShareAddress("a1")), "DELETE",
         "/api/agreements/a1/share-address"},
        {"TundoAgreementsApi", "createPaypalTip", CALL(agreements.createPaypalTip("a1", {{"amount", "5.00"}})),
         "POST", "/api/agreements/a1/tip/paypal", {}, Json(R"({"amount":"5.00"})")},
        {"TundoAgreementsApi", "confirmPaypalTip",
         CALL(agreements.confirmPaypalTip("a1", {{"order_id", "O-1"}, {"payer_id", "P-2"}})), "POST",
         "/api/agreements/a1/tip/paypal-success", {}, Json(R"({"order_id":"O-1","payer_id":"P-2"})")},

        // Payments and hourly work.
        {"TundoPaymentsApi", "getConfig", CALL(payments.getConfig()), "GET", "/api/payments/config"},
        {"TundoPaymentsApi", "createTipIntent", CALL(payments.createTipIntent("a/1", {5, "CAD"})), "POST",
         "/api/payments/agreement/a%2F1/tip/intent", {}, Json(R"({"amount":5,"currency":"CAD"})")},
        {"TundoPaymentsApi", "createSubscriptionIntent",
         CALL(payments.createSubscriptionIntent({"pro", "month", "6F9619FF-8B86-D011-B42D-00C04FC964FF"})), "POST",
         "/api/payments/subscription/intent", {},
         Json(R"({"tier_id":"pro","interval":"month","request_key":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})")},
        {"TundoPaymentsApi", "confirmSubscription", CALL(payments.confirmSubscription({"pi_123"})), "POST",
         "/api/payments/subscription/confirm", {}, Json(R"({"payment_intent_id":"pi_123"})")},
        {"TundoPaymentsApi", "createSetupIntent", CALL(payments.createSetupIntent("a1")), "POST",
         "/api/payments/agreement/a1/setup-intent"},
        {"TundoPaymentsApi", "retryCharge", CALL(payments.retryCharge("a1")), "POST",
         "/api/payments/agreement/a1/retry-charge"},
        {"TundoPaymentsApi", "agreementChargeQuote", CALL(payments.agreementChargeQuote("a1")), "GET",
         "/api/payments/agreement/a1/quote"},
        {"TundoPaymentsApi", "checkin", CALL(payments.checkin("a1", {45.5017, -73.5673, std::nullopt, std::nullopt})),
         "POST", "/api/checkins/a1/checkin", {}, Json(R"({"lat":45.5017,"lng":-73.5673})")},
        {"TundoPaymentsApi", "checkin", CALL(payments.checkin("a1", {0, 0, "https://cdn.test/p.jpg", "Front door"})),
         "POST", "/api/checkins/a1/checkin", {},
         Json(R"({"lat":0,"lng":0,"photo_url":"https://cdn.test/p.jpg","notes":"Front door"})")},
        {"TundoPaymentsApi", "checkout",
         CALL(payments.checkout("a1", CheckoutRequest::make(45.5, -73.6, true, std::nullopt, std::nullopt))), "POST",
         "/api/checkins/a1/checkout", {}, Json(R"({"lat":45.5,"lng":-73.6,"final":true})")},
        {"TundoPaymentsApi", "checkout",
         CALL(payments.checkout("a1", CheckoutRequest::make(45.5, -73.6, false, std::nullopt, std::nullopt))), "POST",
         "/api/checkins/a1/checkout", {}, Json(R"({"lat":45.5,"lng":-73.6,"final":false})")},
        {"TundoPaymentsApi", "checkout",
         CALL(payments.checkout("a1", CheckoutRequest::make(1, 2, true, "https://cdn.test/done.jpg", std::nullopt))),
         "POST", "/api/checkins/a1/checkout", {},
         Json(R"({"lat":1,"lng":2,"photo_url":"https://cdn.test/done.jpg","final":true})")},
        {"TundoPaymentsApi", "hourlyQuote", CALL(payments.hourlyQuote("a1")), "GET", "/api/checkins/a1/quote"},
        {"TundoPaymentsApi", "agreementBillingView", CALL(payments.agreementBillingView("a/1")), "GET",
         "/api/agreements/a%2F1/billing-view"},

        // Payouts.
        {"TundoPayoutsApi", "listPayouts", CALL(payouts.listPayouts()), "GET", "/api/payouts", {"page=1", "limit=50"}},
        {"TundoPayoutsApi", "listPayouts", CALL(payouts.listPayouts(3, 20)), "GET", "/api/payouts",
         {"page=3", "limit=20"}},
        {"TundoPayoutsApi", "listPayouts", CALL(payouts.listPayouts(0, -1)), "GET", "/api/payouts",
         {"page=0", "limit=-1"}},
        {"TundoPayoutsApi", "requestPayout",
         CALL(payouts.requestPayout({{"amount", "25.00"}, {"payout_method_id", "pm_1"}, {"currency", "CAD"}})), "POST",
         "/api/payouts", {}, Json(R"({"amount":"25.00","payout_method_id":"pm_1","currency":"CAD"})")},
        {"TundoPayoutsApi", "requestPayout", CALL(payouts.requestPayout({})), "POST", "/api/payouts", {}, Json("{}")},
        {"TundoPayoutsApi", "cancelPayout", CALL(payouts.cancelPayout("p/1")), "POST", "/api/payouts/p%2F1/cancel"},

        // Subscription.
        {"TundoSubscriptionApi", "getTiers", CALL(subscription.getTiers()), "GET", "/api/subscription/tiers"},
        {"TundoSubscriptionApi", "getStatus", CALL(subscription.getStatus()), "GET", "/api/subscription/status"},
        {"TundoSubscriptionApi", "upgrade", CALL(subscription.upgrade({{"tier_id", "free"}, {"interval", "month"}})),
         "POST", "/api/subscription/upgrade", {}, Json(R"({"tier_id":"free","interval":"month"})")},
        {"TundoSubscriptionApi", "paymentSuccess",
         CALL(subscription.paymentSuccess({{"payment_intent_id", "pi_1"}, {"tierId", "pro"}})), "POST",
         "/api/subscription/payment-success", {}, Json(R"({"payment_intent_id":"pi_1","tierId":"pro"})")},
        {"TundoSubscriptionApi", "cancel", CALL(subscription.cancel()), "POST", "/api/subscription/cancel"},
        {"TundoSubscriptionApi", "getSchema", CALL(subscription.getSchema()), "GET", "/api/subscription/schema"},

        // Direct invoices.
        {"TundoDirectInvoicesApi", "createInvoice", CALL(invoices.createInvoice({"Lawn care", 4500, std::nullopt})),
         "POST", "/api/direct-invoices", {}, Json(R"({"description":"Lawn care","amount_cents":4500})")},
        {"TundoDirectInvoicesApi", "createInvoice", CALL(invoices.createInvoice({"", 0, "CAD"})), "POST",
         "/api/direct-invoices", {}, Json(R"({"description":"","amount_cents":0,"currency":"CAD"})")},
        {"TundoDirectInvoicesApi", "listMyInvoices", CALL(invoices.listMyInvoices(std::nullopt, 50)), "GET",
         "/api/direct-invoices/mine", {"limit=50"}},
        {"TundoDirectInvoicesApi", "listMyInvoices", CALL(invoices.listMyInvoices("paid", 50)), "GET",
         "/api/direct-invoices/mine", {"status=paid", "limit=50"}},
        {"TundoDirectInvoicesApi", "getInvoice", CALL(invoices.getInvoice("inv 1/2")), "GET",
         "/api/direct-invoices/inv%201%2F2"},
        {"TundoDirectInvoicesApi", "cancelInvoice", CALL(invoices.cancelInvoice("i1")), "POST",
         "/api/direct-invoices/i1/cancel", {}, Json(R"({"confirmed":true})")},
        {"TundoDirectInvoicesApi", "retryAccounting", CALL(invoices.retryAccounting("i1")), "POST",
         "/api/direct-invoices/i1/retry-accounting"},
};

} // namespace

// Makes the tests of the suite from the table, with Apis as the object the rows are called on. The
// table is passed as a whole, so a new row is picked up without a change here. Several rows may
// share an operation when their arguments matter: the three for checkout cover the final flag set,
// the flag unset, and a photo. Since the transport refuses each request, these tests never see a
// successful answer; how answers are decoded is covered by the MoneyApiAnswers and MoneyApiRecords
// tests.
TUNDO_OPERATION_TABLE_TESTS(MoneyApiOperations, Apis, operationRows);

// Guards the table itself, where the suite above guards the clients: a row that was never written
// cannot fail there. The order matters too, so a new row belongs beside the others of its
// operation and not at the end. The four rows of listAgreements, for example, stand together
// before the first of getAgreement.
TEST(MoneyApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // These strings have to match the first field of the rows letter for letter, because nothing
    // ties them to the client types at compile time. They stand in the same order as the groups of
    // rows in the table, Agreements first and direct invoices last.
    const std::string_view apis[] = {
        "TundoAgreementsApi", "TundoPaymentsApi", "TundoPayoutsApi", "TundoSubscriptionApi",
        "TundoDirectInvoicesApi",
    };
    // The helper receives the rows and the client names and nothing else, so the operations it
    // expects of each client are not listed in this test.
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
