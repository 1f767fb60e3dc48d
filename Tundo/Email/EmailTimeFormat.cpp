/*
 * Turns a server timestamp into a label by comparing local calendar days, not elapsed hours: a
 * message from 23:50 already shows its date at 00:10.
 */
#include "Tundo/Email/EmailTimeFormat.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"

namespace tundo {

using platform::DateStyle;

std::string formatEmailTime(const std::string& timestamp) {
    auto date = parseISO8601Date(timestamp);
    if (!date) return timestamp;
    const auto today = platform::startOfLocalDay(platform::mainLoop().wallNow());
    if (platform::startOfLocalDay(*date) == today) return platform::formatDate(*date, DateStyle::none, DateStyle::shortStyle);
    return platform::formatDate(*date, DateStyle::medium, DateStyle::none);
}

} // namespace tundo
