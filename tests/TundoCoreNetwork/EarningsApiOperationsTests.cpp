// Every operation of the earnings and referrals API clients against a
// transport that answers each request with the same refusal: what goes out
// (method, path as sent, query, body) and that the refusal comes back as the
// ApiException of the wrapper. None of them sends an extra header.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoAnalyticsApi.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::Json;
using tundo::testing::NoBody;

// Gathers the four clients under one object, so that a single row type can describe calls to any
// of them. A row's call names a member here, as in analytics.getDashboard(), so renaming a member
// means changing its rows as well.
struct Apis {
    // The clients are built over the same NetworkClient, so whichever one a row calls, its request
    // goes out through the one client passed in.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : analytics(client), expenses(client), referrals(client), campaigns(client) {}
    TundoAnalyticsApi analytics;
    TundoExpensesApi expenses;
    TundoReferralsApi referrals;
    TundoReferralCampaignsApi campaigns;
};

// Shortens the macro that wraps a row's call. The call's own parentheses keep its commas from
// splitting the macro argument; the preprocessor does not treat braces as grouping, so a braced
// body has to stay inside them, as in createExpense({...}).
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// Stands for an argument that is not given, which is different from an empty one.
// getEarnings(none, none) sends no query at all, while getEarnings("", none) sends "start_date=".
// In the same way listExpenses with false for its flag sends "bill_to_client=false", and with none
// leaves that key out. Numbers are passed on without a range check: a limit of -1 goes out as
// "limit=-1" and the year -5 as the path segment "-5".
constexpr auto none = std::nullopt;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Analytics.
        {"TundoAnalyticsApi", "getDashboard", CALL(analytics.getDashboard()), "GET", "/api/analytics/dashboard"},
        {"TundoAnalyticsApi", "getEarnings", CALL(analytics.getEarnings(none, none)), "GET",
         "/api/analytics/earnings"},
        {"TundoAnalyticsApi", "getEarnings", CALL(analytics.getEarnings(none, "2025-12-31")), "GET",
         "/api/analytics/earnings", {"end_date=2025-12-31"}},
        {"TundoAnalyticsApi", "getEarnings", CALL(analytics.getEarnings("2025-01-01", "2025-12-31")), "GET",
         "/api/analytics/earnings", {"start_date=2025-01-01", "end_date=2025-12-31"}},
        {"TundoAnalyticsApi", "getEarnings", CALL(analytics.getEarnings("", none)), "GET", "/api/analytics/earnings",
         {"start_date="}},
        {"TundoAnalyticsApi", "getTimeline", CALL(analytics.getTimeline("weekly")), "GET",
         "/api/analytics/timeline/weekly"},
        {"TundoAnalyticsApi", "getTimeline", CALL(analytics.getTimeline("a/b c?#")), "GET",
         "/api/analytics/timeline/a%2Fb%20c%3F%23"},
        {"TundoAnalyticsApi", "getTimeline", CALL(analytics.getTimeline("..")), "GET",
         "/api/analytics/timeline/%2E%2E"},
        {"TundoAnalyticsApi", "getProjections", CALL(analytics.getProjections()), "GET",
         "/api/analytics/projections"},
        {"TundoAnalyticsApi", "getTaxReport", CALL(analytics.getTaxReport(2024)), "GET",
         "/api/analytics/tax-report/2024"},
        {"TundoAnalyticsApi", "getTaxReport", CALL(analytics.getTaxReport(-5)), "GET",
         "/api/analytics/tax-report/-5"},
        {"TundoAnalyticsApi", "getComparative", CALL(analytics.getComparative()), "GET",
         "/api/analytics/comparative"},
        {"TundoAnalyticsApi", "getTaxReportExport", CALL(analytics.getTaxReportExport(2024)), "GET",
         "/api/analytics/tax-report/2024/export"},

        // Expenses.
        {"TundoExpensesApi", "listExpenses",
         CALL(expenses.listExpenses(20, 0, none, none, none, none, none, none)), "GET", "/api/expenses",
         {"limit=20", "offset=0"}},
        {"TundoExpensesApi", "listExpenses",
         CALL(expenses.listExpenses(-1, -20, "fuel & tolls", "ag/1", "pending", false, "2025-01-01", "2025-01-31")),
         "GET", "/api/expenses",
         {"limit=-1", "offset=-20", "category=fuel%20%26%20tolls", "agreement_id=ag%2F1", "approval_status=pending",
          "bill_to_client=false", "start_date=2025-01-01", "end_date=2025-01-31"}},
        {"TundoExpensesApi", "listExpenses",
         CALL(expenses.listExpenses(10, 5, "", none, none, true, none, "")), "GET", "/api/expenses",
         {"limit=10", "offset=5", "category=", "bill_to_client=true", "end_date="}},
        {"TundoExpensesApi", "listCategories", CALL(expenses.listCategories()), "GET", "/api/expenses/categories"},
        {"TundoExpensesApi", "summary", CALL(expenses.summary(none, none)), "GET", "/api/expenses/summary"},
        {"TundoExpensesApi", "summary", CALL(expenses.summary("2025-01-01", none)), "GET", "/api/expenses/summary",
         {"start_date=2025-01-01"}},
        {"TundoExpensesApi", "summary", CALL(expenses.summary(none, "2025+1")), "GET", "/api/expenses/summary",
         {"end_date=2025%2B1"}},
        {"TundoExpensesApi", "createExpense",
         CALL(expenses.createExpense(
             {"fuel", 12.5, "CAD", "", "2025-03-04", none, none, false, false, none})),
         "POST", "/api/expenses", {},
         Json(R"({"category":"fuel","amount":12.5,"currency":"CAD","description":"","date":"2025-03-04",
                  "is_tax_deductible":false,"bill_to_client":false})")},
        {"TundoExpensesApi", "createExpense",
         CALL(expenses.createExpense({"supplies", 40, "EUR", "Paint", "2025-03-05", "ag-1",
                                      "https://cdn.example/r/1.jpg", true, true, "two cans"})),
         "POST", "/api/expenses", {},
         Json(R"({"category":"supplies","amount":40,"currency":"EUR","description":"Paint","date":"2025-03-05",
                  "agreement_id":"ag-1","receipt_url":"https://cdn.example/r/1.jpg","is_tax_deductible":true,
                  "bill_to_client":true,"notes":"two cans"})")},
        {"TundoExpensesApi", "updateExpense_1",
         CALL(expenses.updateExpense("e/1", ExpenseCreateRequest{"fuel", 9.75, "CAD", "Gas", "2025-03-04", none,
                                                                 none, true, false, ""})),
         "PATCH", "/api/expenses/e%2F1", {},
         Json(R"({"category":"fuel","amount":9.75,"currency":"CAD","description":"Gas","date":"2025-03-04",
                  "is_tax_deductible":true,"bill_to_client":false,"notes":""})")},
        {"TundoExpensesApi", "updateExpense_2",
         CALL(expenses.updateExpense("e1", ExpenseUpdateRequest{.amount = 12.5})), "PATCH", "/api/expenses/e1", {},
         Json(R"({"amount":12.5})")},
        {"TundoExpensesApi", "updateExpense_2", CALL(expenses.updateExpense("e1", ExpenseUpdateRequest{})), "PATCH",
         "/api/expenses/e1", {}, Json("{}")},
        {"TundoExpensesApi", "updateExpense_2",
         CALL(expenses.updateExpense("e1", ExpenseUpdateRequest{.isTaxDeductible = false, .billToClient = false})),
         "PATCH", "/api/expenses/e1", {}, Json(R"({"is_tax_deductible":false,"bill_to_client":false})")},
        {"TundoExpensesApi", "deleteExpense", CALL(expenses.deleteExpense("e 1")), "DELETE", "/api/expenses/e%201"},
        {"TundoExpensesApi", "getExpense", CALL(expenses.getExpense("e1")), "GET", "/api/expenses/e1"},
        {"TundoExpensesApi", "getExpense", CALL(expenses.getExpense("..")), "GET", "/api/expenses/%2E%2E"},
        {"TundoExpensesApi", "approveExpense", CALL(expenses.approveExpense("e1")), "POST",
         "/api/expenses/e1/approve"},
        {"TundoExpensesApi", "rejectExpense", CALL(expenses.rejectExpense("e?1")), "POST",
         "/api/expenses/e%3F1/reject"},

        // Referrals.
        {"TundoReferralsApi", "getCode", CALL(referrals.getCode()), "GET", "/api/referrals/code"},
        {"TundoReferralsApi", "invite", CALL(referrals.invite({"email", "a@b.ca"})), "POST", "/api/referrals/invite",
         {}, Json(R"({"channel":"email","invitee_contact":"a@b.ca"})")},
        {"TundoReferralsApi", "invite", CALL(referrals.invite({"link", none})), "POST", "/api/referrals/invite", {},
         Json(R"({"channel":"link"})")},
        {"TundoReferralsApi", "getStats", CALL(referrals.getStats()), "GET", "/api/referrals/stats"},
        {"TundoReferralsApi", "listInvites", CALL(referrals.listInvites()), "GET", "/api/referrals/invites"},
        {"TundoReferralsApi", "listRewards", CALL(referrals.listRewards()), "GET", "/api/referrals/rewards"},
        {"TundoReferralsApi", "getAnalytics", CALL(referrals.getAnalytics()), "GET", "/api/referrals/analytics"},
        {"TundoReferralsApi", "getLeaderboard", CALL(referrals.getLeaderboard(10, "week")), "GET",
         "/api/referrals/leaderboard", {"limit=10", "timeframe=week"}},
        {"TundoReferralsApi", "getLeaderboard", CALL(referrals.getLeaderboard(-1, "")), "GET",
         "/api/referrals/leaderboard", {"limit=-1", "timeframe="}},
        {"TundoReferralsApi", "getLeaderboard", CALL(referrals.getLeaderboard(20, "all+time")), "GET",
         "/api/referrals/leaderboard", {"limit=20", "timeframe=all%2Btime"}},
        {"TundoReferralsApi", "getTiers", CALL(referrals.getTiers()), "GET", "/api/referrals/tiers"},
        {"TundoReferralsApi", "getMyReferralSummary", CALL(referrals.getMyReferralSummary()), "GET",
         "/api/referrals/me"},
        {"TundoReferralsApi", "processCompletion",
         CALL(referrals.processCompletion({{"referral_code", "ANN-42"}, {"user_id", "u1"}})), "POST",
         "/api/referrals/process-completion", {}, Json(R"({"referral_code":"ANN-42","user_id":"u1"})")},
        {"TundoReferralsApi", "processSignup", CALL(referrals.processSignup({{"referralCode", "ANN-42"}})), "POST",
         "/api/referrals/process-signup", {}, Json(R"({"referralCode":"ANN-42"})")},
        {"TundoReferralsApi", "processSignup", CALL(referrals.processSignup({})), "POST",
         "/api/referrals/process-signup", {}, Json("{}")},

        // Referral campaigns.
        {"TundoReferralCampaignsApi", "getMyAnalytics", CALL(campaigns.getMyAnalytics()), "GET",
         "/api/referral-campaigns/analytics"},
        {"TundoReferralCampaignsApi", "getMyTier", CALL(campaigns.getMyTier()), "GET",
         "/api/referral-campaigns/tier"},
        {"TundoReferralCampaignsApi", "getLeaderboard", CALL(campaigns.getLeaderboard("week", 20)), "GET",
         "/api/referral-campaigns/leaderboard", {"timeframe=week", "limit=20"}},
        {"TundoReferralCampaignsApi", "getLeaderboard", CALL(campaigns.getLeaderboard("", -3)), "GET",
         "/api/referral-campaigns/leaderboard", {"timeframe=", "limit=-3"}},
};

} // namespace

// Runs the rows above with a set of clients from Apis. A row gives the interface, the operation,
// the call, the method and the path as sent, then the query and body when there are any. Paths and
// query values are written already escaped: the expense id "e/1" appears as e%2F1, the period ".."
// as %2E%2E, and the category "fuel & tolls" as fuel%20%26%20tolls. Approving and rejecting are
// POST rows that name no body, whereas an update with nothing set still has the body {}.
TUNDO_OPERATION_TABLE_TESTS(EarningsApiOperations, Apis, operationRows);

// An operation may have several rows, one for each argument form worth checking, and they stand
// next to each other. The two updateExpense overloads count as separate operations:
// updateExpense_1 takes a full ExpenseCreateRequest and updateExpense_2 an ExpenseUpdateRequest
// holding only the changed fields. Both send PATCH to the same path, so the body is what tells
// them apart.
TEST(EarningsApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // These are the interface names used in the first column of the rows, in the order in which
    // the rows group them. A client added to Apis needs its name here as well as its rows, or the
    // coverage check is not asked about it.
    const std::string_view apis[] = {
        "TundoAnalyticsApi", "TundoExpensesApi", "TundoReferralsApi", "TundoReferralCampaignsApi",
    };
    // Compares the rows with the operations table for the named interfaces. An operation added to
    // one of them therefore needs a row in the matching place, and a row moved out of its group
    // breaks the order that the test's name promises. The bodies in the rows follow one rule worth
    // keeping when adding more: absent fields are left out, while false and empty text are
    // written. For example, the first updateExpense row has "notes":"" but no "agreement_id".
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
