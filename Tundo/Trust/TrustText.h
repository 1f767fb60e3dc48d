#pragma once

// Texts the reputation screens share: the privacy-safe form of a person's
// name and the date of a badge or a review.

#include <string>
#include <string_view>

namespace tundo {

// "Sam Lee" -> "Sam L.", "Ana Maria Lopez" -> "Ana L."; with fewer than two
// words (split at spaces after trimming blanks and tabs) the text comes back
// exactly as it was.
std::string privacyName(std::string_view name);

// An ISO-8601 timestamp as a medium-style date without a time in the
// current locale and time zone; a text that does not read as one is cut to
// its first ten characters.
std::string formatDate(std::string_view isoText);

// A rating with one decimal, as "%.1f" writes it, with the current locale's
// decimal separator: 4.86 -> "4.9" ("4,9" in French).
std::string oneDecimal(double value);

} // namespace tundo
