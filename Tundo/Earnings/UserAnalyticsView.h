#pragma once

// The signed-in user's earnings analytics: lifetime figures, the month and
// rate comparison, projections, the weekly trend, top categories and the
// yearly tax report. Sections the plan locks show an upgrade notice while
// they have no data.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoAnalyticsApi.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct UserAnalyticsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<AnalyticsDashboard>> dashboard;
    platform::ui::State<std::optional<EarningsProjection>> projections;
    platform::ui::State<std::vector<AnalyticsPoint>> trend;
    // The year when the screen was made; the tax report's year.
    platform::ui::State<std::int64_t> selectedYear{currentYear()};
    platform::ui::State<std::optional<TaxReport>> taxReport;
    platform::ui::State<std::optional<std::string>> taxError;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // The current calendar year on the device's clock and time zone.
    static std::int64_t currentYear();
    // Bar heights in points: the largest earnings (at least 1) is 80, none below 2.
    static std::vector<double> barHeights(const std::vector<AnalyticsPoint>& points);
    // The full month name of the locale for 1 to 12, else "—".
    static std::string monthName(std::optional<std::int64_t> month);

private:
    platform::Task<void> load();
    platform::Task<void> loadTax();

    platform::ui::View summaryGrid(const AnalyticsDashboard& shown);
    platform::ui::View metricsGrid(const AnalyticsDashboard& shown);
    platform::ui::View projectionsSection();
    platform::ui::View trendSection();
    platform::ui::View categoriesSection(const AnalyticsDashboard& shown);
    platform::ui::View taxSection();
};

} // namespace tundo
