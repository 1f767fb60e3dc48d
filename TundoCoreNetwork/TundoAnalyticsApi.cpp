/*
 * Decodes the analytics answers and defines the operations that fetch them. The server nests its
 * totals, so private records first take the JSON in its own shape, and the public dashboard and
 * tax report are then filled from them as flat records. Absent values stay absent, except where
 * the public record has a plain field that needs a default. Both flat records can only be read;
 * encoding either throws.
 */
#include "TundoCoreNetwork/TundoAnalyticsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

#include <string_view>

namespace tundo {

TUNDO_DEFINE_RECORDS(AnalyticsCurrencyBreakdown, AnalyticsCategoryBreakdown, AnalyticsPoint, AnalyticsDashboard,
                     EarningsProjection, TaxReportCurrency, TaxReportMonth, TaxReport)

namespace {

// The dashboard and the tax report as the server nests them.
struct DashboardOverview {
    std::optional<double> totalEarnings;
    std::optional<std::int64_t> totalJobs;
    std::optional<double> avgJobValue;
    std::optional<std::string> currency;
    std::optional<std::vector<AnalyticsCurrencyBreakdown>> byCurrency;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(DashboardOverview, totalEarnings, totalJobs, avgJobValue, currency, byCurrency)
};

// Members carry no key() override, so the wire key follows from the member name and renaming one
// changes what is read. The public record uses other names: byCategory becomes topCategories and
// timeline becomes recentTrend.
struct DashboardObject {
    std::optional<DashboardOverview> overview;
    std::optional<std::string> analyticsLevel;
    std::optional<std::vector<std::string>> lockedFeatures;
    std::optional<std::vector<AnalyticsCategoryBreakdown>> byCategory;
    std::optional<std::vector<AnalyticsPoint>> timeline;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(DashboardObject, overview, analyticsLevel, lockedFeatures, byCategory, timeline)
};

struct TaxReportSummary {
    std::optional<double> totalGrossIncome;
    std::optional<double> totalPlatformFees;
    std::optional<double> totalNetIncome;
    std::optional<std::int64_t> totalJobs;
    std::optional<std::string> currency;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TaxReportSummary, totalGrossIncome, totalPlatformFees, totalNetIncome, totalJobs, currency)
};

// A currency can appear both here and inside the summary; both are kept so that TaxReport's
// decoder can choose between them.
struct TaxReportObject {
    std::optional<std::int64_t> year;
    std::optional<TaxReportSummary> summary;
    std::optional<std::string> currency;
    std::optional<std::vector<TaxReportCurrency>> byCurrency;
    std::optional<std::vector<TaxReportMonth>> monthlyBreakdown;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TaxReportObject, year, summary, currency, byCurrency, monthlyBreakdown)
};

// The data of the timeline answer.
struct TimelineAnswer {
    std::optional<std::vector<AnalyticsPoint>> timeline;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TimelineAnswer, timeline)
};

TUNDO_DEFINE_RECORDS(DashboardOverview, DashboardObject, TaxReportSummary, TaxReportObject, TimelineAnswer)

// Decimal digits with an optional leading "+", within 64 bits; else none.
std::optional<std::int64_t> wholeNumber(std::string_view text) {
    // One plus sign is dropped: "+7" gives 7, while "+" alone is left empty and gives none.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before multiplying, because signed overflow is undefined. With value
        // 922337203685477580 a digit 7 still fits and yields INT64_MAX; with 8 the bound falls to
        // 922337203685477579 and the text is refused.
        if (value > (INT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

void AnalyticsDashboard::CodingValue::decode(const coding::JsonValue& value, AnalyticsDashboard& out) {
    auto object = value.decode<DashboardObject>();
    // A missing overview becomes an empty one, so the totals are absent but the rest of the
    // dashboard still decodes.
    DashboardOverview overview = object.overview.value_or(DashboardOverview{});
    // Filled by position, so the order must match the member declarations exactly. The six empty
    // values run from thisMonthEarnings to repeatClientRate; swapping neighbours of the same type
    // would compile and silently misplace figures.
    out = AnalyticsDashboard{std::move(overview.totalEarnings),
                             std::move(overview.totalJobs),
                             std::move(overview.avgJobValue),
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             std::move(object.byCategory),
                             std::move(object.timeline),
                             std::move(overview.currency),
                             std::move(overview.byCurrency),
                             std::move(object.analyticsLevel).value_or("basic"),
                             std::move(object.lockedFeatures).value_or(std::vector<std::string>{})};
}

void AnalyticsDashboard::CodingValue::encode(const AnalyticsDashboard&, coding::JsonWriter&) {
    throw EncodingError(EncodingError::Kind::notEncodable, "AnalyticsDashboard only decodes");
}

void TaxReportMonthNumber::decode(const coding::JsonValue& value, std::optional<std::int64_t>& out) {
    using Type = coding::JsonValue::Type;
    // Cleared first, so that a missing or null month cannot leave an earlier value in place.
    out.reset();
    switch (value.type()) {
        case Type::missing:
        case Type::null: return;
        case Type::string: {
            // The last non-empty piece between hyphens: "2025-03" -> "03".
            std::string_view text = value.getString();
            while (text.ends_with('-')) text.remove_suffix(1);
            // "2025-03-" has lost its trailing hyphen by now and yields "03", so 3. Text without a
            // hyphen is taken whole, "2025-W14" gives none because of the letter, and "2025-13"
            // gives 13, as no month range is applied.
            const auto hyphen = text.rfind('-');
            if (hyphen != std::string_view::npos) text.remove_prefix(hyphen + 1);
            out = wholeNumber(text);
            return;
        }
        default: out = value.getInt64(); return;  // a fraction or any other type fails the report
    }
}

void TaxReport::CodingValue::decode(const coding::JsonValue& value, TaxReport& out) {
    auto object = value.decode<TaxReportObject>();
    TaxReportSummary summary = object.summary.value_or(TaxReportSummary{});
    // Also positional, in the order of TaxReport's members. The report's currency wins whenever it
    // is present: "CAD" beside a summary in "USD" gives "CAD", and the summary's is used only when
    // the report has none.
    out = TaxReport{object.year,
                    summary.totalGrossIncome,
                    summary.totalPlatformFees,
                    summary.totalNetIncome,
                    summary.totalJobs,
                    std::move(object.monthlyBreakdown),
                    object.currency ? std::move(object.currency) : std::move(summary.currency),
                    std::move(object.byCurrency)};
}

void TaxReport::CodingValue::encode(const TaxReport&, coding::JsonWriter&) {
    throw EncodingError(EncodingError::Kind::notEncodable, "TaxReport only decodes");
}

using platform::Task;

namespace {

// Takes the task by value so that the coroutine's frame owns it while suspended. An answer without
// a timeline gives an empty list, so callers cannot tell it from a timeline with no points.
Task<std::vector<AnalyticsPoint>> pointsOf(Task<TimelineAnswer> answer) {
    co_return (co_await std::move(answer)).timeline.value_or(std::vector<AnalyticsPoint>{});
}

}  // namespace

// The header expands this same list into declarations, so an operation is added or changed in the
// list and both sides follow.
#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Analytics.h"
#undef TUNDO_OPERATION

}  // namespace tundo
