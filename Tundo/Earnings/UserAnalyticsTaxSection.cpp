// The analytics screen's tax report: one year among the last five, its
// totals, the net income per currency and the earnings per month.

#include "Tundo/Earnings/UserAnalyticsView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Earnings/AnalyticsCells.h"
#include "Tundo/Earnings/ScreenText.h"
#include "Tundo/Theme/ThemeColors.h"

namespace tundo {

using namespace platform;
using namespace platform::ui;
using namespace analytics_cells;

// Only the month is printed, so the year 2001 is a mere carrier. Noon on the 15th lies far from
// both ends of the month, so no time zone shift can turn it into a neighbour. In English, 3 gives
// "March"; an absent month, 0 or 13 gives the dash.
std::string UserAnalyticsView::monthName(std::optional<std::int64_t> month) {
    if (!month || *month < 1 || *month > 12) return "—";
    return formatDate(localDateTime(2001, int(*month), 15, 12, 0, 0), "MMMM");
}

Task<void> UserAnalyticsView::loadTax() {
    // Kept for the comparison after the call, because the picker can change `selectedYear` while
    // the answer is awaited.
    const std::int64_t year = *selectedYear;
    taxError = std::nullopt;
    // The failure is collected locally and reaches `taxError` only after the year check. Say 2023
    // is asked for and 2024 chosen before the answer: the first call returns without touching the
    // state, and the second one fills it.
    std::optional<std::string> failure;
    auto report = co_await screenCall(services->analyticsApi->getTaxReport(year),
                                      {.failure = failure, .whenCancelled = WhenCancelled::carryOn});
    // An answer for a year no longer chosen never reaches the screen.
    if (*selectedYear != year) co_return;
    // Assigned even when the call failed, so that the figures of the year chosen before do not
    // stay on screen under the new one.
    taxReport = std::move(report);
    if (!taxReport->has_value()) taxError = std::move(failure);
}


View UserAnalyticsView::taxSection() {
    const std::int64_t thisYear = currentYear();
    std::vector<View> years;
    // Five entries, oldest first: in 2025 they run from 2021 to 2025. std::to_string writes the
    // year without a thousands separator, and the tag has the same integer type as currentYear().
    for (std::int64_t y = thisYear - 4; y <= thisYear; ++y) years.push_back(Text(std::to_string(y)).tag(y));
    // The heading and the picker come before any test of the report, so another year can be chosen
    // after a failure too. The picker writes `selectedYear` through its binding, and loadTax()
    // reads the year from there.
    std::vector<View> column{HStack({heading(L("analytics.tax_report", "Tax report")), Spacer(),
                                     Picker(L("analytics.year", "Year"), selectedYear.binding(), std::move(years))
                                         .onChange(*selectedYear, [this] { runTask([this] { return loadTax(); }); })})};

    if (!taxReport->has_value()) {
        if (taxError->has_value()) {
            column.push_back(VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                                    {Text(**taxError).font(Font::caption).foregroundColor(tundoError()),
                                     Button(L("common.retry", "Retry"), [this] { runTask([this] { return loadTax(); }); })
                                         .font(Font::caption)}));
        } else {
            column.push_back(Text(L("analytics.no_earnings", "No earnings reported for %@.", std::to_string(*selectedYear)))
                                 .font(Font::caption)
                                 .foregroundColor(tundoInkSoft()));
        }
        // Returning here is what allows the report to be dereferenced below without another test.
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
    }

    const auto& report = **taxReport;
    const std::string currency = moneyCurrency(report.currency);
    column.push_back(adaptiveGrid(150, {bigStat(L("analytics.gross", "Gross"), money(report.grossEarnings, currency)),
                                        bigStat(L("analytics.fees", "Fees"), money(report.platformFees, currency)),
                                        bigStat(L("analytics.net", "Net"), money(report.netEarnings, currency)),
                                        bigStat(L("analytics.jobs", "Jobs"), std::to_string(report.jobCount.value_or(0)))}));

    const auto byCurrency = report.byCurrency.value_or(std::vector<TaxReportCurrency>{});
    // An absent list counts as an empty one. The split appears from two currencies up; with one
    // there is nothing to tell apart.
    if (byCurrency.size() > 1) {
        column.push_back(subheading(L("analytics.by_currency", "By currency")));
        column.push_back(ForEachIndexed(byCurrency, [](int, const TaxReportCurrency& entry) {
            return currencyRow(entry.currency, money(entry.netIncome, moneyCurrency(entry.currency)), tundoSuccess());
        }));
    }

    // Each month carries its own currency, so its amount is formatted with that one and not with
    // the report's.
    const auto months = report.breakdown.value_or(std::vector<TaxReportMonth>{});
    if (!months.empty()) {
        std::vector<View> rows;
        for (std::size_t i = 0; i < months.size(); ++i) {
            const auto& m = months[i];
            rows.push_back(HStack({Text(monthName(m.month)).font(Font::caption).foregroundColor(tundoInk()), Spacer(),
                                   Text(L("helpers.jobs_count", "%lld jobs", m.jobs.value_or(0)))
                                       .font(Font::caption)
                                       .foregroundColor(tundoInkSoft()),
                                   Text(money(m.earnings, moneyCurrency(m.currency)))
                                       .font(Font::caption.bold())
                                       .foregroundColor(tundoSuccess())})
                               .padding(Edges::vertical, 8)
                               .padding(Edges::horizontal, 4));
            // Dividers go between rows only: three months make three rows and two dividers.
            if (i + 1 < months.size()) rows.push_back(Divider().background(tundoBorder()));
        }
        column.push_back(subheading(L("analytics.by_month", "By month")));
        column.push_back(VStack({.spacing = 0}, std::move(rows))
                             .modifier(TundoCardStyle{.cornerRadius = 12, .verticalPadding = 4, .horizontalPadding = 12}));
    }
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(column));
}

} // namespace tundo
