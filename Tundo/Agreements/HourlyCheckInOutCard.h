#pragma once

// One hourly billing view: the rate rule, a live clock with the running
// charge (ticking every second), the work sessions, the helper's check-in
// and check-out buttons, the buyer's payment-pending notice with a retry,
// and the final charge once captured. It calls nothing itself: its three
// actions go to the section that owns the model.

#include "Platform/UI/UI.h"
#include "Tundo/Agreements/HourlyBilling.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <chrono>
#include <functional>
#include <optional>

namespace tundo {

struct HourlyCheckInOutCard : platform::ui::Component {
    using TimePoint = std::chrono::system_clock::time_point;

    HourlyCheckInOutCard(AgreementBillingView agreement, bool isHelper, bool isBuyer, std::optional<FeeBreakdownPayload> runningQuote,
                         bool busy, std::function<void()> onCheckIn, std::function<void(bool final)> onCheckout,
                         std::function<void()> onRetryCharge);

    AgreementBillingView agreement;
    bool isHelper = false;
    bool isBuyer = false;
    std::optional<FeeBreakdownPayload> runningQuote;
    bool busy = false;
    std::function<void()> onCheckIn;
    std::function<void(bool final)> onCheckout;
    std::function<void()> onRetryCharge;
    // The time the clock shows; moved to the current time on every tick.
    platform::ui::State<TimePoint> now;

    platform::ui::View body() override;

    // Work billed by the hour after completion: the only kind the card shows.
    static bool isHourlyPostCompletion(const AgreementBillingView& agreement);
    // "$40 CAD/hr · rounded to 15 min · min 60 min · max 8 hrs".
    static std::string rateRule(const AgreementBillingView& agreement);
    // Under the running charge, what it holds: "60 min billed, the minimum:
    // $35.00 USD for the work + $10.84 USD fees and tax".
    static std::string chargeDetail(const AgreementBillingView& agreement, const HourlyBilling::RunningEstimate& running);
    // "9:00 AM → in progress"; "?" for a start that does not read.
    static std::string sessionRange(const HelperSession& session);

private:
    platform::ui::View sessionsList() const;
    platform::ui::View helperActions() const;
    platform::ui::View paymentPendingNotice() const;
    platform::ui::View finalCharge() const;
};

} // namespace tundo
