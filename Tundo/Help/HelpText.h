#pragma once

// Small text rules the help and support screens share.

#include <string>
#include <string_view>

namespace tundo {

// Every word (split at white space) with its first character upper-cased and
// the rest lower-cased, independent of the user's language: "in review" ->
// "In Review".
std::string capitalizedWords(std::string_view text);

} // namespace tundo
