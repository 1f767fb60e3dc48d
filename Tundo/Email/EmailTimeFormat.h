#pragma once

// The short time label of an e-mail message, and the date texts of the
// mailbox, in the device's locale and time zone. Messages of today show their
// time of day, every other message its date.

#include <chrono>
#include <optional>
#include <string>

namespace tundo {

// The label for a message timestamp as the server sends it (ISO-8601): the
// time alone ("4:29 PM") when it falls on today's calendar day, else the date
// alone ("Oct 17, 2020"). A text that is not a timestamp comes back as it is.
std::string formatEmailTime(const std::string& timestamp);

// The locale's short time style: hours and minutes.
std::string shortTimeText(std::chrono::system_clock::time_point time);
// The locale's abbreviated date style: month name, day and year.
std::string abbreviatedDateText(std::chrono::system_clock::time_point time);
// Both, as the locale joins a date and a time.
std::string abbreviatedDateTimeText(std::chrono::system_clock::time_point time);
// On the same calendar day in the device's time zone.
bool isSameCalendarDay(std::chrono::system_clock::time_point a, std::chrono::system_clock::time_point b);

// The locale (e.g. "en_US") and time zone (e.g. "America/Toronto") the texts
// above follow; by default the device's own. Tests pin them.
struct DeviceDateSettings {
    std::string locale;
    std::string timeZone;
};
void setDeviceDateSettings(std::optional<DeviceDateSettings> settings);

} // namespace tundo
