#pragma once

// A read-only card for one charge given in cents: the helper's subtotal, the
// fees and tax that apply, the total, and a note that every fee is paid by
// the buyer on top. Nothing at all without a breakdown.

#include "Platform/UI/View.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tundo {

struct FeeBreakdownCard {
    std::optional<FeeBreakdownPayload> breakdown;
    std::optional<std::string> title;

    FeeBreakdownCard(std::optional<FeeBreakdownPayload> breakdown, std::optional<std::string> title = std::nullopt);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// "$8.00 CAD"; "$8.00" without a code; no grouping; a minus after the symbol:
// the hourly billing's cents text (HourlyBilling::formatCents).
std::string feeBreakdownCents(std::int64_t cents, const std::optional<std::string>& currency);

} // namespace tundo
