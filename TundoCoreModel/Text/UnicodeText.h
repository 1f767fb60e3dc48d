#pragma once

// UTF-8 <-> UTF-16 and user-perceived characters, for the module's own
// Unicode rules (key conversion, amounts, e-mail checks). ICU stays in the .cpp.

#include <string>
#include <string_view>
#include <vector>

namespace tundo::text {

// Ill-formed input becomes U+FFFD.
std::u16string toUtf16(std::string_view s);
std::string toUtf8(std::u16string_view s);

// The first Unicode scalar of a UTF-16 text (0 for an empty one).
char32_t firstScalar(std::u16string_view s);

// The user-perceived characters (grapheme clusters), as views into `text`.
std::vector<std::u16string_view> graphemes(std::u16string_view text);

} // namespace tundo::text
