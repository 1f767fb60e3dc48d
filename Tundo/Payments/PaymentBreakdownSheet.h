#pragma once

// The confirmation step before the payment sheet when a payment carries
// fees or tax: the charge line by line, credits and a subscription discount
// set off against the total, Cancel and a Pay button naming the amount due.

#include "Platform/UI/UI.h"
#include "Tundo/Payments/TundoPaymentIntentConfig.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tundo {

struct PaymentBreakdownSheet : platform::ui::Component {
    TundoPaymentIntentConfig intent;
    std::function<void()> onConfirm;
    std::function<void()> onCancel;

    PaymentBreakdownSheet(TundoPaymentIntentConfig intent, std::function<void()> onConfirm,
                          std::function<void()> onCancel);

    platform::ui::View body() override;

    // Derived texts, shared with the tests.
    static std::int64_t dollarsToRoundedCents(double dollars);
    static std::int64_t amountDueCents(const TundoPaymentIntentConfig& intent);
    static std::string rateText(double processingFeeRate);
    static std::string moneyText(std::int64_t cents, const std::string& currencyCode);
};

} // namespace tundo
