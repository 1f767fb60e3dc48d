/*
 * Hands HTML to the parser module; empty input, more than INT_MAX bytes or an absent module gives
 * empty text.
 */
#include "Platform/Text/HtmlText.h"

#include "Platform/Text/detail/HtmlReader.h"

#include <climits>

namespace tundo::platform {

std::string plainTextOfHtml(std::string_view html) {
    if (html.empty() || html.size() > std::size_t(INT_MAX)) return {};
    const auto* reader = detail::htmlReader();
    return reader ? reader->plainTextOfHtml(html) : std::string();
}

} // namespace tundo::platform
