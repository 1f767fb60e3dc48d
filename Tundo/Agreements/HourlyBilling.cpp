/*
 * Turns worked time into money in a fixed order: sessions to minutes, minutes to billable minutes,
 * those to a subtotal in cents, and the subtotal to fees, tax and total. runningEstimate drives
 * that chain, and its steps can also be called alone. Integer sums are held at the ends of the
 * 64-bit range, and doubles are clamped or range-checked before they become integers. The current
 * time is passed in, so equal input gives equal results.
 */
#include "Tundo/Agreements/HourlyBilling.h"

#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tundo {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Values far outside any real bill are held at the ends of the range rather
// than overflowing; what is not a number counts as 0.
std::int64_t clampToInt64(double value) {
    if (std::isnan(value)) return 0;
    // The bounds sit a little inside the true limit of about 9.223e18, because the largest 64-bit
    // integer has no exact double and casting a double beyond the range is undefined.
    if (value >= 9.2e18) return kMax;
    if (value <= -9.2e18) return kMin;
    return std::int64_t(value);
}

// Ties go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
std::int64_t roundHalfEven(double value) {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return clampToInt64(std::nearbyint(value));
}

std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can overflow only when both operands have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? kMax : kMin;
    return sum;
}

// A rate that is not in the map counts as 0, so its fee line comes out as 0 cents.
double rate(const std::map<std::string, double>& rates, const char* key) {
    auto it = rates.find(key);
    return it == rates.end() ? 0 : it->second;
}

} // namespace

// With a step of 15 and a minimum of 60, 61 raw minutes become ceil(61 / 15) * 15 = 75, and 20
// become 30, then 60. The cap is applied last and so wins over the minimum: a minimum of 60 with a
// cap of 30 bills 30.
std::int64_t HourlyBilling::computeBillableMinutes(std::int64_t rawMinutes, std::int64_t roundingMinutes,
                                                   std::int64_t minBillableMinutes, std::optional<std::int64_t> maxBillableMinutes) {
    std::int64_t result = 0;
    if (rawMinutes <= 0) {
        result = minBillableMinutes < 0 ? 0 : minBillableMinutes;
    } else {
        const std::int64_t step = roundingMinutes < 1 ? 1 : roundingMinutes;
        const std::int64_t rounded = clampToInt64(std::ceil(double(rawMinutes) / double(step)) * double(step));
        result = rounded > minBillableMinutes ? rounded : minBillableMinutes;
    }
    if (maxBillableMinutes && *maxBillableMinutes > 0 && *maxBillableMinutes < result) result = *maxBillableMinutes;
    return result;
}

// For 10000 cents at 10 percent platform and 2 percent guarantee, the fees are 1000 and 200 and
// the sum before tax is 11200; 13 percent tax adds 1456, giving 12656. Each line is rounded on its
// own before it is summed, so the total equals the sum of the lines shown.
FeeBreakdownPayload HourlyBilling::computeFeeBreakdown(std::int64_t subtotalCents, const std::map<std::string, double>& rates,
                                                       const std::string& currency, const std::string& buyerTier) {
    FeeBreakdownPayload b{};
    b.currency = currency;
    b.rates = rates;
    b.buyerSubscriptionTier = buyerTier;
    b.feeModelVersion = "v2";
    // A zero or negative subtotal yields explicit zeros rather than absent amounts; currency,
    // rates and tier are still filled in.
    if (subtotalCents < 1) {
        b.subtotalCents = b.platformFeeCents = b.guaranteeFeeCents = b.communityFundCents = b.processingFeeCents = b.taxCents =
            b.totalCents = 0;
        return b;
    }
    const double s = double(subtotalCents);
    auto fee = [&](const char* key) { return roundHalfEven(rate(rates, key) * s / 100); };
    b.subtotalCents = subtotalCents;
    b.platformFeeCents = fee("platform_percent");
    b.guaranteeFeeCents = fee("guarantee_percent");
    b.communityFundCents = fee("community_fund_percent");
    b.processingFeeCents = fee("processing_percent");
    const std::int64_t preTax =
        add(add(add(add(subtotalCents, *b.platformFeeCents), *b.guaranteeFeeCents), *b.communityFundCents), *b.processingFeeCents);
    b.taxCents = roundHalfEven(rate(rates, "tax_percent") * double(preTax) / 100);
    b.totalCents = add(preTax, *b.taxCents);
    return b;
}

// Without a currency the symbol is that of CAD, but no code is appended. A minus sign lands after
// the symbol, since the symbol is put before the finished number.
std::string HourlyBilling::formatCents(std::int64_t cents, const std::optional<std::string>& currency) {
    const std::string symbol = TaskDetailFormatting::currencySymbol(currency ? *currency : std::string("CAD"));
    char number[64];
    // Locale-independent: always a point and two decimals, no grouping.
    const auto [end, error] = std::to_chars(number, number + sizeof number, double(cents) / 100.0, std::chars_format::fixed, 2);
    std::string text = symbol + std::string(number, error == std::errc() ? end : number);
    if (currency) text += " " + *currency;
    return text;
}

std::string HourlyBilling::formatHMS(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[64];
    // The casts make the arguments match %lld whichever type std::int64_t is on the platform.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>((seconds % 3600) / 60), static_cast<long long>(seconds % 60));
    return text;
}

std::optional<HourlyBilling::TimePoint> HourlyBilling::parseISODate(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return parseISO8601Date(*text);
}

// A closed session without a duration adds nothing.
std::int64_t totalClosedMinutes(const std::vector<HelperSession>& sessions) {
    std::int64_t total = 0;
    for (const auto& session : sessions)
        if (session.checkedOutAt && session.durationMinutes) total = add(total, *session.durationMinutes);
    return total;
}

// List order decides when several sessions are open: the first is returned, as a copy, and the
// others are ignored.
std::optional<HelperSession> openSession(const std::vector<HelperSession>& sessions) {
    for (const auto& session : sessions)
        if (!session.checkedOutAt || session.checkedOutAt->empty()) return session;
    return std::nullopt;
}

// With 50 closed minutes and a session opened 1530 seconds ago, the clock shows 3000 + 1530 = 4530
// seconds, or 01:15:30, and the raw minutes are 50 + 25 = 75. At a step of 15 and a rate of 40 an
// hour, that gives a subtotal of 5000 cents.
HourlyBilling::RunningEstimate HourlyBilling::runningEstimate(const AgreementBillingView& agreement,
                                                              const std::optional<FeeBreakdownPayload>& runningQuote, TimePoint now) {
    const std::vector<HelperSession> sessions = agreement.sessions.value_or(std::vector<HelperSession>{});
    const std::optional<HelperSession> open = openSession(sessions);
    const std::optional<TimePoint> start = open ? parseISODate(open->checkedInAt) : std::nullopt;
    const std::int64_t closed = totalClosedMinutes(sessions);
    // No open session, or a start that does not parse, leaves only the closed minutes to count.
    const std::int64_t elapsed = start ? std::chrono::duration_cast<std::chrono::seconds>(now - *start).count() : 0;

    RunningEstimate result;
    result.timerSeconds = add(clampToInt64(double(closed) * 60), elapsed);
    // Whole minutes only: the clock moves every second, but the charge can change only when a
    // minute is complete.
    const std::int64_t rawMinutes = add(closed, elapsed / 60);
    result.rawMinutes = rawMinutes;
    std::optional<std::int64_t> cap;
    if (agreement.maxBillableHours) {
        // Fractions of an hour count, so 1.5 hours caps at 90 minutes.
        const double minutes = *agreement.maxBillableHours * 60;
        // A cap that is not a number, or far beyond any real value, is no cap.
        if (std::isfinite(minutes) && std::fabs(minutes) < 9.2e18) cap = std::int64_t(minutes);
    }
    result.billableMinutes = computeBillableMinutes(rawMinutes, agreement.roundingMinutes.value_or(15),
                                                    agreement.minBillableMinutes.value_or(60), cap);
    const double hourlyRate = agreement.hourlyRate.value_or(0);
    const std::int64_t subtotal = roundHalfEven(double(result.billableMinutes) / 60 * hourlyRate * 100);

    // The quote's rates replace the agreement's as a whole; the two maps are never merged. With
    // neither, the map stays empty and the total equals the subtotal.
    std::map<std::string, double> rates;
    if (runningQuote && runningQuote->rates) rates = *runningQuote->rates;
    else if (agreement.feeBreakdown && agreement.feeBreakdown->rates) rates = *agreement.feeBreakdown->rates;
    const std::string tier =
        runningQuote && runningQuote->buyerSubscriptionTier ? *runningQuote->buyerSubscriptionTier : std::string("base");
    result.estimate = computeFeeBreakdown(subtotal, rates, agreement.currency.value_or("CAD"), tier);
    return result;
}

} // namespace tundo
