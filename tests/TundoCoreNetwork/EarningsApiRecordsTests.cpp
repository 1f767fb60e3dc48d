// The transfer records declared beside the earnings and referrals API
// clients: analytics (with the lifted dashboard and tax report objects and the
// report month), expenses, the expense summary with its derived figures, and
// the referral-campaign records with their renamed keys.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoAnalyticsApi.h"
#include "TundoCoreNetwork/TundoExpensesApi.h"
#include "TundoCoreNetwork/TundoReferralCampaignsApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

#include <cstdint>
#include <limits>

namespace tundo {
namespace {

using namespace record_cases;
using std::nullopt;

// One test body serves the three decoding tables below. A case carries the function that decodes
// its record type, the JSON text and the expected outcome, so records of different types can share
// a table.
class EarningsApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(EarningsApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    // The outcome is "ok" or the kind of fault followed by its path. The path uses the record's
    // field names, not the JSON keys: a fault under by_currency and total_jobs is reported at
    // overview.byCurrency[0].totalJobs.
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The kinds of fault are kept apart: a value of the wrong JSON type is a type mismatch, a fraction
// such as 1.5 in a whole-number field is corrupted data, and null inside a list is a value not
// found. A wrong type at the top leaves the path empty. A month may be a number or a text, so true
// fails but "March" does not; the row holding it fails only at grossIncome.
const DecodeCase analyticsDecoding[] = {
    {faultOf<AnalyticsDashboard>, "{}", "ok"},
    {faultOf<AnalyticsDashboard>, R"({"overview":null,"analytics_level":null,"locked_features":null})", "ok"},
    {faultOf<AnalyticsDashboard>, R"({"overview":[]})", "type mismatch at overview"},
    {faultOf<AnalyticsDashboard>, R"({"overview":{"by_currency":[{"total_jobs":1.5}]}})",
     "data corrupted at overview.byCurrency[0].totalJobs"},
    {faultOf<AnalyticsDashboard>, R"({"analytics_level":3})", "type mismatch at analyticsLevel"},
    {faultOf<AnalyticsDashboard>, R"({"locked_features":["earnings_timeline",null]})",
     "value not found at lockedFeatures[1]"},
    {faultOf<AnalyticsDashboard>, R"({"by_category":[{"category":"garden"},{"job_count":"3"}]})",
     "type mismatch at byCategory[1].jobCount"},
    {faultOf<AnalyticsDashboard>, R"({"timeline":[{"period":202514}]})", "type mismatch at timeline[0].period"},
    {faultOf<AnalyticsDashboard>, "[]", "type mismatch at "},
    {faultOf<EarningsProjection>, R"({"weekly_projection":"12"})", "type mismatch at weeklyProjection"},
    {faultOf<EarningsProjection>, R"({"based_on_months":2.5})", "data corrupted at basedOnMonths"},
    {faultOf<TaxReport>, "{}", "ok"},
    {faultOf<TaxReport>, R"({"summary":"none"})", "type mismatch at summary"},
    {faultOf<TaxReport>, R"({"year":"2024"})", "type mismatch at year"},
    {faultOf<TaxReport>, R"({"monthly_breakdown":[{"month":"2024-01"},{"month":7.5}]})",
     "data corrupted at monthlyBreakdown[1].month"},
    {faultOf<TaxReport>, R"({"by_currency":[{"total_jobs":"4"}]})", "type mismatch at byCurrency[0].totalJobs"},
    {faultOf<TaxReportMonth>, R"({"month":true})", "type mismatch at month"},
    {faultOf<TaxReportMonth>, R"({"month":{"n":3}})", "type mismatch at month"},
    {faultOf<TaxReportMonth>, R"({"month":"March","gross_income":"100"})", "type mismatch at grossIncome"},
};
// The name before the slash keeps the tables apart, and cases are numbered by position. A row
// inserted in the middle therefore renumbers the cases after it.
INSTANTIATE_TEST_SUITE_P(Analytics, EarningsApiRecordDecoding, ::testing::ValuesIn(analyticsDecoding));

// An expense needs its id (as "id" or "_id"), amount, currency and tax flag. A required key that
// is missing reads "key not found", while one holding null reads "value not found". The flags take
// true or false, not 0 or 1. bill_to_client may be absent from an Expense but not from an
// ExpenseCreateRequest. Where a field is a map, its key becomes part of the path, as in
// totalsByCurrency.CAD.totalExpenses.
const DecodeCase expenseDecoding[] = {
    {faultOf<Expense>, R"({"id":"e1","amount":12.5,"currency":"CAD","is_tax_deductible":false})", "ok"},
    {faultOf<Expense>, R"({"_id":"e1","amount":0,"currency":"","isTaxDeductible":true,"extra":[1]})", "ok"},
    {faultOf<Expense>, R"({"id":"e1","amount":12.5,"is_tax_deductible":false})", "key not found at currency"},
    {faultOf<Expense>, R"({"id":"e1","amount":12.5,"currency":"CAD"})", "key not found at isTaxDeductible"},
    {faultOf<Expense>, R"({"id":"e1","amount":null,"currency":"CAD","is_tax_deductible":false})",
     "value not found at amount"},
    {faultOf<Expense>, R"({"id":"e1","amount":"12.5","currency":"CAD","is_tax_deductible":false})",
     "type mismatch at amount"},
    {faultOf<Expense>, R"({"id":7,"amount":1,"currency":"CAD","is_tax_deductible":false})", "type mismatch at id"},
    {faultOf<Expense>, R"({"id":"e1","amount":1,"currency":"CAD","is_tax_deductible":0})",
     "type mismatch at isTaxDeductible"},
    {faultOf<Expense>, R"({"id":"e1","amount":1,"currency":"CAD","is_tax_deductible":false,"bill_to_client":1})",
     "type mismatch at billToClient"},
    {faultOf<ExpensesListEnvelope>, R"({"expenses":[],"total":0})", "ok"},
    {faultOf<ExpensesListEnvelope>, R"({"expenses":[]})", "key not found at total"},
    {faultOf<ExpensesListEnvelope>,
     R"({"expenses":[{"id":"e1","amount":1,"currency":"CAD","is_tax_deductible":false},)"
     R"({"amount":2,"currency":"CAD","is_tax_deductible":false}],"total":2})",
     "key not found at expenses[1].id"},
    {faultOf<ExpenseEnvelope>, "{}", "key not found at expense"},
    {faultOf<ExpensesCategoriesEnvelope>, R"({"categories":["fuel",3]})", "type mismatch at categories[1]"},
    {faultOf<ExpenseCreateRequest>,
     R"({"category":"fuel","amount":1,"currency":"CAD","description":"","date":"2025-03-04","is_tax_deductible":false})",
     "key not found at billToClient"},
    {faultOf<ExpenseUpdateRequest>, "{}", "ok"},
    {faultOf<ExpenseUpdateRequest>, R"({"amount":"1"})", "type mismatch at amount"},
    {faultOf<ExpensesSummary>, R"({"by_category":[{"category":"fuel","count":"2"}]})",
     "type mismatch at byCategory[0].count"},
    {faultOf<ExpensesSummary>, R"({"totals_by_currency":{"CAD":{"total_expenses":"9"}}})",
     "type mismatch at totalsByCurrency.CAD.totalExpenses"},
    {faultOf<ExpensesSummary>, R"({"totals_by_currency":[]})", "type mismatch at totalsByCurrency"},
    {faultOf<ExpensesSummary>, R"({"period":"2025"})", "type mismatch at period"},
};
INSTANTIATE_TEST_SUITE_P(Expenses, EarningsApiRecordDecoding, ::testing::ValuesIn(expenseDecoding));

// The two tier fields differ in shape: the current tier is an object with its own fields, but the
// next tier is plain text, so an object there is a mismatch.
const DecodeCase campaignDecoding[] = {
    {faultOf<MyReferralTierResponse>, "{}", "ok"},
    {faultOf<MyReferralTierResponse>, R"({"next_tier":{"tier":"gold"}})", "type mismatch at nextTier"},
    {faultOf<MyReferralTierResponse>, R"({"current_tier":{"min_referrals":"5"}})",
     "type mismatch at currentTier.minReferrals"},
    {faultOf<ReferralAnalyticsDetailed>, R"({"stats":{"completed":"4"}})", "type mismatch at stats.completed"},
    {faultOf<ReferralAnalyticsDetailed>, R"({"by_code":[{"code":"A"},{"invites":1.5}]})",
     "data corrupted at byCode[1].invites"},
    {faultOf<ReferralAnalyticsDetailed>, R"({"by_campaign":{}})", "type mismatch at byCampaign"},
    {faultOf<ReferralLeaderboardRow>, R"({"total_earned":"5"})", "type mismatch at totalEarned"},
};
INSTANTIATE_TEST_SUITE_P(Campaigns, EarningsApiRecordDecoding, ::testing::ValuesIn(campaignDecoding));

// ---- Analytics ---------------------------------------------------------------

TEST(AnalyticsDashboard, LiftsTheOverviewAndReadsNoTopLevelTotals) {
    // The top level carries a currency and several totals as decoys. None of them may reach the
    // record; the 3 jobs and the average of 40.5 arrive because they stand inside "overview".
    const auto dashboard = TundoCoders::decode<AnalyticsDashboard>(
        R"({"currency":"EUR","total_earnings":1,"this_month_earnings":5,"pending_payouts":6,"completion_rate":0.9,)"
        R"("overview":{"total_jobs":3,"avg_job_value":40.5,"by_currency":[{"currency":"CAD","total_earnings":121.5}]},)"
        R"("timeline":[{"period":"2025-03","job_count":2}],"locked_features":["earnings_projections"]})");
    // The values follow the order in which the record declares its fields, so a field added or
    // moved there shifts this list. The 121.5 earned in CAD stays in its currency breakdown and is
    // not lifted into the dashboard's own total, and the level is "basic" because the answer names
    // none.
    const AnalyticsDashboard expected{nullopt,
                                      3,
                                      40.5,
                                      nullopt,
                                      nullopt,
                                      nullopt,
                                      nullopt,
                                      nullopt,
                                      nullopt,
                                      nullopt,
                                      std::vector<AnalyticsPoint>{{"2025-03", nullopt, nullopt, 2}},
                                      nullopt,
                                      std::vector<AnalyticsCurrencyBreakdown>{{"CAD", 121.5, nullopt, nullopt}},
                                      "basic",
                                      {"earnings_projections"}};
    EXPECT_EQ(dashboard, expected);
}

TEST(AnalyticsDashboard, DefaultsTheLevelOnlyWhenItIsMissingOrNull) {
    struct Case {
        const char* json;
        const char* level;
    };
    // An empty level is a value the server did give, so it is kept as "" and not replaced by the
    // default. The last case shows that the camel-case key is read as well.
    for (const Case& c : {Case{"{}", "basic"}, Case{R"({"analytics_level":null})", "basic"},
                          Case{R"({"analytics_level":""})", ""}, Case{R"({"analyticsLevel":"pro"})", "pro"}}) {
        SCOPED_TRACE(c.json);
        const auto dashboard = TundoCoders::decode<AnalyticsDashboard>(c.json);
        EXPECT_EQ(dashboard.analyticsLevel, c.level);
        EXPECT_TRUE(dashboard.lockedFeatures.empty());
        EXPECT_EQ(dashboard.totalEarnings, nullopt);
        EXPECT_EQ(dashboard.byCurrency, nullopt);
    }
    // Defaults leave no trace of whether the key was there: an answer that spells them out equals
    // an empty one, and so does an empty overview. A by_category list is optional, so an empty one
    // differs from none.
    EXPECT_EQ(comparisonOf<AnalyticsDashboard>("{}", R"({"analytics_level":"basic","locked_features":[]})"), "equal");
    EXPECT_EQ(comparisonOf<AnalyticsDashboard>("{}", R"({"overview":{}})"), "equal");
    EXPECT_EQ(comparisonOf<AnalyticsDashboard>("{}", R"({"by_category":[]})"), "different");
}

TEST(TaxReport, LiftsTheSummaryAndPrefersItsOwnCurrency) {
    // This is a fragment without outer braces, so the cases below can join it to other keys.
    const std::string summary = R"("summary":{"total_gross_income":1000,"total_platform_fees":100,)"
                                R"("total_net_income":900,"total_jobs":12,"currency":"USD"})";
    struct Case {
        std::string json;
        std::optional<std::string> currency;
    };
    // The report's own currency wins over the summary's: EUR stays although the summary says USD.
    // A null counts as missing and lets USD through, and with neither present the currency stays
    // absent.
    const Case cases[] = {
        {R"({"currency":"EUR",)" + summary + "}", "EUR"},
        {R"({"currency":null,)" + summary + "}", "USD"},
        {"{" + summary + "}", "USD"},
        {R"({"currency":"EUR"})", "EUR"},
        {"{}", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(TundoCoders::decode<TaxReport>(c.json).currency, c.currency);
    }

    // The top-level grossEarnings of 5 must lose to the 1000 in the summary, which shows that the
    // figures are taken from there alone.
    const auto report = TundoCoders::decode<TaxReport>(R"({"year":2024,"grossEarnings":5,)" + summary +
                                                       R"(,"by_currency":[{"currency":"USD","total_payouts":850}]})");
    const TaxReport expected{2024, 1000, 100, 900, 12, nullopt, "USD",
                             std::vector<TaxReportCurrency>{{"USD", nullopt, nullopt, nullopt, 850, nullopt}}};
    EXPECT_EQ(report, expected);

    // Without a summary the figures stay absent, even though a total_net_income stands at the top
    // level. The empty monthly list is kept as an empty list, not turned into an absent one.
    const auto bare = TundoCoders::decode<TaxReport>(R"({"year":2024,"total_net_income":900,"monthly_breakdown":[]})");
    EXPECT_EQ(bare, (TaxReport{2024, nullopt, nullopt, nullopt, nullopt, std::vector<TaxReportMonth>{}}));
}

TEST(TaxReportMonth, ReadsANumberOrTheLastHyphenPieceOfAText) {
    struct Case {
        const char* month;
        std::optional<std::int64_t> expected;
    };
    // A text is split at its hyphens and the last piece that is not empty is read as a whole
    // number: "2025-03" gives 3, "2025-03-15" gives 15 and "2025-" gives 2025. The hyphen in the
    // text "-2" is thus a separator and gives 2, while the number -2 keeps its sign. A leading
    // plus is accepted. Spaces, letters, decimals and numbers too large for int64_t give an absent
    // month.
    const Case cases[] = {
        {R"("2025-11")", 11},   {R"("2025-03")", 3},  {R"("03")", 3},        {R"("2025-03-15")", 15},
        {R"("2025-")", 2025},   {R"("2025--7")", 7},  {R"("+4")", 4},        {"7", 7},
        {"7.0", 7},             {"0", 0},             {"-2", -2},            {R"("-2")", 2},
        {R"("-")", nullopt},    {R"("")", nullopt},   {R"("March")", nullopt}, {R"("2025-M3")", nullopt},
        {R"(" 3")", nullopt},   {R"("+")", nullopt},  {R"("3.0")", nullopt}, {R"("99999999999999999999")", nullopt},
        {R"("9223372036854775807")", std::numeric_limits<std::int64_t>::max()},
        {"null", nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.month);
        // The month is pasted in raw, which is why the text cases carry their own quotes. The
        // other fields are checked too: a month that cannot be read leaves the rest of the row
        // intact.
        const auto row = TundoCoders::decode<TaxReportMonth>(std::string(R"({"currency":"CAD","month":)") + c.month +
                                                             R"(,"gross_income":10.5,"job_count":1})");
        EXPECT_EQ(row, (TaxReportMonth{c.expected, "CAD", 10.5, 1}));
    }
    EXPECT_EQ(TundoCoders::decode<TaxReportMonth>("{}"), TaxReportMonth{});
}

TEST(AnalyticsRecords, KeepThePeriodLabelAndReadTheServersKeysOnly) {
    // The period is a label and is kept as text, so "2025-W14" needs no date form. The keys "date"
    // and "jobs" are not read, and the job count stays absent despite the 3.
    const auto point = TundoCoders::decode<AnalyticsPoint>(R"({"period":"2025-W14","date":"2025-04-01","jobs":3})");
    EXPECT_EQ(point, (AnalyticsPoint{"2025-W14", nullopt, nullopt, nullopt}));
    // Both spellings are present with different numbers, so the result shows which is read:
    // job_count gives 4 and total_earnings 6, not the 3 and 5 beside them.
    const auto category =
        TundoCoders::decode<AnalyticsCategoryBreakdown>(R"({"jobs":3,"earnings":5,"job_count":4,"total_earnings":6})");
    EXPECT_EQ(category, (AnalyticsCategoryBreakdown{nullopt, nullopt, 4, 6}));
    // The short key "weekly" is ignored in favour of weekly_projection, while the camel-case form
    // of a known key, monthlyProjection, is accepted.
    const auto projection = TundoCoders::decode<EarningsProjection>(
        R"({"weekly":1,"weekly_projection":100,"monthlyProjection":400,"based_on_months":3})");
    EXPECT_EQ(projection, (EarningsProjection{100, 400, nullopt, 3, nullopt}));
}

// ---- Expenses ----------------------------------------------------------------

TEST(Expense, ReadsEveryFieldAndTellsAnAbsentFlagFromFalse) {
    // The nulls for bill_to_client and rejected_at become absent fields, but the empty notes stay
    // an empty text. The record holds both an approver and a rejecter here, so decoding does not
    // check that such fields agree with the approval status.
    const auto expense = TundoCoders::decode<Expense>(
        R"({"_id":"e1","category":"fuel","amount":12.5,"currency":"CAD","description":"Gas","date":"2025-03-04",)"
        R"("agreement_id":"ag1","receipt_url":"https://cdn.example/r/1.jpg","is_tax_deductible":true,)"
        R"("bill_to_client":null,"approval_status":"pending","approved_at":"2025-03-05T10:00:00Z","approved_by":"u2",)"
        R"("rejected_at":null,"rejected_by":"u3","charged_at":"2025-03-06","notes":"","created_at":"2025-03-04T09:00:00Z"})");
    const Expense expected{"e1",    "fuel",          12.5, "CAD",    "Gas", "2025-03-04", "ag1",
                           "https://cdn.example/r/1.jpg", true, nullopt, "pending", "2025-03-05T10:00:00Z", "u2",
                           nullopt, "u3",            "2025-03-06", "", "2025-03-04T09:00:00Z"};
    EXPECT_EQ(expense, expected);

    // The closing brace is left off so that each comparison can add one more field before closing
    // the object.
    const char* base = R"({"id":"e1","amount":1,"currency":"CAD","is_tax_deductible":false)";
    // Absent is a state of its own: empty notes and a false flag both differ from a field that is
    // not there, while a null flag equals it.
    EXPECT_EQ(comparisonOf<Expense>(std::string(base) + "}", std::string(base) + R"(,"notes":""})"), "different");
    EXPECT_EQ(comparisonOf<Expense>(std::string(base) + "}", std::string(base) + R"(,"bill_to_client":false})"),
              "different");
    EXPECT_EQ(comparisonOf<Expense>(std::string(base) + "}", std::string(base) + R"(,"bill_to_client":null})"),
              "equal");
    // The total of 9 beside a single expense is deliberate: it is the server's figure and must
    // survive as given, not be recomputed from the length of the list.
    EXPECT_EQ(roundTripOf<ExpensesListEnvelope>(R"({"expenses":[)" + std::string(base) + R"(,"notes":"n"}],"total":9})"),
              "ok");
}

// Like the decoding suite, this lets one body serve records of many types: a case holds a function
// that writes its record and the JSON expected from it.
class EarningsApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EarningsApiRecordEncoding, WritesTheServersKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// Only absent fields are dropped. False flags and empty texts are written, so an update can clear
// the notes with "" or turn a flag off, and an update with nothing set is {}. Whole amounts are
// expected without a decimal part, 40 rather than the 40.0 of a query value. Some fields go out
// under other keys: the fourth value of ReferralFunnelStats becomes "completed" and the fifth
// "flagged".
const EncodeCase earningsEncoding[] = {
    encodes("createBare", ExpenseCreateRequest{"fuel", 12.5, "CAD", "", "2025-03-04", nullopt, nullopt, false, false,
                                               nullopt},
            R"({"category":"fuel","amount":12.5,"currency":"CAD","description":"","date":"2025-03-04",)"
            R"("is_tax_deductible":false,"bill_to_client":false})"),
    encodes("createFull", ExpenseCreateRequest{"supplies", 40, "EUR", "Paint", "2025-03-05", "ag-1",
                                               "https://cdn.example/r/1.jpg", true, true, "two cans"},
            R"({"category":"supplies","amount":40,"currency":"EUR","description":"Paint","date":"2025-03-05",)"
            R"("agreement_id":"ag-1","receipt_url":"https://cdn.example/r/1.jpg","is_tax_deductible":true,)"
            R"("bill_to_client":true,"notes":"two cans"})"),
    encodes("updateNothing", ExpenseUpdateRequest{}, "{}"),
    encodes("updateAmount",
            ExpenseUpdateRequest{nullopt, 12.5, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
            R"({"amount":12.5})"),
    encodes("updateFlags",
            ExpenseUpdateRequest{nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, "a/b", false, false, ""},
            R"({"receipt_url":"a/b","is_tax_deductible":false,"bill_to_client":false,"notes":""})"),
    encodes("expense",
            Expense{"e1", nullopt, 3, "CAD", nullopt, nullopt, nullopt, nullopt, true, false, nullopt, nullopt,
                    nullopt, nullopt, nullopt, nullopt, nullopt, nullopt},
            R"({"id":"e1","amount":3,"currency":"CAD","is_tax_deductible":true,"bill_to_client":false})"),
    encodes("pointJobsOnly", AnalyticsPoint{nullopt, nullopt, nullopt, 3}, R"({"job_count":3})"),
    encodes("point", AnalyticsPoint{"2025-W14", "CAD", 12.5, 1},
            R"({"period":"2025-W14","currency":"CAD","earnings":12.5,"job_count":1})"),
    encodes("category", AnalyticsCategoryBreakdown{"garden", "CAD", 4, 400},
            R"({"category":"garden","currency":"CAD","job_count":4,"total_earnings":400})"),
    encodes("currency", AnalyticsCurrencyBreakdown{"CAD", 900, 9, 100},
            R"({"currency":"CAD","total_earnings":900,"total_jobs":9,"avg_job_value":100})"),
    encodes("projection", EarningsProjection{100, 400, 4800, 3, "CAD"},
            R"({"weekly_projection":100,"monthly_projection":400,"yearly_projection":4800,"based_on_months":3,)"
            R"("currency":"CAD"})"),
    encodes("taxCurrency", TaxReportCurrency{"CAD", 1000, 100, 900, 850, 12},
            R"({"currency":"CAD","total_gross_income":1000,"total_platform_fees":100,"total_net_income":900,)"
            R"("total_payouts":850,"total_jobs":12})"),
    encodes("tier", ReferralCampaignTier{"gold", 10, 50, 5.5, "Five and a half", 1.5},
            R"({"tier":"gold","min_referrals":10,"reward_credits":50,"reward_per_referral":5.5,)"
            R"("reward_description":"Five and a half","bonus_multiplier":1.5})"),
    encodes("funnel", ReferralFunnelStats{10, 8, 5, 3, 1},
            R"({"total_invites":10,"clicked_links":8,"total_signups":5,"completed":3,"flagged":1})"),
    encodes("analytics", ReferralAnalyticsDetailed{ReferralFunnelStats{}, std::vector<ReferralByCodeBreakdown>{}},
            R"({"stats":{},"by_code":[]})"),
};
// The text that opens each case, such as createBare, names it by what it checks, so a new row
// should bring a name of its own.
INSTANTIATE_TEST_SUITE_P(Bodies, EarningsApiRecordEncoding, ::testing::ValuesIn(earningsEncoding));

// ---- The expense summary -------------------------------------------------------

struct SummaryCase {
    // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
    // underscores and needs each name to be unique within the table.
    const char* name;
    const char* json;
    const char* currency;
    // The total and the tax-deductible amount belong to the primary currency alone, since amounts
    // in different currencies cannot be added.
    double totalAmount;
    double taxDeductibleAmount;
    // The count, by contrast, is summed over the currencies: 2 in CAD and 3 in USD give 5.
    std::int64_t count;
    std::vector<ExpensesSummary::CurrencyBucket> buckets;
};

// GoogleTest prints a failing parameter through this operator; without it the case would appear as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const SummaryCase& c) { return out << c.name; }

class ExpensesSummaryFigures : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(ExpensesSummaryFigures, DeriveThePrimaryCurrencyAndTheSortedBucketsFromOneOrder) {
    // The expected figures are checked first against the accessors and then against the buckets,
    // so an error in the ordering shows in both.
    const SummaryCase& c = GetParam();
    const auto summary = TundoCoders::decode<ExpensesSummary>(c.json);
    EXPECT_EQ(summary.currency(), c.currency);
    EXPECT_EQ(summary.totalAmount(), c.totalAmount);
    EXPECT_EQ(summary.taxDeductibleAmount(), c.taxDeductibleAmount);
    EXPECT_EQ(summary.count(), c.count);
    const auto buckets = summary.currencyBuckets();
    EXPECT_EQ(buckets, c.buckets);
    // Without totals there is no first bucket to compare, and the accessors fall back to CAD and
    // zeros. Otherwise the first bucket must match them, or a screen showing both would contradict
    // itself.
    if (!buckets.empty()) {
        EXPECT_EQ(buckets.front().id(), summary.currency());
        EXPECT_EQ(buckets.front().totalAmount, summary.totalAmount());
        EXPECT_EQ(buckets.front().taxDeductibleAmount, summary.taxDeductibleAmount());
    }
}

// The currency with the largest total comes first and is the primary one; its own tax-deductible
// amount is used, so USD with 6 and 1 beats CAD with 5 and 50. Equal totals go by currency code
// and not by place in the JSON: EUR precedes USD although USD is written first. A missing total
// counts as 0, which outranks -5 and ties with a given 0. The summed count stops at the int64_t
// maximum instead of wrapping when 1 more is added.
const SummaryCase summaryCases[] = {
    {"NoTotals", "{}", "CAD", 0, 0, 0, {}},
    {"NullTotals", R"({"totals_by_currency":null})", "CAD", 0, 0, 0, {}},
    {"EmptyTotals", R"({"totals_by_currency":{}})", "CAD", 0, 0, 0, {}},
    {"OneEmptyCurrency", R"({"totals_by_currency":{"EUR":{}}})", "EUR", 0, 0, 0, {{"EUR", 0, 0, 0}}},
    {"LargerTotalMetSecond",
     R"({"totals_by_currency":{"CAD":{"total_expenses":10,"total_count":2,"tax_deductible_total":4},)"
     R"("USD":{"total_expenses":25,"total_count":3,"tax_deductible_total":1,"net_income":-25}}})",
     "USD", 25, 1, 5, {{"USD", 25, 1, 3}, {"CAD", 10, 4, 2}}},
    {"TaxDeductibleOfThePrimaryNotTheLargest",
     R"({"totals_by_currency":{"CAD":{"total_expenses":5,"tax_deductible_total":50},)"
     R"("USD":{"total_expenses":6,"tax_deductible_total":1}}})",
     "USD", 6, 1, 0, {{"USD", 6, 1, 0}, {"CAD", 5, 50, 0}}},
    {"EqualTotalsKeepTheFirstMet",
     R"({"totals_by_currency":{"USD":{"total_expenses":10,"total_count":1},"EUR":{"total_expenses":10}}})", "EUR",
     10, 0, 1, {{"EUR", 10, 0, 0}, {"USD", 10, 0, 1}}},
    {"AbsentTotalOutranksANegativeOne",
     R"({"totals_by_currency":{"AAA":{"total_expenses":-5},"BBB":{"total_count":4}}})", "BBB", 0, 0, 4,
     {{"BBB", 0, 0, 4}, {"AAA", -5, 0, 0}}},
    {"AbsentTotalTiesWithZero", R"({"totals_by_currency":{"AAA":{"total_expenses":0},"BBB":{}}})", "AAA", 0, 0, 0,
     {{"AAA", 0, 0, 0}, {"BBB", 0, 0, 0}}},
    {"CategoriesFeedNothing",
     R"({"period":{"start":"2025-01-01"},"by_category":[{"category":"fuel","total_amount":99,"count":7}]})", "CAD",
     0, 0, 0, {}},
    {"CountStopsAtTheBound",
     R"({"totals_by_currency":{"A":{"total_count":9223372036854775807},"B":{"total_count":1}}})", "A", 0, 0,
     std::numeric_limits<std::int64_t>::max(),
     {{"A", 0, 0, std::numeric_limits<std::int64_t>::max()}, {"B", 0, 0, 1}}},
};
// Uses the case's name as the suffix in place of its index, so a failure reads as
// Summaries/…/LargerTotalMetSecond.
INSTANTIATE_TEST_SUITE_P(Summaries, ExpensesSummaryFigures, ::testing::ValuesIn(summaryCases),
                         [](const ::testing::TestParamInfo<SummaryCase>& info) { return std::string(info.param.name); });

TEST(ExpensesSummary, KeepsTheCategoriesInTheServersOrder) {
    // Unlike the currency buckets, the categories are not sorted. The first amount is 5 and the
    // second is missing, yet the order would also hold the other way round, as nothing here ranks
    // them.
    const auto summary = TundoCoders::decode<ExpensesSummary>(
        R"({"by_category":[{"category":"tools","total_amount":5},{"category":"fuel","tax_deductible_amount":2}]})");
    ASSERT_TRUE(summary.byCategory);
    ASSERT_EQ(summary.byCategory->size(), 2u);
    // Figures that a category does not give stay absent; they are not filled with 0 as they are in
    // a currency bucket.
    EXPECT_EQ(summary.byCategory->at(0), (ExpensesSummaryCategory{"tools", nullopt, 5, nullopt, nullopt}));
    EXPECT_EQ(summary.byCategory->at(1), (ExpensesSummaryCategory{"fuel", nullopt, nullopt, nullopt, 2}));
    // The earnings and net income of a currency feed none of the derived figures, but they must
    // still survive being written and read again.
    EXPECT_EQ(roundTripOf<ExpensesSummary>(
                  R"({"period":{"start":"a","end":"b"},"totals_by_currency":{"CAD":{"total_earnings":3,"net_income":1}}})"),
              "ok");
}

// ---- Referral campaigns --------------------------------------------------------

TEST(ReferralCampaignRecords, ReadTheirRenamedFieldsFromTheServersKeysOnly) {
    // "name" and "rewardCash" are not keys the server uses for a tier, so both fields stay absent.
    // The tier's name is read from "tier" and its cash reward from "reward_per_referral", as the
    // next check shows with "gold" and 5.
    const auto tier = TundoCoders::decode<ReferralCampaignTier>(
        R"({"name":"gold","rewardCash":5,"min_referrals":10,"reward_credits":3,"bonus_multiplier":1.5})");
    EXPECT_EQ(tier, (ReferralCampaignTier{nullopt, 10, 3, nullopt, nullopt, 1.5}));
    // The camel-case form of a key that was not renamed, minReferrals, is still read.
    EXPECT_EQ(TundoCoders::decode<ReferralCampaignTier>(R"({"tier":"gold","reward_per_referral":5,"minReferrals":2})"),
              (ReferralCampaignTier{"gold", 2, nullopt, 5}));

    const auto funnel = TundoCoders::decode<ReferralFunnelStats>(
        R"({"total_invites":10,"clicked_links":8,"total_signups":5,"completed":3,"flagged":1})");
    EXPECT_EQ(funnel, (ReferralFunnelStats{10, 8, 5, 3, 1}));
    // These names are not the funnel's keys, so the record stays empty without a fault: an unknown
    // key is ignored, and a misspelt one would go unnoticed in the same way.
    EXPECT_EQ(TundoCoders::decode<ReferralFunnelStats>(R"({"signups":5,"successful":3,"fraudulent":1})"),
              ReferralFunnelStats{});

    // The funnel is expected under "stats", so a "summary" key leaves that field absent. The
    // breakdown rows do use "signups" and "successful" as their keys, although the funnel itself
    // does not.
    const auto analytics = TundoCoders::decode<ReferralAnalyticsDetailed>(
        R"({"summary":{"completed":3},"by_code":[{"code":"ANN","invites":4,"signups":2,"successful":1}],)"
        R"("by_campaign":[{"campaign_id":"c1","campaign_name":"Spring","signups":6,"successful":2}]})");
    EXPECT_EQ(analytics.summary, nullopt);
    EXPECT_EQ(analytics.byCode, (std::vector<ReferralByCodeBreakdown>{{"ANN", 4, 2, 1}}));
    EXPECT_EQ(analytics.byCampaign, (std::vector<ReferralByCampaignBreakdown>{{"c1", "Spring", 6, 2}}));

    // Only the tier's name is given, so the rest of the current tier stays absent and equals a
    // record built from "silver" alone.
    const auto mine = TundoCoders::decode<MyReferralTierResponse>(
        R"({"current_tier":{"tier":"silver"},"next_tier":"gold","successful_referrals":4})");
    EXPECT_EQ(mine, (MyReferralTierResponse{ReferralCampaignTier{"silver"}, "gold", 4}));

    // Both key styles lead to the same field, and 5 and 5.0 are the same amount once decoded.
    EXPECT_EQ(comparisonOf<ReferralLeaderboardRow>(R"({"rank":1,"total_earned":5})", R"({"rank":1,"totalEarned":5.0})"),
              "equal");
    // An empty user id is not a missing one, so code that looks for rows without a user must test
    // for absence and not only for empty text.
    EXPECT_EQ(comparisonOf<ReferralLeaderboardRow>(R"({"rank":1})", R"({"rank":1,"user_id":""})"), "different");
}

}  // namespace
}  // namespace tundo
