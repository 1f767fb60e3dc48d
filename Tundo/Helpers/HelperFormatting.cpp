/*
 * Turns helper records and plain values into the keys and short texts that helper rows show. The
 * functions are static and keep no state, and each has a fallback for missing data.
 */
#include "Tundo/Helpers/HelperFormatting.h"

#include "Platform/Text/CurrencyFormatting.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/PersonName.h"
#include "Tundo/Tasks/TaskListText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tundo {

std::string HelperFormatting::helperKey(const UserDocument& helper) {
    if (helper.id) return *helper.id;
    return helper.userId.value_or("");
}

bool HelperFormatting::hasKey(const UserDocument& helper, const std::string& key) {
    // The first test matters when both ids are missing: helperKey() then gives an empty text,
    // which would otherwise match an empty `key`.
    return (helper.id || helper.userId) && helperKey(helper) == key;
}

std::string HelperFormatting::sourceName(const UserDocument& helper, const std::string& fallback) {
    if (helper.displayName) return *helper.displayName;
    if (helper.username) return *helper.username;
    return fallback;
}

std::string HelperFormatting::shortName(const std::string& name) {
    return firstWordAndInitial(name, InitialOf::secondWord).value_or(name);
}

std::string HelperFormatting::initials(const std::string& name) { return nameInitials(name); }

std::string HelperFormatting::oneDecimal(double value) {
    // Infinite and NaN values are spelled out here, so the conversion below deals only with finite
    // numbers. A number too long for the buffer ends as "0.0".
    if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value < 0 ? "-inf" : "inf";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (result.ec != std::errc()) return "0.0";
    return std::string(buffer, result.ptr);
}

std::string HelperFormatting::firstSkills(const std::vector<std::string>& skills, std::size_t count) {
    std::string out;
    // The separator goes before each entry but the first, so a list shorter than `count` leaves no
    // trailing comma.
    for (std::size_t i = 0; i < skills.size() && i < count; ++i) out += (i ? ", " : "") + localizedTaskCategory(skills[i]);
    return out;
}

std::string HelperFormatting::hourlyPrice(double rate, const std::optional<std::string>& currency) {
    const std::string code = currency.value_or("CAD");
    // Zero fraction digits are asked for, so the price shows no cents.
    if (auto text = platform::formatCurrency(rate, code, 0)) return *text;
    // A code the formatter does not know: the whole number and the code as given.
    platform::NumberFormat whole;
    whole.maxFractionDigits = 0;
    return platform::formatNumber(rate, whole).value_or(oneDecimal(rate)) + " " + code;
}

} // namespace tundo
