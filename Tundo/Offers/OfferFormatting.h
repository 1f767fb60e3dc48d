#pragma once

// The money and status texts the offer and booking screens show, in one
// place. They forward to the task detail formatting once that is part of the
// app; until then the money texts are made here, in the same form.

#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct OfferFormatting {
    OfferFormatting() = delete;

    // "$" for every code without a symbol of its own (CAD and USD included).
    static std::string currencySymbol(std::string_view code);
    // Symbol, the amount with grouping (no fraction when whole, else two
    // digits), a space and the code as passed in.
    static std::string formatMoney(double amount, const std::string& currency);
    // The text of an amount field: 50 gives "50", 49.5 gives "49.50".
    static std::string formatAmountInput(double amount);
    static std::string statusLabel(std::optional<std::string_view> status);
};

} // namespace tundo
