#pragma once

// The short time label of an e-mail message, in the user's locale and time
// zone (platform::currentLocale / currentTimeZone): messages of today show
// their time of day, every other message its date.

#include <string>

namespace tundo {

// The label for a message timestamp as the server sends it (ISO-8601): the
// time alone ("4:29 PM") when it falls on today's calendar day, else the date
// alone ("Oct 17, 2020"). A text that is not a timestamp comes back as it is.
std::string formatEmailTime(const std::string& timestamp);

} // namespace tundo
