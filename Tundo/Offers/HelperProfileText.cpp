/*
 * Derives the avatar initials and the place line from a helper's record, trying its fields in a
 * fixed order of preference.
 */
#include "Tundo/Offers/HelperProfileText.h"

#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/PersonName.h"

#include <string_view>

namespace tundo {

namespace {

// The order of the list is the priority. Null and blank candidates are skipped, and the winner is
// returned trimmed.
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
    return nameInitials(helper.displayName ? *helper.displayName : helper.username ? *helper.username : std::string("?"));
}

std::string helperLocation(const HelperDocument& helper) {
    if (helper.effectiveLocationLabel) {
        std::string_view label = trimmingWhitespaceAndNewlines(*helper.effectiveLocationLabel);
        if (!label.empty()) return std::string(label);
    }
    // City and region are picked independently, so they may come from different levels: a blank
    // effectiveCity, helperCity "Laval" and effectiveRegion "QC" give "Laval, QC". One alone
    // stands without a comma.
    const auto city = firstNonBlank({&helper.effectiveCity, &helper.helperCity, &helper.city});
    const auto region = firstNonBlank({&helper.effectiveRegion, &helper.helperRegion, &helper.region});
    if (city && region) return *city + ", " + *region;
    return city ? *city : region.value_or("");
}

} // namespace tundo
