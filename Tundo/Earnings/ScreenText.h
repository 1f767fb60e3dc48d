#pragma once

// Texts the money and growth screens (earnings, invoices, expenses,
// analytics, referrals, subscription) share: failure texts and dates
// (capitalised names are TextRules' capitalizedWords).

#include "Tundo/Components/TextRules.h"
#include "Platform/Runtime/Task.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

namespace tundo {

// An ISO-8601 timestamp in the locale's medium date style, without a time;
// none when it is absent, empty or does not parse.
std::optional<std::string> mediumDateText(std::optional<std::string_view> iso);
std::string mediumDateText(std::chrono::system_clock::time_point when);

// The first 10 user-perceived characters (the calendar day of a timestamp).
std::string firstTenCharacters(std::string_view text);

// A plain day "yyyy-MM-dd" (Gregorian, ASCII digits) as local midnight in the
// device's time zone; none for any other text or a day that does not exist.
std::optional<std::chrono::system_clock::time_point> parsePlainDay(std::string_view text);
// The local day of `when` as "yyyy-MM-dd".
std::string plainDayText(std::chrono::system_clock::time_point when);

} // namespace tundo
