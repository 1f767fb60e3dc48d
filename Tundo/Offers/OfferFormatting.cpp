/*
 * Builds money and status texts without keeping any state. formatMoney sorts an amount into one of
 * three cases (outside the 64-bit range or not finite, whole, fractional), groups the whole part
 * by thousands and adds symbol and code. fitsInt64 guards the conversions to long long, which
 * would be undefined for a value out of range.
 */
#include "Tundo/Offers/OfferFormatting.h"

#include "Tundo/Components/StatusFormatting.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tundo {

namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is required: std::toupper is undefined for a negative char other
    // than EOF.
    for (auto& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Walks the digits from the right and puts a comma before every fourth, seventh and so on: 1234567
// becomes "1,234,567". The magnitude is taken in unsigned arithmetic because negating the smallest
// long long would overflow.
std::string grouped(long long whole) {
    const bool negative = whole < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
    std::string digits = std::to_string(magnitude);
    std::string out;
    int n = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (n > 0 && n % 3 == 0) out.insert(out.begin(), ',');
        out.insert(out.begin(), *it);
        ++n;
    }
    return negative ? "-" + out : out;
}

// The upper comparison is strict because the largest long long rounds up to 2^63 as a double,
// which no longer fits. NaN and the infinities are refused too.
bool fitsInt64(double value) {
    return std::isfinite(value) && value > double(std::numeric_limits<long long>::min()) &&
           value < double(std::numeric_limits<long long>::max());
}

} // namespace

std::string OfferFormatting::currencySymbol(std::string_view code) {
    const std::string c = upper(code);
    if (c == "EUR") return "\u20AC";
    if (c == "SEK") return "kr";
    if (c == "BRL") return "R$";
    if (c == "MXN") return "MX$";
    if (c == "CHF") return "CHF";
    if (c == "GBP") return "\u00A3";
    if (c == "JPY") return "\u00A5";
    return "$";
}

std::string OfferFormatting::formatMoney(double amount, const std::string& currency) {
    std::string number;
    if (!fitsInt64(amount)) {
        // A finite amount beyond the range is printed without grouping; NaN or an infinity becomes
        // "0".
        number = std::isfinite(amount) ? std::to_string(amount) : std::string("0");
    } else if (amount == std::floor(amount)) {
        number = grouped(static_cast<long long>(amount));
    } else {
        char buffer[64];
        // Rounding comes before the split, so a carry reaches the whole part: 999.999 gives
        // "1000.00", then "1,000.00". The sign is left out here and put back below, because -0.5
        // has the whole part 0, which cannot hold it. -1234.5 in CAD ends as "$-1,234.50 CAD".
        std::snprintf(buffer, sizeof buffer, "%.2f", std::fabs(amount));
        std::string text = buffer;
        auto dot = text.find('.');
        long long whole = std::stoll(text.substr(0, dot));
        number = (amount < 0 ? "-" : "") + grouped(whole) + text.substr(dot);
    }
    return currencySymbol(currency) + number + " " + currency;
}

std::string OfferFormatting::formatAmountInput(double amount) {
    if (fitsInt64(amount) && amount == std::floor(amount)) return std::to_string(static_cast<long long>(amount));
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

std::string OfferFormatting::statusLabel(std::optional<std::string_view> status) { return StatusFormatting::label(status); }

} // namespace tundo
