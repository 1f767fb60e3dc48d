#pragma once

// The one place of hourly billing arithmetic, in integer cents: billable
// minutes after rounding, minimum and cap; the fee lines and tax on a
// subtotal; the running estimate of work under way; and the money and clock
// texts. Pure and stateless. The server's own quote and charge always come
// from the server; nothing here is sent to it.

#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

struct HourlyBilling {
    HourlyBilling() = delete;

    using TimePoint = std::chrono::system_clock::time_point;

    // Nothing worked bills the minimum; otherwise the minutes rounded up to
    // the step (at least 1), at least the minimum, then at most a positive cap.
    static std::int64_t computeBillableMinutes(std::int64_t rawMinutes, std::int64_t roundingMinutes,
                                               std::int64_t minBillableMinutes, std::optional<std::int64_t> maxBillableMinutes);
    // Fees on the subtotal, tax on the subtotal and fees together, each
    // rounded half to even; rates are percents keyed as the server names them.
    static FeeBreakdownPayload computeFeeBreakdown(std::int64_t subtotalCents, const std::map<std::string, double>& rates,
                                                   const std::string& currency, const std::string& buyerTier);
    // "$1234.56 CAD": the currency's symbol, two decimals without grouping,
    // and the code as given; "$0.05" without a code.
    static std::string formatCents(std::int64_t cents, const std::optional<std::string>& currency);
    // "01:02:05"; hours widen past two digits; negative counts as 0.
    static std::string formatHMS(std::int64_t seconds);
    static std::optional<TimePoint> parseISODate(const std::optional<std::string>& text);

    struct RunningEstimate {
        std::int64_t timerSeconds = 0;  // what the "Elapsed" clock shows
        std::int64_t rawMinutes = 0;    // worked, before rounding, minimum and cap
        std::int64_t billableMinutes = 0;
        FeeBreakdownPayload estimate;
    };
    // The charge so far of the agreement's sessions at `now`, with the
    // running quote's rates and tier where it has them.
    static RunningEstimate runningEstimate(const AgreementBillingView& agreement, const std::optional<FeeBreakdownPayload>& runningQuote,
                                           TimePoint now);
};

// The minutes of the sessions that have a check-out time (any, also empty)
// and a duration.
std::int64_t totalClosedMinutes(const std::vector<HelperSession>& sessions);
// The first session without a check-out time (absent or empty).
std::optional<HelperSession> openSession(const std::vector<HelperSession>& sessions);

} // namespace tundo
