#include "Tundo/Offers/HelperProfileText.h"

#include "Tundo/Components/TextRules.h"

#include <string_view>

namespace tundo {

namespace {

std::optional<std::string> firstNonBlank(std::initializer_list<const std::optional<std::string>*> candidates) {
    for (const auto* candidate : candidates) {
        if (!*candidate) continue;
        std::string_view trimmed = trimmingWhitespaceAndNewlines(**candidate);
        if (!trimmed.empty()) return std::string(trimmed);
    }
    return std::nullopt;
}

} // namespace

std::string initials(const HelperDocument& helper) {
    const std::string name = helper.displayName ? *helper.displayName : helper.username ? *helper.username : std::string("?");
    std::string out;
    int words = 0;
    std::size_t i = 0;
    while (i < name.size() && words < 2) {
        while (i < name.size() && name[i] == ' ') ++i;
        if (i >= name.size()) break;
        std::size_t end = name.find(' ', i);
        if (end == std::string::npos) end = name.size();
        out += std::string(firstCharacters(std::string_view(name).substr(i, end - i), 1));
        ++words;
        i = end;
    }
    return out;
}

std::string helperLocation(const HelperDocument& helper) {
    if (helper.effectiveLocationLabel) {
        std::string_view label = trimmingWhitespaceAndNewlines(*helper.effectiveLocationLabel);
        if (!label.empty()) return std::string(label);
    }
    const auto city = firstNonBlank({&helper.effectiveCity, &helper.helperCity, &helper.city});
    const auto region = firstNonBlank({&helper.effectiveRegion, &helper.helperRegion, &helper.region});
    if (city && region) return *city + ", " + *region;
    return city ? *city : region.value_or("");
}

} // namespace tundo
