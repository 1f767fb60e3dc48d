#include "TundoCoreModel/ValueHelpers.h"

#include "TundoCoreModel/Text/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

namespace {

using text::firstScalar;
using text::toUtf16;
using text::toUtf8;

// The user-perceived characters of a text.
std::vector<std::u16string> characters(const std::u16string& text) {
    std::vector<std::u16string> result;
    for (auto character : text::graphemes(text)) result.emplace_back(character);
    return result;
}

bool isNumberCharacter(const std::u16string& character) {
    return u_getIntPropertyValue(static_cast<UChar32>(firstScalar(character)), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

using Characters = std::vector<std::u16string>;

std::vector<Characters> split(const Characters& text, const std::u16string& separator) {
    std::vector<Characters> pieces(1);
    for (const auto& c : text) {
        if (c == separator) pieces.emplace_back();
        else pieces.back().push_back(c);
    }
    return pieces;
}

Characters join(const std::vector<Characters>& pieces, const Characters& between = {}) {
    Characters out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out.insert(out.end(), between.begin(), between.end());
        out.insert(out.end(), pieces[i].begin(), pieces[i].end());
    }
    return out;
}

std::size_t occurrences(const Characters& text, const std::u16string& c) {
    std::size_t n = 0;
    for (const auto& x : text) n += (x == c);
    return n;
}

// The index of the last occurrence, or -1.
long lastIndex(const Characters& text, const std::u16string& c) {
    for (std::size_t i = text.size(); i-- > 0;)
        if (text[i] == c) return static_cast<long>(i);
    return -1;
}

// Removes grouping separators after checking that they group by three.
std::optional<Characters> degroup(const Characters& text, const std::u16string& separator) {
    auto pieces = split(text, separator);
    if (pieces.size() < 2) return text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        std::size_t n = pieces[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3) return std::nullopt;
        for (const auto& c : pieces[i])
            if (!isNumberCharacter(c)) return std::nullopt;
    }
    return join(pieces);
}

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// The whole text as a decimal number, in the C locale, without a range error.
std::optional<double> convert(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    double value = strtod_l(text.c_str(), &end, cLocale());
    if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
    return value;
}

bool isTrimmed(UChar32 c) {
    return u_charType(c) == U_SPACE_SEPARATOR || c == 0x09 || (c >= 0x0A && c <= 0x0D) || c == 0x85 ||
           c == 0x2028 || c == 0x2029;
}

// Trims white space and line breaks from both ends.
std::u16string trimmed(std::string_view text) {
    std::u16string s = toUtf16(text);
    std::size_t begin = 0, end = s.size();
    while (begin < end) {
        UChar32 c;
        std::size_t i = begin;
        U16_NEXT(s.data(), i, end, c);
        if (!isTrimmed(c)) break;
        begin = i;
    }
    while (end > begin) {
        UChar32 c;
        std::size_t i = end;
        U16_PREV(s.data(), begin, i, c);
        if (!isTrimmed(c)) break;
        end = i;
    }
    return s.substr(begin, end - begin);
}

// The letters an address may hold, matched without regard to case as the
// platform's case-insensitive search matches A-Z: both cases, and the two
// letters that fold to one of them (U+017F long s, U+212A Kelvin sign).
bool isAddressLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == 0x017F || c == 0x212A; }
bool isAddressDomainChar(char16_t c) { return isAddressLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; }
bool isAddressLocalChar(char16_t c) { return isAddressDomainChar(c) || c == u'_' || c == u'%' || c == u'+'; }

}  // namespace

std::optional<std::int64_t> strictInteger(std::string_view text) {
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
    const std::string signedDigits = (negative ? "-" : "") + std::string(digits);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), value);
    if (error != std::errc() || end != signedDigits.data() + signedDigits.size()) return std::nullopt;
    return value;
}

std::optional<double> parseAmount(std::string_view input) {
    // 1. Spaces and no-break spaces go.
    std::u16string text;
    for (char16_t unit : toUtf16(input))
        if (unit != u' ' && unit != u'\u00A0') text += unit;

    // 2. Only number characters and the separators and minus stay.
    const std::u16string comma = u",", dot = u".", minus = u"-";
    Characters kept;
    for (auto& c : characters(text))
        if (c == comma || c == dot || c == minus || isNumberCharacter(c)) kept.push_back(std::move(c));
    if (kept.empty()) return std::nullopt;

    // 3. and 4. A leading minus makes the amount negative; every minus goes.
    bool negative = kept.front() == minus;
    Characters digits;
    for (auto& c : kept)
        if (c != minus) digits.push_back(std::move(c));
    if (digits.empty()) return std::nullopt;

    // 5. Which separator is the decimal one.
    std::size_t commas = occurrences(digits, comma), dots = occurrences(digits, dot);
    Characters normalised;
    if (commas && dots) {
        bool dotIsDecimal = lastIndex(digits, dot) > lastIndex(digits, comma);
        const std::u16string& decimal = dotIsDecimal ? dot : comma;
        const std::u16string& grouping = dotIsDecimal ? comma : dot;
        auto pieces = split(digits, decimal);
        if (pieces.size() != 2) return std::nullopt;
        auto whole = degroup(pieces[0], grouping);
        if (!whole) return std::nullopt;
        normalised = *whole;
        normalised.push_back(dot);
        normalised.insert(normalised.end(), pieces[1].begin(), pieces[1].end());
    } else if (commas) {
        auto pieces = split(digits, comma);
        if (commas == 1 && pieces[1].size() != 3) {
            normalised = join(pieces, {dot});
        } else {
            auto whole = degroup(digits, comma);
            if (!whole) return std::nullopt;
            normalised = *whole;
        }
    } else if (dots > 1) {
        long last = lastIndex(digits, dot);
        Characters before(digits.begin(), digits.begin() + last), after(digits.begin() + last + 1, digits.end());
        auto whole = degroup(before, dot);
        if (!whole) return std::nullopt;
        normalised = *whole;
        normalised.push_back(dot);
        normalised.insert(normalised.end(), after.begin(), after.end());
    } else {
        normalised = digits;
    }

    // 6. and 7. Convert the whole text; digits of other scripts stop strtod.
    if (normalised.empty()) return std::nullopt;
    std::u16string joined;
    for (const auto& c : normalised) joined += c;
    auto value = convert(toUtf8(joined));
    if (!value) return std::nullopt;

    // 8. -0 stays negative zero.
    return negative ? -*value : *value;
}

std::int64_t dollarsToCents(double amount) {
    double cents = std::round(amount * 100);  // halves away from zero
    if (std::isnan(cents)) return 0;
    // Checked before the conversion: casting an out-of-range double is undefined.
    if (cents >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (cents < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(cents);
}

bool isValidEmailFormat(std::string_view text) {
    // ^[A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}$ without regard to case: one @,
    // and after it a last dot with something before it and two letters or
    // more after it.
    const std::u16string candidate = trimmed(text);
    const auto at = candidate.find(u'@');
    if (at == std::u16string::npos || at == 0) return false;
    if (!std::all_of(candidate.begin(), candidate.begin() + std::ptrdiff_t(at), isAddressLocalChar)) return false;
    const std::u16string_view domain = std::u16string_view(candidate).substr(at + 1);
    if (!std::all_of(domain.begin(), domain.end(), isAddressDomainChar)) return false;
    const auto dot = domain.rfind(u'.');
    return dot != std::u16string_view::npos && dot >= 1 && domain.size() - dot - 1 >= 2 &&
           std::all_of(domain.begin() + std::ptrdiff_t(dot) + 1, domain.end(), isAddressLetter);
}

bool isValidEmailRecipient(std::string_view text) {
    std::u16string candidate = trimmed(text);
    if (candidate.empty()) return false;
    if (candidate.find(u'@') == std::u16string::npos) {
        for (std::size_t i = 0; i < candidate.size();) {
            UChar32 c;
            U16_NEXT(candidate.data(), i, candidate.size(), c);
            if (u_isUWhiteSpace(c)) return false;
        }
        return true;
    }
    return isValidEmailFormat(toUtf8(candidate));
}

}  // namespace tundo
