#pragma once

// The guarantee fund explained, with the user's own figures: the guarantee
// balance, the pool balance, the contribution rate, the user's claim and the
// neighbourhood pool, from three reads of the helpers domain in turn.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/PaymentRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct GuaranteeFundView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<GuaranteeBalanceResponse>> balance;
    platform::ui::State<std::optional<GuaranteeClaim>> claim;
    platform::ui::State<std::optional<GuaranteePool>> pool;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // The percentage when positive, else the fraction as one, else "—".
    static std::string rateText(const std::optional<GuaranteeBalanceResponse>& balance);
    static std::string claimsSummary(const std::optional<GuaranteeClaim>& claim, const std::optional<GuaranteePool>& pool,
                                     const std::optional<GuaranteeBalanceResponse>& balance);

private:
    platform::Task<void> load();
    platform::ui::View balanceCard() const;
    static platform::ui::View section(const platform::ui::LocalizedString& title, const std::string& body);
};

} // namespace tundo
