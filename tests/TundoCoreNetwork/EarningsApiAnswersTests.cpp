// Earnings and referrals operations whose answers need more than the common
// envelope rule: the timeline and the campaign leaderboard pick their list
// out of the data, the records with lifted objects arrive through their
// envelope, bodies that cannot be written are never sent, and calls overlap.

// Bodies name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "Platform/Runtime/WhenAll.h"
#include "TundoCoreNetwork/TundoAnalyticsApi.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"
#include "TundoCoreNetwork/TundoReferralsApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tundo;
using namespace tundo::platform;

namespace {

// The four clients share api.client, so an answer set on its transport reaches whichever client a
// test calls. They are built from the base class's api member, which exists by then because bases
// are constructed first.
class EarningsApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    TundoAnalyticsApi analytics{api.client};
    TundoExpensesApi expenses{api.client};
    TundoReferralsApi referrals{api.client};
    TundoReferralCampaignsApi campaigns{api.client};

    // The data is pasted into the envelope as it stands, so it must be JSON text itself:
    // answerData("{}") sends {"ok":true,"data":{}}. A later call replaces the answer for the
    // requests after it.
    void answerData(const std::string& data) { api.answerAlways(200, R"({"ok":true,"data":)" + data + "}"); }
};

} // namespace

TEST_F(EarningsApiAnswers, TheTimelineIsTheListInTheDataAndEmptyWithoutOne) {
    // The empty second object still counts as a point, one with its fields absent.
    answerData(R"({"timeline":[{"period":"2025-W14","currency":"CAD","earnings":120.5,"job_count":3},{}],"total":2})");
    const auto points = run(analytics.getTimeline("weekly"));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0], (AnalyticsPoint{"2025-W14", "CAD", 120.5, 3}));
    EXPECT_EQ(points[1], AnalyticsPoint{});

    // A missing, null or empty list each means no points; none of them is an error.
    for (const char* data : {"{}", R"({"timeline":null})", R"({"timeline":[]})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(run(analytics.getTimeline("weekly")).empty());
    }

    // A list placed directly in the data, an object in place of the list, or one wrong field in
    // one point fails the whole call. No partial timeline is returned.
    for (const char* data : {R"([{"period":"2025-W14"}])", R"({"timeline":{}})", R"({"timeline":[{"job_count":"3"}]})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(refusalOf(analytics.getTimeline("weekly")).starts_with("decoding: "));
    }

    // Without data there is nothing to pick the list from, so this is a refusal, whereas the empty
    // data object above gives an empty timeline.
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(analytics.getTimeline("weekly")), "unknown: Unknown error");
}

TEST_F(EarningsApiAnswers, TheCampaignLeaderboardKeepsTheServersOrderAndRequiresItsList) {
    answerData(R"({"leaderboard":[{"user_id":"u2","rank":2},{"user_id":"u1","rank":1},{"display_name":"Anon"}]})");
    // Rank 2 arrives before rank 1 and stays there, so a caller that needs rank order must sort
    // the rows itself.
    const auto rows = run(campaigns.getLeaderboard("week", 20));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].userId, "u2");
    EXPECT_EQ(rows[1].userId, "u1");
    EXPECT_EQ(rows[2].rank, std::nullopt);
    EXPECT_EQ(rows[2].displayName, "Anon");

    // Not trimmed to the limit asked for.
    answerData(R"({"leaderboard":[{},{},{}]})");
    EXPECT_EQ(run(campaigns.getLeaderboard("month", 1)).size(), 3u);

    answerData(R"({"leaderboard":[]})");
    EXPECT_TRUE(run(campaigns.getLeaderboard("week", 20)).empty());

    // Here a missing or null list is a decoding failure, where the timeline would give an empty
    // result. An empty list is still a valid answer.
    for (const char* data : {"{}", R"({"leaderboard":null})", R"({"entries":[]})", "[]",
                             R"({"leaderboard":[{"rank":"1"}]})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(refusalOf(campaigns.getLeaderboard("week", 20)).starts_with("decoding: "));
    }

    // Null data counts as no data at all, so the envelope refuses it before the leaderboard is
    // looked for. That is why the text is not a decoding one.
    answerData("null");
    EXPECT_EQ(refusalOf(campaigns.getLeaderboard("week", 20)), "unknown: Unknown error");
}

TEST_F(EarningsApiAnswers, TheDashboardAndTheTaxReportArriveLiftedThroughTheirEnvelopes) {
    // The totals sit inside "overview" on the wire but directly on the dashboard after decoding,
    // and "by_category" fills topCategories.
    answerData(R"({"overview":{"total_earnings":900,"total_jobs":9,"currency":"CAD"},"analytics_level":"pro",)"
               R"("locked_features":[],"by_category":[{"category":"garden","job_count":4,"total_earnings":400}]})");
    const AnalyticsDashboard dashboard = run(analytics.getDashboard());
    EXPECT_EQ(dashboard.totalEarnings, 900);
    EXPECT_EQ(dashboard.totalJobs, 9);
    EXPECT_EQ(dashboard.currency, "CAD");
    EXPECT_EQ(dashboard.analyticsLevel, "pro");
    ASSERT_TRUE(dashboard.topCategories);
    EXPECT_EQ(dashboard.topCategories->at(0), (AnalyticsCategoryBreakdown{"garden", std::nullopt, 4, 400}));

    // getEarnings answers with the same dashboard record. An empty data object is enough for it,
    // since the level falls back to "basic" and the locked features to an empty list.
    answerData("{}");
    const AnalyticsDashboard bare = run(analytics.getEarnings(std::nullopt, std::nullopt));
    EXPECT_EQ(bare.analyticsLevel, "basic");
    EXPECT_TRUE(bare.lockedFeatures.empty());

    // The summary's total_net_income becomes netEarnings. The currency comes from the summary too,
    // because the report has none of its own, and the month text "2024-03" is reduced to 3.
    answerData(R"({"year":2024,"summary":{"total_net_income":800.25,"currency":"USD"},)"
               R"("monthly_breakdown":[{"month":"2024-03","gross_income":100}]})");
    const TaxReport report = run(analytics.getTaxReport(2024));
    EXPECT_EQ(report.year, 2024);
    EXPECT_EQ(report.netEarnings, 800.25);
    EXPECT_EQ(report.currency, "USD");
    ASSERT_TRUE(report.breakdown);
    EXPECT_EQ(report.breakdown->at(0).month, 3);

    answerData(R"({"overview":[]})");
    EXPECT_TRUE(refusalOf(analytics.getDashboard()).starts_with("decoding: "));
}

TEST_F(EarningsApiAnswers, StatusOnlyReadsAndEmptyDataKeepEveryFieldAbsent) {
    // The data is present but empty, so records made of optional fields decode to their default
    // state instead of failing.
    answerData("{}");
    EXPECT_EQ(run(analytics.getComparative()), MutationStatus{});
    EXPECT_EQ(run(analytics.getTaxReportExport(2024)), MutationStatus{});
    EXPECT_EQ(run(campaigns.getMyTier()), MyReferralTierResponse{});
    EXPECT_EQ(run(campaigns.getMyAnalytics()), ReferralAnalyticsDetailed{});
    EXPECT_EQ(run(referrals.processSignup({})), MutationStatus{});
    EXPECT_EQ(run(referrals.getStats()), ReferralStatsResponse{});
    // The code is the one field a referral answer requires.
    EXPECT_TRUE(refusalOf(referrals.getCode()).starts_with("decoding: "));

    answerData(R"({"deleted":true,"url":"https://x.example/export.csv"})");
    EXPECT_EQ(run(expenses.deleteExpense("e1")).deleted, true);
    EXPECT_EQ(run(analytics.getTaxReportExport(2024)).deleted, true);

    // Even calls that report only a status need the data key: ok alone is refused.
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(analytics.getComparative()), "unknown: Unknown error");
    EXPECT_EQ(refusalOf(expenses.deleteExpense("e1")), "unknown: Unknown error");
    EXPECT_EQ(refusalOf(referrals.invite({"link", std::nullopt})), "unknown: Unknown error");

    // The refusal is the server's own code and message joined by ": ". It is recognised by
    // "ok":false, since the HTTP status is still 200.
    api.answerAlways(200, R"({"ok":false,"error":{"code":"upgrade_required","message":"Upgrade to see this"}})");
    EXPECT_EQ(refusalOf(analytics.getDashboard()), "upgrade_required: Upgrade to see this");
    EXPECT_EQ(refusalOf(referrals.getCode()), "upgrade_required: Upgrade to see this");
}

TEST_F(EarningsApiAnswers, AnExpenseActionReturnsTheWholeEnvelope) {
    answerData(R"({"expense":{"_id":"e1","amount":12.5,"currency":"CAD","is_tax_deductible":true,)"
               R"("approval_status":"approved","approved_by":"u9"}})");
    // The three methods share one signature, which lets the list deduce a single member pointer
    // type and the loop call each through it. A method with other parameters could not join this
    // list.
    for (auto act : {&TundoExpensesApi::approveExpense, &TundoExpensesApi::rejectExpense,
                      &TundoExpensesApi::getExpense}) {
        const ExpenseEnvelope envelope = run((expenses.*act)("e1"));
        EXPECT_EQ(envelope.expense.id, "e1");
        EXPECT_EQ(envelope.expense.approvalStatus, "approved");
        EXPECT_EQ(envelope.expense.billToClient, std::nullopt);
    }

    answerData(R"({"expense":{"id":"e1","amount":"12.5","currency":"CAD","is_tax_deductible":true}})");
    EXPECT_TRUE(refusalOf(expenses.approveExpense("e1")).starts_with("decoding: "));
    // The list answer needs its total as well as its expenses, so an empty list passes with
    // "total":0 and fails without it.
    answerData(R"({"expenses":[],"total":0})");
    EXPECT_TRUE(run(expenses.listExpenses(20, 0, {}, {}, {}, {}, {}, {})).expenses.empty());
    answerData(R"({"expenses":[]})");
    EXPECT_TRUE(refusalOf(expenses.listExpenses(20, 0, {}, {}, {}, {}, {}, {})).starts_with("decoding: "));
}

TEST_F(EarningsApiAnswers, AnAmountThatIsNotFiniteIsNeverSent) {
    // A valid answer is waiting, so a request that did go out would succeed and the refusal checks
    // below would catch it.
    answerData(R"({"expense":{"id":"e1","amount":1,"currency":"CAD","is_tax_deductible":false}})");
    // JSON has no form for nan or the infinities, so the body cannot be written. Creating and both
    // forms of updating must each refuse such an amount.
    for (double amount : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(amount);
        ExpenseCreateRequest create{"fuel", amount, "CAD", "Gas", "2025-03-04"};
        EXPECT_TRUE(refusalOf(expenses.createExpense(create)).starts_with("unknown: "));
        EXPECT_TRUE(refusalOf(expenses.updateExpense("e1", create)).starts_with("unknown: "));
        EXPECT_TRUE(
            refusalOf(expenses.updateExpense("e1", ExpenseUpdateRequest{.amount = amount})).starts_with("unknown: "));
    }
    // The refusals alone could also have come after sending; the empty request list shows that
    // nothing reached the transport.
    EXPECT_TRUE(api.transport->requests.empty());
}

TEST_F(EarningsApiAnswers, OverlappingCallsEachGetTheirOwnAnswer) {
    // The answer depends on the URL, so the two calls get different bodies and a mix-up between
    // them would show in the checks below.
    api.transport->handler = [](const HttpRequest& request) {
        HttpResponse response;
        response.statusCode = 200;
        response.body = request.url.ends_with("/tier")
                            ? R"({"ok":true,"data":{"current_tier":{"tier":"gold"},"next_tier":"platinum"}})"
                            : R"({"ok":true,"data":{"stats":{"completed":4}}})";
        return response;
    };
    auto [tier, analyticsDetail] = run(whenAll(campaigns.getMyTier(), campaigns.getMyAnalytics()));
    ASSERT_TRUE(tier.currentTier);
    // The record's names differ from the keys: "tier" is read into name, and below, "stats" into
    // summary and "completed" into successful.
    EXPECT_EQ(tier.currentTier->name, "gold");
    EXPECT_EQ(tier.nextTier, "platinum");
    ASSERT_TRUE(analyticsDetail.summary);
    EXPECT_EQ(analyticsDetail.summary->successful, 4);
    EXPECT_EQ(api.transport->requests.size(), 2u);
}
