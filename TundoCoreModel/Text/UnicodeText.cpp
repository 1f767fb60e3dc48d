/*
 * Converts text between UTF-8 and UTF-16 and splits UTF-16 into grapheme clusters through ICU. The
 * functions share no state; a failed conversion gives an empty string, while a failed split falls
 * back to single code units.
 */
#include "TundoCoreModel/Text/UnicodeText.h"

#include <unicode/ubrk.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace tundo::text {

std::u16string toUtf16(std::string_view s) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this size always fits, with one unit
    // spare for the terminator.
    std::u16string out(s.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, s.data(),
                         static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::string toUtf8(std::u16string_view s) {
    // One unit needs at most three bytes, as "€" does; a surrogate pair needs four for its two
    // units.
    std::string out(s.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, s.data(),
                       static_cast<int32_t>(s.size()), 0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

char32_t firstScalar(std::u16string_view s) {
    if (s.empty()) return 0;
    UChar32 c = 0;
    int32_t i = 0;
    U16_NEXT(s.data(), i, static_cast<int32_t>(s.size()), c);
    return static_cast<char32_t>(c);
}

std::vector<std::u16string_view> graphemes(std::u16string_view text) {
    std::vector<std::u16string_view> result;
    if (text.empty()) return result;
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* it = ubrk_open(UBRK_CHARACTER, "", text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        for (std::size_t i = 0; i < text.size(); ++i) result.push_back(text.substr(i, 1));
        return result;
    }
    int32_t start = ubrk_first(it);
    // Each boundary ends one cluster and starts the next, so the views cover the text without
    // gaps.
    for (int32_t end = ubrk_next(it); end != UBRK_DONE; start = end, end = ubrk_next(it))
        result.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    ubrk_close(it);
    return result;
}

} // namespace tundo::text
