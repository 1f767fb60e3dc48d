#pragma once

// The Unicode rules the kit's formatters share: trimming, case mapping and
// user-perceived characters (grapheme clusters). ICU stays in the .cpp.

#include <cstddef>
#include <string>
#include <string_view>

namespace tundo {

// Without the space separators (Unicode Zs) and tabs at either end; line
// breaks are kept.
std::string_view trimmingSpacesAndTabs(std::string_view text);
// Without white space and line breaks (the Unicode White_Space property) at
// either end.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text);
// Full Unicode case mapping, independent of the user's language.
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// The first user-perceived character upper-cased, the rest as it was.
std::string capitalizingFirstCharacter(std::string_view text);
// Each word (split at white space and line breaks, which are kept) with its
// first character upper-cased and the rest lower-cased, as the platform
// capitalises: "gold TIER" -> "Gold Tier", "lost_found" -> "Lost_found".
std::string capitalizedWords(std::string_view text);

std::size_t characterCount(std::string_view text);
// The first `count` user-perceived characters (all of them when fewer).
std::string_view firstCharacters(std::string_view text, std::size_t count);

} // namespace tundo
