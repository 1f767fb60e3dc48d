#pragma once

// The building blocks the analytics screen and its tax report share.

#include "Platform/UI/View.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo::analytics_cells {

// The currency a money text uses: the record's, else "CAD".
std::string moneyCurrency(const std::optional<std::string>& currency);
// An amount (0 when absent) in that currency.
std::string money(std::optional<double> amount, const std::string& currency);

platform::ui::View heading(const platform::ui::LocalizedString& text);
platform::ui::View subheading(const platform::ui::LocalizedString& text);
// A leading tile with the default value colour.
platform::ui::View bigStat(const platform::ui::LocalizedString& title, const std::string& value);
// A leading tile of a rate (a fraction of 1) as a whole percent, in the primary colour.
platform::ui::View percentStat(const platform::ui::LocalizedString& title, double rate);
// Adaptive columns at least `minimum` wide, 10 points apart both ways.
platform::ui::View adaptiveGrid(double minimum, std::vector<platform::ui::View> cells);
// A currency code ("—" when absent) and its amount text.
platform::ui::View currencyRow(const std::optional<std::string>& code, const std::string& amount,
                               const platform::ui::Color& amountColor);

} // namespace tundo::analytics_cells
