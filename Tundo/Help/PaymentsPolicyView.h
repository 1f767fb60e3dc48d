#pragma once

// The payments policy: fixed localised text whose figures (fees, task
// amounts, periods, the cancellation fee) come from the server's payment
// settings, loaded each time the page comes on screen.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/PaymentRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct PaymentsPolicyView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<PaymentSettingsDoc> settings{builtInSettings()};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // Holds a complete value until the server's document replaces it.
    static PaymentSettingsDoc builtInSettings();
    // The whole part of a figure, toward zero; held within 64 bits.
    static std::int64_t wholePart(double value);
    // The cancellation fee clause appended to the booked-cancellation line:
    // empty unless the fee is switched on.
    static std::string cancellationFeeClause(const PaymentSettingsDoc& settings);
    // The fee details paragraph, only with the fee switched on and details given.
    static std::optional<platform::ui::LocalizedString> cancellationFeeDetails(const PaymentSettingsDoc& settings);

private:
    platform::Task<void> load();
    platform::ui::View policy() const;
};

} // namespace tundo
