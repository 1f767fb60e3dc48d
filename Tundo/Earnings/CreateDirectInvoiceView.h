#pragma once

// The form with which a helper bills a customer directly, outside any task:
// what it is for, how much and in which currency. A created invoice opens
// its QR pay page on top of the form.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct CreateDirectInvoiceView : platform::ui::Component {
    static inline const std::vector<std::string> supportedCurrencies = {"CAD", "USD", "EUR", "SEK", "BRL", "MXN", "CHF"};
    static constexpr int descriptionMaxLength = 200;
    static constexpr int amountMaxLength = 10;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> pathHolder;
    platform::ui::State<std::string> description;
    platform::ui::State<std::string> amountText;
    platform::ui::State<std::string> currency{std::string("CAD")};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;

    // Numerals of any script, "." and ",", in order, cut to amountMaxLength.
    static std::string filteredAmount(const std::string& typed);
    // A description that is not blank and an amount that reads as more than 0.
    static bool canSubmit(const std::string& description, const std::string& amountText);

private:
    platform::Task<void> submit();
};

} // namespace tundo
