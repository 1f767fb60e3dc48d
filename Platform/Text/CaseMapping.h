#pragma once

// Upper and lower case of a whole UTF-8 text by the Unicode rules (ICU's
// root case mapping), so "Communauté" upper-cases to "COMMUNAUTÉ".

#include <string>
#include <string_view>

namespace tundo::platform {

std::string uppercasedText(std::string_view text);
std::string lowercasedText(std::string_view text);

} // namespace tundo::platform
