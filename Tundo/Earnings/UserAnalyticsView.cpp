/*
 * Loads and draws the analytics screen. load() starts the dashboard, projections and weekly
 * timeline calls together, then fetches the tax report, and body() stacks the sections from the
 * stored state. The dashboard leads: no section is drawn until it has arrived, and its
 * `lockedFeatures` decide whether missing projections, trend or categories give an upgrade notice
 * or nothing. The tax section keeps its own year and error and can be reloaded without the rest.
 */
#include "Tundo/Earnings/UserAnalyticsView.h"

#include "Platform/Runtime/AsyncLet.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/TundoStateViews.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/AnalyticsCells.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Shell/TundoToolbar.h"
#include "Tundo/Theme/ThemeColors.h"
#include "Tundo/Tasks/TaskListText.h"

#include <algorithm>

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace analytics_cells;

namespace {

// The names are compared exactly, so the texts passed by the sections below have to match the
// dashboard's entries letter for letter.
bool isLocked(const AnalyticsDashboard& shown, std::string_view feature) {
    return std::find(shown.lockedFeatures.begin(), shown.lockedFeatures.end(), feature) != shown.lockedFeatures.end();
}

View upgradeNotice() {
    return Text(L("analytics.upgrade_required", "Upgrade to Tundo Plus to unlock this analytics insight."))
        .font(Font::caption)
        .foregroundColor(tundoInkSoft());
}

} // namespace

// The year follows the local date, so it turns at the user's own midnight. The tax section counts
// its five years back from it.
std::int64_t UserAnalyticsView::currentYear() { return localDateFields(mainLoop().wallNow()).year; }

// Gives one height per point, in the same order, relative to the largest earnings: that bar is 80
// high and no bar is lower than 2. Earnings of 50, 200 and none give a scale of 200 and the
// heights 20, 80 and 2.
std::vector<double> UserAnalyticsView::barHeights(const std::vector<AnalyticsPoint>& points) {
    double scale = 1;
    bool any = false;
    for (const auto& p : points)
        if (p.earnings) {
            // The first amount present replaces the starting 1, so `scale` ends as the true
            // maximum of the amounts, whatever their size.
            scale = any ? std::max(scale, *p.earnings) : *p.earnings;
            any = true;
        }
    // Keeps the division below from dividing by zero or by a tiny or negative maximum. If all
    // earnings are 0, the scale is 1 and each bar gets the minimum of 2; a single 0.5 gives a bar
    // of 40, not a full one.
    if (!any || scale < 1) scale = 1;
    std::vector<double> heights;
    // The floor of 2 keeps a week without earnings visible as a stub, so the bars still line up
    // with the weeks.
    for (const auto& p : points) heights.push_back(std::max(p.earnings.value_or(0) / scale * 80, 2.0));
    return heights;
}

Task<void> UserAnalyticsView::load() {
    isLoading = true;
    auto api = services->analyticsApi;
    // All three calls are started before the first is awaited, so they overlap and the wait is
    // about that of the slowest, not the sum.
    auto dashboardCall = co_await AsyncLet<AnalyticsDashboard>::start(api->getDashboard());
    auto projectionsCall = co_await AsyncLet<EarningsProjection>::start(api->getProjections());
    auto timelineCall = co_await AsyncLet<std::vector<AnalyticsPoint>>::start(api->getTimeline("weekly"));

    // On failure the previous dashboard stays, so after a failed refresh body() still shows the
    // old figures, with the error text under them. The error is cleared only once a new answer is
    // in, not at the start.
    if (auto answer = co_await screenCall(dashboardCall.value(),
                                          {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        dashboard = std::move(*answer);
        errorMessage = std::nullopt;
    }
    const ScreenCallRules silently{.whenCancelled = WhenCancelled::carryOn};
    // Unlike the dashboard, projections and trend are overwritten on failure too, with nothing and
    // an empty list. Their sections then fall back to the upgrade notice or to an empty view.
    projections = co_await screenCall(projectionsCall.value(), silently);
    trend = (co_await screenCall(timelineCall.value(), silently)).value_or(std::vector<AnalyticsPoint>{});
    // loadTax() handles its own failure, so a missing tax report does not disturb the rest. The
    // sections can already be drawn while it runs, because body() looks at `isLoading` only as
    // long as there is no dashboard.
    co_await loadTax();
    isLoading = false;
}

View UserAnalyticsView::summaryGrid(const AnalyticsDashboard& shown) {
    const std::string currency = moneyCurrency(shown.currency);
    // An absent job count is shown as 0, whereas an absent average leaves its cell out altogether.
    std::vector<View> cells{bigStat(L("analytics.earnings", "Earnings"), money(shown.totalEarnings, currency)),
                            bigStat(L("analytics.jobs", "Jobs"), std::to_string(shown.totalJobs.value_or(0)))};
    if (shown.avgJobValue) cells.push_back(bigStat(L("analytics.avg_job", "Avg job"), money(shown.avgJobValue, currency)));

    std::vector<View> column{heading(L("analytics.lifetime", "Lifetime")), adaptiveGrid(150, std::move(cells))};
    const auto byCurrency = shown.byCurrency.value_or(std::vector<AnalyticsCurrencyBreakdown>{});
    // A breakdown with one currency is skipped; with two or more, each row is formatted in its own
    // currency.
    if (byCurrency.size() > 1) {
        column.push_back(subheading(L("analytics.by_currency", "By currency")));
        column.push_back(ForEachIndexed(byCurrency, [](int, const AnalyticsCurrencyBreakdown& entry) {
            return currencyRow(entry.currency, money(entry.totalEarnings, moneyCurrency(entry.currency)), tundoInkSoft());
        }));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

View UserAnalyticsView::metricsGrid(const AnalyticsDashboard& shown) {
    const bool hasMonths = shown.thisMonthEarnings || shown.lastMonthEarnings;
    // The rates are optionals, so this asks whether they are present, not whether they are above
    // zero: a completion rate of 0 still gets its cell.
    const bool hasRates = shown.completionRate || shown.responseRate || shown.repeatClientRate;
    if (!hasMonths && !hasRates) return View();
    std::vector<View> column{heading(L("analytics.month_compare", "This month vs last"))};
    if (hasMonths) {
        std::vector<View> months;
        if (shown.thisMonthEarnings)
            months.push_back(bigStat(L("analytics.this_month", "This month"), money(shown.thisMonthEarnings, "CAD")));
        if (shown.lastMonthEarnings)
            months.push_back(bigStat(L("analytics.last_month", "Last month"), money(shown.lastMonthEarnings, "CAD")));
        column.push_back(HStack({.spacing = 10}, std::move(months)));
    }
    if (hasRates) {
        std::vector<View> rates;
        if (shown.completionRate) rates.push_back(percentStat(L("analytics.completion", "Completion"), *shown.completionRate));
        if (shown.responseRate) rates.push_back(percentStat(L("analytics.response", "Response"), *shown.responseRate));
        if (shown.repeatClientRate)
            rates.push_back(percentStat(L("analytics.repeat_clients", "Repeat clients"), *shown.repeatClientRate));
        column.push_back(adaptiveGrid(110, std::move(rates)));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

View UserAnalyticsView::projectionsSection() {
    // Data wins over the lock: projections that did arrive are shown without looking at
    // `lockedFeatures`. The lock only explains why there are none.
    if (projections->has_value()) {
        const auto& p = **projections;
        const std::string currency = moneyCurrency(p.currency);
        std::vector<View> column{heading(L("analytics.projections", "Earnings projections")),
                                 HStack({.spacing = 10},
                                        {bigStat(L("analytics.weekly", "Weekly"), money(p.weekly, currency)),
                                         bigStat(L("analytics.monthly", "Monthly"), money(p.monthly, currency)),
                                         bigStat(L("analytics.yearly", "Yearly"), money(p.yearly, currency))})};
        if (p.basedOnMonths) {
            const std::int64_t n = *p.basedOnMonths;
            // The number picks the wording as well as filling it in: in English 1 gives "month"
            // and 3 gives "months".
            column.push_back(Text(L("analytics.based_on_months",
                                    Plural{"Based on your last %lld month of work.", "Based on your last %lld months of work."}, n))
                                 .font(Font::caption)
                                 .foregroundColor(tundoInkSoft()));
        }
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
    }
    // This section is not handed the dashboard as the grids are, so it has to test for one before
    // reading the locks. Without a lock on this feature the section is simply left empty.
    if (dashboard->has_value() && isLocked(**dashboard, "earnings_projections")) return upgradeNotice();
    return View();
}

View UserAnalyticsView::trendSection() {
    if (!trend->empty()) {
        std::vector<View> bars;
        // The heights are fixed by barHeights, while the unlimited width lets the bars share the
        // row evenly. Bottom alignment makes them grow from a common base line, and the minimum of
        // 100 leaves room for the tallest, 80.
        for (double h : barHeights(*trend))
            bars.push_back(RoundedRectangle(3, RoundedCornerStyle::continuous)
                               .fill(tundoPrimary())
                               .frame({.height = h, .maxWidth = infinity}));
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                      {heading(L("analytics.trend_12w", "Earnings trend (12 weeks)")),
                       HStack({.alignment = VerticalAlignment::bottom, .spacing = 4}, std::move(bars))
                           .frame({.maxWidth = infinity, .minHeight = 100})
                           .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 12, .horizontalPadding = 12})});
    }
    if (dashboard->has_value() && isLocked(**dashboard, "earnings_timeline")) return upgradeNotice();
    return View();
}

View UserAnalyticsView::categoriesSection(const AnalyticsDashboard& shown) {
    const auto categories = shown.topCategories.value_or(std::vector<AnalyticsCategoryBreakdown>{});
    // An absent list and an empty one are treated alike: the notice if the feature is locked,
    // otherwise nothing.
    if (categories.empty()) return isLocked(shown, "category_insights") ? upgradeNotice() : View();
    std::vector<View> rows;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const auto& c = categories[i];
        rows.push_back(HStack({Text(c.category ? localizedTaskCategory(*c.category) : std::string("—")).font(Font::subheadline).foregroundColor(tundoInk()), Spacer(),
                               Text(L("analytics.jobs_earnings", "%lld jobs · %@", c.jobs.value_or(0),
                                      money(c.earnings, moneyCurrency(c.currency))))
                                   .font(Font::caption)
                                   .foregroundColor(tundoInkSoft())})
                           .padding(Edges::vertical, 10)
                           .padding(Edges::horizontal, 4));
        // The last row gets no divider, so a single category has none at all.
        if (i + 1 < categories.size()) rows.push_back(Divider().background(tundoBorder()));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8},
                  {heading(L("analytics.top_categories", "Top categories")),
                   VStack({.spacing = 0}, std::move(rows))
                       .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 4, .horizontalPadding = 12})});
}

View UserAnalyticsView::body() {
    std::vector<View> column;
    // The full loading state is for the first load only. On a refresh the dashboard is still
    // there, so the third branch keeps the sections on screen.
    if (*isLoading && !dashboard->has_value()) {
        column.push_back(TundoLoadingState());
    } else if (!dashboard->has_value() && errorMessage->has_value()) {
        column.push_back(TundoErrorState(**errorMessage, [this] { runTask([this] { return load(); }); }));
    } else if (dashboard->has_value()) {
        const auto& shown = **dashboard;
        // Sections without data return an empty view or a notice, so they can be added here
        // without tests of their own.
        column.push_back(summaryGrid(shown));
        column.push_back(metricsGrid(shown));
        column.push_back(projectionsSection());
        column.push_back(trendSection());
        column.push_back(categoriesSection(shown));
        column.push_back(taxSection());
    }
    if (errorMessage->has_value()) column.push_back(Text(**errorMessage).font(Font::caption).foregroundColor(tundoError()));

    // The load task hangs on the scroll view and not on the content of a branch, so changing from
    // the loading state to the sections does not start it again.
    View page = ScrollView(VStack({.alignment = HorizontalAlignment::leading, .spacing = 16}, std::move(column))
                               .padding(Edges::vertical, 16)
                               .modifier(TundoPageGutter{}))
                    .refreshable([this] { return load(); })
                    .background(tundoSurfaceVariant())
                    .task([this] { return load(); });
    return tundoToolbar(page, L("analytics.title", "Analytics"));
}

} // namespace tundo
