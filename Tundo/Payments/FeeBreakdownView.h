#pragma once

// What a task amount costs around it: the server's platform, guarantee,
// community fund and processing fees and taxes, what the helper receives and
// what the buyer pays, under a banner naming the buyer's plan. The screen
// computes no fee itself.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;
struct FeeBreakdownResponse;

struct FeeBreakdownView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::string> amountText{"100"};
    platform::ui::State<std::shared_ptr<const FeeBreakdownResponse>> breakdown;
    platform::ui::State<bool> isLoading{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::string> currency{"CAD"};

    platform::ui::View body() override;
    platform::Task<void> calculate();

private:
    platform::Task<void> appeared();
    platform::ui::View buyerTierBanner() const;
    platform::ui::View amountCard();
    platform::ui::View breakdownCard(const FeeBreakdownResponse& answer) const;
    platform::ui::View explanatorySection() const;
};

} // namespace tundo
