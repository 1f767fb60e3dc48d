#pragma once

// What the public helper profile remembers of an hour tapped in its bookable
// week, and the two texts of its header: the initials of the avatar
// placeholder and the one-line place under the name.

#include "TundoCoreModel/HelperRecords.h"

#include <optional>
#include <string>

namespace tundo {

struct BookingSlotSelection {
    std::string date;  // "yyyy-MM-dd"
    int preferredHour = 0;
    std::optional<double> hourlyRate;
    std::optional<double> rateMinimum;
    bool instantBook = false;

    // One sheet per day and hour: "2026-03-14-9".
    std::string id() const { return date + "-" + std::to_string(preferredHour); }
};

// The first characters of the first two space-separated words of the name
// (display name, else username, else "?"), case kept.
std::string initials(const HelperDocument& helper);
// The effective label, else "city, region" from the first non-blank of each.
std::string helperLocation(const HelperDocument& helper);

} // namespace tundo
