#pragma once

// The sheet in which the user adds a tip to an agreement and pays it by card:
// the server makes a payment intent for the tip, the payment sheet charges
// it, and the tip sheet closes once the payment completes.

#include "Platform/UI/UI.h"
#include "Tundo/Payments/TundoPaymentIntentConfig.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct TipSheet : platform::ui::Component {
    TipSheet(std::string agreementId, std::string currency) : agreementId(std::move(agreementId)), currency(std::move(currency)) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    std::string currency;
    platform::ui::State<std::string> amountText;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<TundoPaymentIntentConfig>> pendingPaymentIntent;

    platform::ui::View body() override;

private:
    platform::Task<void> submit();
    void handleOutcome(const TundoPaymentOutcome& outcome);
};

} // namespace tundo
