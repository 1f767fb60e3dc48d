#pragma once

// The small rules the helper directory, the saved and the preferred helpers
// share: a record's helper key, the shortened name, the initials of the
// avatar placeholder, the one-decimal rating and the hourly price.

#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

struct HelperFormatting {
    HelperFormatting() = delete;

    // The record's `id`, else its `userId`, else the empty text.
    static std::string helperKey(const UserDocument& helper);
    // Whether the record has an id or user id and its key is `key`.
    static bool hasKey(const UserDocument& helper, const std::string& key);
    // The display name (even when empty), else the username, else `fallback`.
    static std::string sourceName(const UserDocument& helper, const std::string& fallback);
    // "Ada L." for two or more space-separated words, else the text unchanged.
    static std::string shortName(const std::string& name);
    // The first character of each of the first two words, case kept.
    static std::string initials(const std::string& name);
    // "%.1f" with a full stop whatever the locale: 4 -> "4.0".
    static std::string oneDecimal(double value);
    // The first `count` entries joined by ", ".
    static std::string firstSkills(const std::vector<std::string>& skills, std::size_t count);
    // The hourly rate as whole currency units in the current locale, in the
    // helper's currency, else "CAD".
    static std::string hourlyPrice(double rate, const std::optional<std::string>& currency);
};

} // namespace tundo
