// The analytics screen: the three loads applied in order, each section with
// its fallbacks and upgrade notice, and the tax report of a chosen year.

#include "Tundo/Earnings/UserAnalyticsView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Earnings/MoneyScreenTest.h"

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Runs the analytics screen against a scripted server. The dashboard, projections and timeline are
// requested together, and the tax report follows once the dashboard has arrived. Projections and
// timeline are optional: when one fails, its section disappears or gives way to an upgrade notice,
// while a failed dashboard shows its message. The tax report has a year picker, and its tests hold
// answers back to check that a report for a year no longer selected is dropped. The bar heights
// and month names are tested directly.
constexpr const char* dashboardPath = "/api/analytics/dashboard";
constexpr const char* projectionsPath = "/api/analytics/projections";
constexpr const char* timelinePath = "/api/analytics/timeline/weekly";
// 2026 is the year the screen opens on; 2025 serves as the other choice when two requests overlap.
constexpr const char* taxPath2026 = "/api/analytics/tax-report/2026";
constexpr const char* taxPath2025 = "/api/analytics/tax-report/2025";

class UserAnalyticsTest : public MoneyScreenTest {
protected:
    void SetUp() override {
        MoneyScreenTest::SetUp();
        // The overview has no currency, so its amounts read in CAD. It also leaves out the
        // average, the currencies and the categories, whose sections must then be missing.
        app.server->onData("GET", dashboardPath, R"({"overview": {"total_earnings": 1250, "total_jobs": 14}})");
        // Projections come in USD, so their amounts cannot be confused with the CAD ones of the
        // overview.
        app.server->onData("GET", projectionsPath, R"({"weekly_projection": 100, "monthly_projection": 400,
            "yearly_projection": 4800, "based_on_months": 3, "currency": "USD"})");
        app.server->onData("GET", timelinePath, R"({"timeline": [{"earnings": 10}, {"earnings": 20}, {}]})");
        // The wildcard covers each year with an empty report, and tests register a single year on
        // top of it.
        app.server->onData("GET", "/api/analytics/tax-report/*", "{}");
    }
    void open() {
        show(UserAnalyticsView{});
        ui->settle();
    }
    // The locked sections share this key, so true means at least one notice. The table test counts
    // the key to learn how many there are.
    bool upgradeShown() { return ui->exists(withKey("analytics.upgrade_required")); }
};

std::vector<AnalyticsPoint> points(const std::string& json) { return TundoCoders::decode<std::vector<AnalyticsPoint>>(json); }

} // namespace

TEST(UserAnalyticsView, BarsScaleToTheLargestEarningsAtLeastOne) {
    using V = std::vector<double>;
    // A height is 80 times the earnings divided by the largest earnings, with a floor of 2.
    // Missing earnings count as 0 and get the floor.
    EXPECT_EQ(UserAnalyticsView::barHeights(points(R"([{}, {}])")), (V{2, 2}));
    // The divisor is never below 1: 0.5 gives 80 * 0.5 / 1 = 40 and not a full bar.
    EXPECT_EQ(UserAnalyticsView::barHeights(points(R"([{"earnings": 0.5}, {"earnings": 0}])")), (V{40, 2}));
    // The largest, 500, fills 80 and 250 gives 40. The 1 would give 0.16 and is raised to 2.
    EXPECT_EQ(UserAnalyticsView::barHeights(points(R"([{"earnings": 500}, {"earnings": 250}, {"earnings": 1}])")), (V{80, 40, 2}));
    // With negative earnings alone, the divisor is still 1 and the results fall below the floor,
    // so both bars are 2.
    EXPECT_EQ(UserAnalyticsView::barHeights(points(R"([{"earnings": -30}, {"earnings": -5}])")), (V{2, 2}));
    EXPECT_TRUE(UserAnalyticsView::barHeights({}).empty());
}

TEST(UserAnalyticsView, MonthNamesOfTheLocale) {
    platform::setCurrentLocaleOverride("en_US");
    EXPECT_EQ(UserAnalyticsView::monthName(1), "January");
    EXPECT_EQ(UserAnalyticsView::monthName(12), "December");
    // Months run from 1 to 12; the values just outside and a missing month give the dash.
    for (auto bad : {std::optional<std::int64_t>(0), std::optional<std::int64_t>(13), std::optional<std::int64_t>()})
        EXPECT_EQ(UserAnalyticsView::monthName(bad), "—");
    platform::setCurrentLocaleOverride("fr_FR");
    // The name is used as the locale writes it, which in French is without a capital.
    EXPECT_EQ(UserAnalyticsView::monthName(3), "mars");
    platform::setCurrentLocaleOverride(std::nullopt);
}

TEST_F(UserAnalyticsTest, LoadsTheThreeTogetherThenTheTaxReport) {
    // Holds just the dashboard, which shows what waits for it and what does not.
    app.server->hold("GET", dashboardPath);
    show(UserAnalyticsView{});
    ui->settle();
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_EQ(count("GET", projectionsPath), 1);
    EXPECT_EQ(count("GET", timelinePath), 1);
    // The tax report is not requested while the dashboard is pending.
    EXPECT_EQ(count("GET", "/api/analytics/tax-report/*"), 0);
    // The projections have no hold on them, yet their section stays hidden until the dashboard is
    // applied.
    EXPECT_FALSE(ui->exists(withKey("analytics.projections")));
    app.server->release("GET", dashboardPath);
    ui->settle();
    EXPECT_EQ(count("GET", taxPath2026), 1);
    EXPECT_TRUE(ui->exists(withText("$1,250 CAD")));
    EXPECT_TRUE(ui->exists(withText("14")));
    EXPECT_FALSE(ui->exists(withKey("analytics.avg_job")));
    EXPECT_FALSE(ui->exists(withKey("analytics.by_currency")));
    EXPECT_FALSE(ui->exists(withKey("analytics.month_compare")));
    EXPECT_TRUE(ui->exists(withText("$100 USD")));
    EXPECT_TRUE(ui->exists(withText("$4,800 USD")));
    EXPECT_TRUE(ui->exists(withText("Based on your last 3 months of work.")));
    EXPECT_TRUE(ui->exists(withKey("analytics.trend_12w")));
    EXPECT_FALSE(ui->exists(withKey("analytics.top_categories")));
    EXPECT_FALSE(upgradeShown());
}

TEST_F(UserAnalyticsTest, TheSummaryWithCurrenciesAverageAndCategories) {
    app.server->onData("GET", dashboardPath, R"({"overview": {"total_earnings": 90, "avg_job_value": 45, "currency": "EUR",
        "by_currency": [{"currency": "EUR", "total_earnings": 60}, {"total_earnings": 30}]},
        "by_category": [{"category": "Garden", "currency": "EUR", "job_count": 3, "total_earnings": 120},
                        {"total_earnings": 5}]})");
    app.server->onData("GET", projectionsPath, R"({"based_on_months": 1})");
    open();
    EXPECT_TRUE(ui->exists(withText("€90 EUR")));
    // The overview has no total_jobs, which reads as 0.
    EXPECT_TRUE(ui->exists(withText("0")));
    EXPECT_TRUE(ui->exists(withText("€45 EUR")));
    EXPECT_TRUE(ui->exists(withText("By currency")));
    EXPECT_TRUE(ui->exists(withText("€60 EUR")));
    // This row names no currency, so its amount falls back to CAD while its label is a dash.
    EXPECT_TRUE(ui->exists(withText("$30 CAD")));
    // One month takes the singular; the test above has the plural.
    EXPECT_TRUE(ui->exists(withText("Based on your last 1 month of work.")));
    EXPECT_TRUE(ui->exists(withText("Garden")));
    EXPECT_TRUE(ui->exists(withText("3 jobs · €120 EUR")));
    EXPECT_TRUE(ui->exists(withText("0 jobs · $5 CAD")));
    // Two categories have one divider between them, and the currency rows add none.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 1u);
    EXPECT_GE(ui->count(withText("—")), 2u);  // the currency row and the category without names
}

TEST_F(UserAnalyticsTest, LockedSectionsWithoutDataShowTheUpgradeNotice) {
    // Each case sets the locked names, which optional loads fail and the categories sent, then the
    // number of notices and whether projections show.
    struct Case {
        std::string locked;
        bool projectionsFail, timelineFail;
        std::string categories;
        int notices;
        bool projectionsShown;
    };
    // A notice needs both a locked name and a section without data. The first case has both; the
    // second has no lock, and the third has data in spite of it. The fourth locks two empty
    // sections and gets two notices. In the fifth the category has data, so none appears. The last
    // shows that names are compared with their case.
    const std::vector<Case> cases = {
        {R"(["earnings_projections"])", true, false, "[]", 1, false},
        {R"([])", true, false, "[]", 0, false},
        {R"(["earnings_projections"])", false, false, "[]", 0, true},
        {R"(["earnings_timeline", "category_insights"])", false, true, "[]", 2, true},
        {R"(["category_insights"])", false, false, R"([{"category": "Tutoring"}])", 0, true},
        {R"(["Earnings_Projections"])", true, false, "[]", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locked);
        // Drops the previous case's screen before the server's answers change, so each case starts
        // from a first load.
        ui.reset();
        app.server->onData("GET", dashboardPath, R"({"locked_features": )" + c.locked + R"(, "by_category": )" + c.categories + "}");
        // The failure serves one request and is used up within its own case, so the next case
        // starts again from the answers of SetUp.
        if (c.projectionsFail) app.server->onError("GET", projectionsPath, 403, "forbidden", "Locked", 1);
        if (c.timelineFail) app.server->onError("GET", timelinePath, 403, "forbidden", "Locked", 1);
        open();
        EXPECT_EQ(int(ui->count(withKey("analytics.upgrade_required"))), c.notices);
        EXPECT_EQ(ui->exists(withKey("analytics.projections")), c.projectionsShown);
        // The server's message for a failed optional load is not shown, with or without a notice.
        EXPECT_FALSE(ui->exists(withText("Locked")));
    }
}

TEST_F(UserAnalyticsTest, ARefreshKeepsTheContentAndFailingAgainClearsTheOldSections) {
    open();
    app.server->onError("GET", dashboardPath, 503, "server_error", "Dashboard down", 1);
    app.server->onError("GET", projectionsPath, 503, "server_error", "x", 1);
    app.server->onError("GET", timelinePath, 503, "server_error", "x", 1);
    ui->pullToRefresh();
    // The failed loads are treated differently: the old dashboard stays under a caption, while old
    // projections and the old timeline are removed.
    EXPECT_TRUE(ui->exists(withText("$1,250 CAD")));
    EXPECT_EQ(ui->find(withText("Dashboard down")).foregroundStyle(), ShapeStyle(tundoError()));
    EXPECT_FALSE(ui->exists(withKey("analytics.projections")));
    EXPECT_FALSE(ui->exists(withKey("analytics.trend_12w")));
    // The three errors are used up by now, so this refresh gets the answers of SetUp and brings
    // the sections back.
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Dashboard down")));
    EXPECT_TRUE(ui->exists(withKey("analytics.projections")));
}

TEST_F(UserAnalyticsTest, AFailedFirstDashboardShowsTheErrorStateAndTheCaption) {
    app.server->onError("GET", dashboardPath, 500, "server_error", "No dashboard", 1);
    open();
    // The message appears in the error state and again in the caption, hence 2.
    EXPECT_EQ(ui->count(withText("No dashboard")), 2u);
    // Without a dashboard there is no tax section, and the retry brings it in.
    EXPECT_FALSE(ui->exists(withKey("analytics.tax_report")));
    ui->tap(withText("Retry"));
    EXPECT_FALSE(ui->exists(withText("No dashboard")));
    EXPECT_TRUE(ui->exists(withKey("analytics.tax_report")));
}

TEST_F(UserAnalyticsTest, TheTaxReportOfTheYear) {
    // The summary names no currency, so its totals read in CAD. The last two months are
    // incomplete: 13 is out of range and the other has no month at all.
    app.server->onData("GET", taxPath2026, R"({"year": 2026, "summary": {"total_gross_income": 1000, "total_platform_fees": 100,
        "total_net_income": 900, "total_jobs": 12},
        "by_currency": [{"currency": "CAD", "total_net_income": 700}, {"currency": "USD", "total_net_income": 200}],
        "monthly_breakdown": [{"month": 1, "currency": "CAD", "gross_income": 300, "job_count": 4}, {"month": 13},
                              {"gross_income": 5}]})");
    open();
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker)).value(), "2026");
    EXPECT_TRUE(ui->exists(withText("$1,000 CAD")));
    EXPECT_TRUE(ui->exists(withText("$100 CAD")));
    EXPECT_TRUE(ui->exists(withText("$900 CAD")));
    EXPECT_TRUE(ui->exists(withText("12")));
    EXPECT_TRUE(ui->exists(withText("By currency")));
    EXPECT_TRUE(ui->exists(withText("$700 CAD")));
    EXPECT_TRUE(ui->exists(withText("$200 USD")));
    EXPECT_TRUE(ui->exists(withText("By month")));
    EXPECT_TRUE(ui->exists(withText("January")));
    EXPECT_TRUE(ui->exists(withText("4 jobs")));
    EXPECT_TRUE(ui->exists(withText("$300 CAD")));
    // One dash for month 13 and one for the missing month; the same two rows have no job count and
    // give the two "0 jobs".
    EXPECT_EQ(ui->count(withText("—")), 2u);
    EXPECT_EQ(ui->count(withText("0 jobs")), 2u);
    // Three months have two dividers between them.
    EXPECT_EQ(ui->count(ofKind(ViewKind::divider)), 2u);
}

TEST_F(UserAnalyticsTest, AReportWithOneCurrencyAndNoMonths) {
    app.server->onData("GET", taxPath2026, R"({"summary": {"total_net_income": 5}, "by_currency": [{"currency": "EUR"}],
        "monthly_breakdown": []})");
    open();
    EXPECT_TRUE(ui->exists(withText("$5 CAD")));
    // One currency is not enough for the breakdown, and an empty month list drops its heading too.
    EXPECT_FALSE(ui->exists(withText("By currency")));
    EXPECT_FALSE(ui->exists(withText("By month")));
}

TEST_F(UserAnalyticsTest, OnlyTheSelectedYearsAnswerIsShown) {
    app.server->hold("GET", taxPath2026);
    open();
    // The notice stands while no report is there. Even an empty object counts as a report and
    // removes it.
    EXPECT_TRUE(ui->exists(withText("No earnings reported for 2026.")));
    app.server->release("GET", taxPath2026);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("No earnings reported for 2026.")));
    // The picker refuses 2021 and 2027, while 2022 is accepted at the end of this test.
    EXPECT_THROW(ui->pick(ofKind(ViewKind::picker), "2021"), UITestError);
    EXPECT_THROW(ui->pick(ofKind(ViewKind::picker), "2027"), UITestError);

    app.server->hold("GET", "/api/analytics/tax-report/*");
    ui->pick(ofKind(ViewKind::picker), "2025");
    ui->pick(ofKind(ViewKind::picker), "2026");
    EXPECT_EQ(count("GET", taxPath2025), 1);
    // One request from opening the screen and one from returning to 2026, so going back to a year
    // asks the server again.
    EXPECT_EQ(count("GET", taxPath2026), 2);
    // Released in order: 2025's request answers with a report, 2026's fails.
    app.server->onError("GET", taxPath2026, 500, "server_error", "2026 failed");
    // Both answers arrive while 2026 is selected. The 2025 total of $2,025 must be dropped, and
    // the 2026 failure is the one shown.
    app.server->onData("GET", taxPath2025, R"({"summary": {"total_gross_income": 2025}})");
    app.server->release("GET", "/api/analytics/tax-report/*");
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("$2,025 CAD")));
    EXPECT_TRUE(ui->exists(withText("2026 failed")));

    app.server->onData("GET", taxPath2026, R"({"summary": {"total_gross_income": 26}})");
    // Holds the retry, so the state between the tap and the answer can be checked: the error is
    // gone at once and the notice is back.
    app.server->hold("GET", taxPath2026);
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("2026 failed")));
    EXPECT_TRUE(ui->exists(withText("No earnings reported for 2026.")));
    app.server->release("GET", taxPath2026);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("$26 CAD")));

    ui->pick(ofKind(ViewKind::picker), "2022");
    EXPECT_EQ(count("GET", "/api/analytics/tax-report/2022"), 1);
    // A refresh reloads the report of the selected year, not of the year the screen opened on.
    ui->pullToRefresh();
    EXPECT_EQ(count("GET", "/api/analytics/tax-report/2022"), 2);
}
