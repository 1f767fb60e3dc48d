/*
 * Shortens names and formats dates and ratings for display, falling back to plainer text when the
 * input or the locale does not fit.
 */
#include "Tundo/Trust/TrustText.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/PersonName.h"

#include <cstdio>
#include <vector>

namespace tundo {

std::string privacyName(std::string_view name) {
    return firstWordAndInitial(trimmingSpacesAndTabs(name)).value_or(std::string(name));
}

std::string formatDate(std::string_view isoText) {
    if (auto date = parseISO8601Date(isoText))
        return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::none);
    return std::string(firstCharacters(isoText, 10));
}

std::string oneDecimal(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    // Formatting 1.5 reveals the locale's separator: "1,5" yields a comma, so "4.9" becomes "4,9".
    // A sample that does not start with 1 and end with 5, as with other digit shapes, leaves the
    // text alone.
    const auto sample = platform::formatNumber(1.5, {.minFractionDigits = 1, .maxFractionDigits = 1, .grouping = false});
    if (sample && sample->size() >= 3 && sample->front() == '1' && sample->back() == '5') {
        const std::string separator = sample->substr(1, sample->size() - 2);
        if (auto dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, separator);
    }
    return text;
}

} // namespace tundo
