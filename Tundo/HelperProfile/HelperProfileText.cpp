/*
 * Parses a whole number by checking its characters by hand first, leaving the conversion and the
 * 64-bit range check to std::from_chars.
 */
#include "Tundo/HelperProfile/HelperProfileText.h"

#include "Tundo/Components/FailureMessage.h"

#include <charconv>

namespace tundo {

std::optional<std::int64_t> HelperProfileText::strictInteger(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    // std::from_chars accepts a leading minus but no plus, so the sign comes off here and just a
    // minus is put back.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Read with the sign so that the most negative value still fits.
    std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return value;
}

} // namespace tundo
