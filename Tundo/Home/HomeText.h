#pragma once

// Text helpers of the home screen's load and sections.

#include "Tundo/Components/FailureMessage.h"

#include <optional>
#include <string>

namespace tundo::hometext {

// The text without surrounding white space and line breaks; none when that
// leaves nothing.
std::optional<std::string> trimmedNonEmpty(const std::optional<std::string>& text);

// The first of the texts that trimmedNonEmpty keeps, trimmed.
template <class... Texts>
std::optional<std::string> firstTrimmed(const Texts&... texts) {
    std::optional<std::string> found;
    ((found = found ? found : trimmedNonEmpty(texts)), ...);
    return found;
}

} // namespace tundo::hometext
