// The key conversions between the records' coding keys and the server's
// JSON keys: ASCII in place, anything else by ICU's case rules on whole
// characters.

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/Coding/detail/CoderInternals.h"
#include "TundoCoreModel/Text/UnicodeText.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <string>
#include <vector>

namespace tundo {

namespace {

using text::firstScalar;
using text::graphemes;
using text::toUtf16;
using text::toUtf8;

using CaseMap = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Converts coding keys to snake case and JSON keys to camel case. ASCII text is handled byte by
// byte; other text goes through UTF-16, is split into graphemes and is mapped by ICU through
// mapCase, which returns empty text when ICU reports a failure. decodingKey is the rule for
// incoming keys and builds on snakeToCamel. The two directions are not exact inverses: "URL"
// becomes "u_r_l", which comes back as "uRL".
std::u16string mapCase(std::u16string_view s, CaseMap map) {
    std::u16string out(s.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = map(out.data(), static_cast<int32_t>(out.size()), s.data(),
                         static_cast<int32_t>(s.size()), "", &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}

std::u16string toUpper(std::u16string_view s) { return mapCase(s, &u_strToUpper); }
std::u16string toLower(std::u16string_view s) { return mapCase(s, &u_strToLower); }


// A single code point with the uppercase property qualifies at once. Otherwise uppercasing must
// change nothing and the character must have case at all, which rules out digits and punctuation.
// "E" with a combining accent takes the second route and counts as uppercase.
bool isUppercaseCharacter(std::u16string_view character) {
    auto first = static_cast<UChar32>(firstScalar(character));
    std::size_t units = U16_LENGTH(first);
    if (units == character.size() && u_hasBinaryProperty(first, UCHAR_UPPERCASE)) return true;
    if (toUpper(character) != character) return false;
    return u_hasBinaryProperty(first, UCHAR_CASED) || toLower(character) != character;
}

std::string camelToSnakeUnicode(std::string_view key) {
    std::u16string text = toUtf16(key);
    std::u16string out;
    for (std::u16string_view character : graphemes(text)) {
        if (isUppercaseCharacter(character)) {
            if (!out.empty()) out += u'_';
            out += toLower(character);
        } else {
            out += character;
        }
    }
    return toUtf8(out);
}

std::string capitalisedUnicode(std::string_view piece) {
    std::u16string text = toUtf16(piece);
    auto characters = graphemes(text);
    if (characters.empty()) return std::string(piece);
    std::u16string out = toUpper(characters.front());
    // Cut at the size of the original first character, not of its uppercase form, which may be
    // longer.
    out += toLower(std::u16string_view(text).substr(characters.front().size()));
    return toUtf8(out);
}

}  // namespace

std::string TundoCoders::camelToSnake(std::string_view key) {
    if (!coding::isAscii(key)) return camelToSnakeUnicode(key);
    std::string out;
    out.reserve(key.size() + 4);
    for (char c : key) {
        if (c >= 'A' && c <= 'Z') {
            // Each capital starts a word, except at the very beginning: "UserName" gives
            // "user_name", "imageURL" gives "image_u_r_l".
            if (!out.empty()) out += '_';
            out += coding::asciiLower(c);
        } else {
            out += c;
        }
    }
    return out;
}

std::string TundoCoders::snakeToCamel(std::string_view key) {
    // Without an underscore the capitals survive: "userID" stays as it is, whereas "user_ID"
    // becomes "userId".
    if (key.find('_') == std::string_view::npos) return std::string(key);
    std::vector<std::string_view> pieces;
    std::size_t i = 0;
    while (i <= key.size()) {
        std::size_t end = key.find('_', i);
        if (end == std::string_view::npos) end = key.size();
        // Empty pieces are dropped, so leading, trailing and doubled underscores vanish: "_a__b_"
        // gives "aB". It also makes piece.front() below valid.
        if (end > i) pieces.push_back(key.substr(i, end - i));
        i = end + 1;
    }
    // A key of underscores only has no pieces and is returned unchanged.
    if (pieces.empty()) return std::string(key);
    // The first piece keeps its case: "User_name" gives "UserName".
    std::string out(pieces.front());
    for (std::size_t p = 1; p < pieces.size(); ++p) {
        std::string_view piece = pieces[p];
        if (coding::isAscii(piece)) {
            out += coding::asciiUpper(piece.front());
            for (char c : piece.substr(1)) out += coding::asciiLower(c);
        } else {
            out += capitalisedUnicode(piece);
        }
    }
    return out;
}

std::string TundoCoders::decodingKey(std::string_view jsonKey) {
    if (jsonKey == "_id") return "id";
    return snakeToCamel(jsonKey);
}

}  // namespace tundo
