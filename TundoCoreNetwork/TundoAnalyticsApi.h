#pragma once

// The client of the server's analytics domain: the signed-in user's earnings
// dashboard, timeline, projections and yearly tax report, with their records.
// Money is in major units of the nearest `currency`.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

struct AnalyticsCurrencyBreakdown {
    std::optional<std::string> currency;
    std::optional<double> totalEarnings;
    std::optional<std::int64_t> totalJobs;
    std::optional<double> avgJobValue;

    TUNDO_RECORD(AnalyticsCurrencyBreakdown, currency, totalEarnings, totalJobs, avgJobValue)
};

struct AnalyticsCategoryBreakdown {
    std::optional<std::string> category;
    std::optional<std::string> currency;
    std::optional<std::int64_t> jobs;
    std::optional<double> earnings;

    TUNDO_RECORD(AnalyticsCategoryBreakdown, category, currency, (jobs, key("jobCount")),
                 (earnings, key("totalEarnings")))
};

// One period of a timeline; `date` is the server's label of the period
// ("2025-03", "2025-W14"), kept as received.
struct AnalyticsPoint {
    std::optional<std::string> date;
    std::optional<std::string> currency;
    std::optional<double> earnings;
    std::optional<std::int64_t> jobs;

    TUNDO_RECORD(AnalyticsPoint, (date, key("period")), currency, earnings, (jobs, key("jobCount")))
};

// The earnings dashboard. The server nests the totals in an "overview"
// object; they are lifted here. The six rates and monthly figures have no
// key on the wire and stay absent. `lockedFeatures` names the insights the
// server withholds at `analyticsLevel` ("earnings_projections", ...).
struct AnalyticsDashboard {
    std::optional<double> totalEarnings;
    std::optional<std::int64_t> totalJobs;
    std::optional<double> avgJobValue;
    std::optional<double> thisMonthEarnings;
    std::optional<double> lastMonthEarnings;
    std::optional<double> pendingPayouts;
    std::optional<double> completionRate;
    std::optional<double> responseRate;
    std::optional<double> repeatClientRate;
    std::optional<std::vector<AnalyticsCategoryBreakdown>> topCategories;
    std::optional<std::vector<AnalyticsPoint>> recentTrend;
    std::optional<std::string> currency;
    std::optional<std::vector<AnalyticsCurrencyBreakdown>> byCurrency;
    // "basic" when the server names none.
    std::string analyticsLevel;
    std::vector<std::string> lockedFeatures;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, AnalyticsDashboard& out);
        // The record only decodes; the coders still ask for both halves.
        static void encode(const AnalyticsDashboard&, coding::JsonWriter& writer);
    };
    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(AnalyticsDashboard, totalEarnings, totalJobs, avgJobValue, thisMonthEarnings, lastMonthEarnings,
                 pendingPayouts, completionRate, responseRate, repeatClientRate, topCategories, recentTrend,
                 currency, byCurrency, analyticsLevel, lockedFeatures)
};

struct EarningsProjection {
    std::optional<double> weekly;
    std::optional<double> monthly;
    std::optional<double> yearly;
    // The past months the projection rests on.
    std::optional<std::int64_t> basedOnMonths;
    std::optional<std::string> currency;

    TUNDO_RECORD(EarningsProjection, (weekly, key("weeklyProjection")), (monthly, key("monthlyProjection")),
                 (yearly, key("yearlyProjection")), basedOnMonths, currency)
};

// The year's totals in one currency.
struct TaxReportCurrency {
    std::optional<std::string> currency;
    std::optional<double> grossIncome;
    std::optional<double> platformFees;
    std::optional<double> netIncome;
    std::optional<double> payouts;
    std::optional<std::int64_t> jobs;

    TUNDO_RECORD(TaxReportCurrency, currency, (grossIncome, key("totalGrossIncome")),
                 (platformFees, key("totalPlatformFees")), (netIncome, key("totalNetIncome")),
                 (payouts, key("totalPayouts")), (jobs, key("totalJobs")))
};

// A report month sent as a number, or as text whose last "-" piece is the
// number ("2025-03" is 3). Text that holds no such number leaves the month
// absent rather than failing the report.
struct TaxReportMonthNumber {
    static void decode(const coding::JsonValue& value, std::optional<std::int64_t>& out);
};

struct TaxReportMonth {
    std::optional<std::int64_t> month;
    std::optional<std::string> currency;
    std::optional<double> earnings;
    std::optional<std::int64_t> jobs;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TaxReportMonth, (month, codec<TaxReportMonthNumber>()), currency, (earnings, key("grossIncome")),
                 (jobs, key("jobCount")))
};

// The tax report of one year. The totals come from the server's nested
// "summary" object; `currency` is the report's own, else the summary's.
struct TaxReport {
    std::optional<std::int64_t> year;
    std::optional<double> grossEarnings;
    std::optional<double> platformFees;
    std::optional<double> netEarnings;
    std::optional<std::int64_t> jobCount;
    std::optional<std::vector<TaxReportMonth>> breakdown;
    std::optional<std::string> currency;
    std::optional<std::vector<TaxReportCurrency>> byCurrency;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, TaxReport& out);
        static void encode(const TaxReport&, coding::JsonWriter& writer);
    };
    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TaxReport, year, grossEarnings, platformFees, netEarnings, jobCount, breakdown, currency,
                 byCurrency)
};

class TundoAnalyticsApi final {
public:
    explicit TundoAnalyticsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Analytics.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
