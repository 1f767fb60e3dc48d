#pragma once

// Text rules the helper's own profile screens share.

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// An optional "+" or "-" and ASCII digits, nothing else, within 64 bits;
// "+30" is 30, " 30", "30 min" and "1.5" are nothing.
std::optional<std::int64_t> parseStrictInteger(std::string_view text);

// Every word's first letter upper-cased and the rest lower-cased, words
// separated by white space ("on hold" -> "On Hold").
std::string capitalizedWords(std::string_view text);

// The ApiException's message, else the error's own description.
std::string helperProfileErrorText(std::exception_ptr error);

} // namespace tundo
