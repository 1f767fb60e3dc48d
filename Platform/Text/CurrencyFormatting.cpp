/*
 * Formats money through the shared formatting module; the short form fills in currentLocale(), so
 * where the environment decides, amounts follow LC_NUMERIC as plain numbers do, not LC_MONETARY.
 */
#include "Platform/Text/CurrencyFormatting.h"

#include "Platform/Text/Formatting.h"
#include "Platform/Text/detail/FormattingLibrary.h"

namespace tundo::platform {

std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits) {
    return formatCurrency(amount, currencyCode, fractionDigits, currentLocale());
}

std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                                          const std::string& locale) {
    return detail::formattingLibrary().formatCurrency(amount, currencyCode, fractionDigits, locale);
}

} // namespace tundo::platform
