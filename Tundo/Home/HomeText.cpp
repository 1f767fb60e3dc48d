/*
 * Strips surrounding white space from an optional text, so absent, empty and blank-only input all
 * yield nullopt.
 */
#include "Tundo/Home/HomeText.h"

#include "Tundo/Components/TextRules.h"

namespace tundo::hometext {

std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string t(trimmingWhitespaceAndNewlines(*text));
    if (t.empty()) return std::nullopt;
    return t;
}

} // namespace tundo::hometext
