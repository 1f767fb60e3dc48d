#pragma once

// Text rules the helper's own profile screens share.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

struct HelperProfileText {
    HelperProfileText() = delete;

    // An optional "+" or "-" and ASCII digits, nothing else, within 64 bits;
    // "+30" is 30, " 30", "30 min" and "1.5" are nothing.
    static std::optional<std::int64_t> strictInteger(std::string_view text);
};

} // namespace tundo
