#pragma once

// People's names as the screens shorten them. A name's words are its pieces
// between single spaces, empty pieces dropped, so runs of spaces and leading
// or trailing ones make no word; each screen trims the name first as its
// rule says (spaces and tabs, or all white space).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tundo {

std::vector<std::string_view> nameWords(std::string_view name);

// Which word gives the initial of the short form.
enum class InitialOf { lastWord, secondWord };

// The privacy-safe short form "Ada L.": the first word, a space, the first
// user-perceived character of the last (or second) word and a full stop,
// letter case kept. None when the name has fewer than two words; the screen
// then shows what its rule says (the name as given, trimmed, or nothing).
std::optional<std::string> firstWordAndInitial(std::string_view name, InitialOf initial = InitialOf::lastWord);

// The first user-perceived characters of the first two words, case kept;
// empty when the name has no word.
std::string nameInitials(std::string_view name);

// The first user-perceived character of each piece given (none for an empty
// one), joined and upper-cased: the avatar letters of one's own profile (first
// and last name) and of a blocked user (the name shown).
std::string capitalInitials(std::initializer_list<std::string_view> pieces);

} // namespace tundo
