#pragma once

// The one parser of the server's timestamps: ISO-8601 internet date-time with
// or without fractional seconds, with a zone of Z or a numeric offset with a
// colon ("2024-05-01T09:30:00.250Z", "2024-05-01T11:30:00+02:00").

#include <chrono>
#include <optional>
#include <string_view>

namespace tundo {

// No date for absent or empty text, for text around the timestamp (it is not
// trimmed), a date without a time, a time without a zone, or a field out of
// range.
std::optional<std::chrono::system_clock::time_point> parseISO8601Date(std::optional<std::string_view> text);

} // namespace tundo
