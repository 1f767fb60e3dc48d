#include "Platform/Text/CurrencyFormatting.h"

#include "Platform/Text/Formatting.h"

#include <unicode/currunit.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <cmath>

namespace tundo::platform {

std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits) {
    return formatCurrency(amount, currencyCode, fractionDigits, currentLocale());
}

std::optional<std::string> formatCurrency(double amount, std::string_view currencyCode, int fractionDigits,
                                          const std::string& locale) {
    if (!std::isfinite(amount) || currencyCode.size() != 3) return std::nullopt;
    char16_t code[4] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        char c = currencyCode[i];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        code[i] = char16_t(c);
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::CurrencyUnit unit(code, status);
    if (U_FAILURE(status)) return std::nullopt;
    using namespace icu::number;
    const int digits = fractionDigits < 0 ? 0 : fractionDigits;
    auto formatter = NumberFormatter::withLocale(icu::Locale(locale.c_str()))
                         .unit(unit)
                         .precision(Precision::fixedFraction(digits))
                         .roundingMode(UNUM_ROUND_HALFEVEN);
    auto result = formatter.formatDouble(amount, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString text = result.toString(status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace tundo::platform
