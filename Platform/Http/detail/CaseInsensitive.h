#pragma once

#include <string_view>
#include <strings.h>

namespace tundo::platform::detail {

// Header names, cookie attributes and time zones compare without regard to ASCII case.
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace tundo::platform::detail
