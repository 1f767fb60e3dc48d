#include "Tundo/Agreements/AgreementValues.h"

#include "TundoCoreModel/AgreementRecords.h"

#include <charconv>

namespace tundo {

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Read with the sign so that the most negative value still fits.
    std::string signedDigits = negative ? "-" : "";
    signedDigits.append(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return value;
}

std::string agreementCurrency(const AgreementDocument& agreement) {
    if (agreement.terms && agreement.terms->comp) {
        const TaskComp& comp = *agreement.terms->comp;
        if (comp.currency) return *comp.currency;
        if (comp.budget && comp.budget->currency) return *comp.budget->currency;
    }
    return "CAD";
}

std::string agreementStatus(const AgreementDocument& agreement) { return agreement.status.value_or(""); }

} // namespace tundo
