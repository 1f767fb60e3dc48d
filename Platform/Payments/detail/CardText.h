#pragma once

// What the payment sheet and its confirmer read out of typed card fields.

#include <cctype>
#include <string>
#include <string_view>

namespace tundo::platform::detail {

inline std::string trimmed(std::string_view s) {
    constexpr std::string_view space = " \t\r\n\v\f";
    const auto start = s.find_first_not_of(space);
    if (start == std::string_view::npos) return {};
    return std::string(s.substr(start, s.find_last_not_of(space) - start + 1));
}

inline std::string digitsOnly(std::string_view text) {
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) out += c;
    return out;
}

} // namespace tundo::platform::detail
