/*
 * Formats partly typed card details for display and recognises card brands, with functions that
 * keep no state between calls. The formatters reduce what is typed to digits, the expiry one also
 * heeding a slash, so their own output can be passed through them again after each keystroke. The
 * brand read from the leading digits decides both where a number is cut and how it is grouped.
 * Formatting does not judge whether a value is valid; the check digit test is separate.
 */
#include "Platform/Payments/CardEntry.h"

#include "Platform/Payments/detail/CardText.h"
#include "Platform/Text/CurrencyFormatting.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <vector>

namespace tundo::platform {

namespace {

// A range of leading digits: numbers whose first `digits` digits lie in
// [low, high] are of `brand`.
struct CardPrefix {
    int low;
    int high;
    std::size_t digits;
    CardBrand brand;
};

// No two ranges share a number, so their order doesn't matter; a new entry that overlaps another
// would make the first match win. "35" is still unknown, while "3530" lies in 3528 to 3589 and is
// jcb.
constexpr std::array kCardPrefixes{
    CardPrefix{4, 4, 1, CardBrand::visa},          CardPrefix{51, 55, 2, CardBrand::mastercard},
    CardPrefix{2221, 2720, 4, CardBrand::mastercard}, CardPrefix{34, 34, 2, CardBrand::amex},
    CardPrefix{37, 37, 2, CardBrand::amex},        CardPrefix{6011, 6011, 4, CardBrand::discover},
    CardPrefix{644, 649, 3, CardBrand::discover},  CardPrefix{65, 65, 2, CardBrand::discover},
    CardPrefix{300, 305, 3, CardBrand::diners},    CardPrefix{36, 36, 2, CardBrand::diners},
    CardPrefix{38, 39, 2, CardBrand::diners},      CardPrefix{3528, 3589, 4, CardBrand::jcb},
    CardPrefix{62, 62, 2, CardBrand::unionpay},
};

// The groups must add up to at least cardNumberLength of the brand, or groupCardNumber would drop
// the last digits: 15 for amex, 14 for diners, 19 for the rest. A 16-digit number simply never
// reaches the final group of 3.
std::vector<std::size_t> cardDigitGroups(CardBrand brand) {
    switch (brand) {
    case CardBrand::amex: return {4, 6, 5};
    case CardBrand::diners: return {4, 6, 4};
    default: return {4, 4, 4, 4, 3};
    }
}

// Currencies whose smallest unit is not a hundredth, as payment services
// count them.
int currencyMinorDigits(std::string_view code) {
    // The comparison is exact, so the code must arrive in upper case, as formatMinorUnits passes
    // it.
    static constexpr std::array<std::string_view, 16> whole{"BIF", "CLP", "DJF", "GNF", "JPY", "KMF", "KRW", "MGA",
                                                            "PYG", "RWF", "UGX", "VND", "VUV", "XAF", "XOF", "XPF"};
    static constexpr std::array<std::string_view, 5> thousandths{"BHD", "JOD", "KWD", "OMR", "TND"};
    if (std::find(whole.begin(), whole.end(), code) != whole.end()) return 0;
    if (std::find(thousandths.begin(), thousandths.end(), code) != thousandths.end()) return 3;
    return 2;
}

} // namespace

CardBrand cardBrandOf(std::string_view number) {
    const std::string digits = detail::digitsOnly(number);
    for (const auto& p : kCardPrefixes) {
        // A range that needs more digits than were typed can't match yet. This also keeps
        // std::stoi from seeing empty text, and with four digits at most the value fits an int.
        if (digits.size() < p.digits) continue;
        const int lead = std::stoi(digits.substr(0, p.digits));
        if (lead >= p.low && lead <= p.high) return p.brand;
    }
    return CardBrand::unknown;
}

CardBrand cardBrandNamed(std::string_view name) {
    std::string n;
    // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (char c : name) n += char(std::tolower(static_cast<unsigned char>(c)));
    if (n == "visa") return CardBrand::visa;
    if (n == "mastercard") return CardBrand::mastercard;
    if (n == "amex" || n == "american_express" || n == "american express") return CardBrand::amex;
    if (n == "discover") return CardBrand::discover;
    if (n == "diners" || n == "diners_club" || n == "diners club") return CardBrand::diners;
    if (n == "jcb") return CardBrand::jcb;
    if (n == "unionpay") return CardBrand::unionpay;
    return CardBrand::unknown;
}

std::string cardBrandTitle(CardBrand brand) {
    switch (brand) {
    case CardBrand::visa: return "Visa";
    case CardBrand::mastercard: return "Mastercard";
    case CardBrand::amex: return "American Express";
    case CardBrand::discover: return "Discover";
    case CardBrand::diners: return "Diners Club";
    case CardBrand::jcb: return "JCB";
    case CardBrand::unionpay: return "UnionPay";
    case CardBrand::unknown: break;
    }
    return {};
}

std::size_t cardNumberLength(CardBrand brand) {
    switch (brand) {
    case CardBrand::amex: return 15;
    case CardBrand::diners: return 14;
    case CardBrand::unionpay:
    // An unrecognised number gets the longest limit, so typing isn't cut short before the brand is
    // known.
    case CardBrand::unknown: return 19;
    default: return 16;
    }
}

std::string groupCardNumber(std::string_view typed) {
    std::string digits = detail::digitsOnly(typed);
    // Cutting to 14 digits or more leaves the prefix of at most four intact, so the brand found
    // again below is the same one.
    digits.resize(std::min(digits.size(), cardNumberLength(cardBrandOf(digits))));
    std::string out;
    std::size_t at = 0;
    for (std::size_t group : cardDigitGroups(cardBrandOf(digits))) {
        if (at >= digits.size()) break;
        if (!out.empty()) out += ' ';
        out += digits.substr(at, group);
        at += group;
    }
    return out;
}

std::string formatCardExpiry(std::string_view typed) {
    const auto slash = typed.find('/');
    std::string month;
    std::string year;
    bool slashAfterMonth = false;
    if (slash != std::string_view::npos) {
        month = detail::digitsOnly(typed.substr(0, slash));
        year = detail::digitsOnly(typed.substr(slash + 1));
        // "1/27" becomes 01/27. A lone "0" is left as it is, since a second digit may still
        // follow.
        if (month.size() == 1 && month != "0") month = "0" + month;
        // Digits beyond the month's two move to the front of the year: "123/4" gives month 12 and
        // year 34.
        if (month.size() > 2) {
            year = month.substr(2) + year;
            month.resize(2);
        }
        slashAfterMonth = month.size() == 2;
    } else {
        const std::string digits = detail::digitsOnly(typed);
        // No month starts with 2 to 9, so "5" becomes 05 at once and "527" becomes 05/27. After 0
        // or 1 a second digit is awaited. The month is not range-checked, so "13" stays 13.
        if (!digits.empty() && digits[0] > '1') month = "0" + digits.substr(0, 1), year = digits.substr(1);
        else month = digits.substr(0, 2), year = digits.size() > 2 ? digits.substr(2) : std::string();
    }
    // A four-digit year, pasted whole, is written by its last two.
    if (year.size() == 4) year = year.substr(2);
    year.resize(std::min<std::size_t>(year.size(), 2));
    // Without a typed slash, "12" stays "12", so deleting back past the slash isn't undone by
    // adding it again; "12/" keeps its slash.
    if (year.empty() && !slashAfterMonth) return month;
    return month + "/" + year;
}

std::string formatCardSecurityCode(std::string_view typed) {
    std::string digits = detail::digitsOnly(typed);
    digits.resize(std::min<std::size_t>(digits.size(), 4));
    return digits;
}

// Computes the Luhn sum from the right, doubling every second digit. For "59", 9 is taken as is
// and 5 doubles to 10, less 9 is 1; the sum 10 passes. Spaces fail, so a grouped number must be
// reduced to digits first.
bool passesCheckDigit(std::string_view digits) {
    if (digits.empty()) return false;
    int sum = 0;
    bool twice = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (!std::isdigit(static_cast<unsigned char>(*it))) return false;
        int d = *it - '0';
        if (twice && (d *= 2) > 9) d -= 9;
        sum += d;
        twice = !twice;
    }
    return sum % 10 == 0;
}

std::optional<std::string> formatMinorUnits(std::int64_t amount, std::string_view currency) {
    std::string code;
    for (char c : currency) code += char(std::toupper(static_cast<unsigned char>(c)));
    const int digits = currencyMinorDigits(code);
    // Divides by the currency's own unit: 12770 in USD is 127.70, 500 in JPY stays 500, and 1500
    // in KWD is 1.500.
    return formatCurrency(static_cast<double>(amount) / std::pow(10.0, digits), code, digits);
}

} // namespace tundo::platform
