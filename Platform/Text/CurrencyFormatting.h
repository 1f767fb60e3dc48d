#pragma once

// Money amounts in the user's locale with the currency's own sign, in place
// of the platform's currency formatter ("$30", "30 €", "CA$30" as the locale
// writes them). ICU stays inside the .cpp.

#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

// None when the amount is not finite or `currencyCode` is not three ASCII
// letters (compared upper-cased). Rounded to `fractionDigits` half-even.
std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits);
std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                                          const std::string& locale);

} // namespace tundo::platform
