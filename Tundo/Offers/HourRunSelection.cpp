/*
 * Keeps the rules of a run of hours that may pass midnight: its hours, its taps and its proposed
 * price.
 */
#include "Tundo/Offers/HourRunSelection.h"

namespace tundo {

std::vector<int> HourRunSelection::range(std::optional<int> start, std::optional<int> end) {
    std::vector<int> hours;
    if (!start || !end) return hours;
    int h = *start;
    // 22 to 1 gives 22, 23, 0, 1. The bound ends the walk even if end is not an hour of the day.
    for (int i = 0; i < 24; ++i) {
        hours.push_back(h);
        if (h == *end) break;
        h = (h + 1) % 24;
    }
    return hours;
}

HourRunSelection::SlotState HourRunSelection::slotState(const std::vector<HourSlot>& slots, int hour) {
    for (const auto& slot : slots)
        if (slot.hour == hour) return {slot.available, slot.booked};
    return {};
}

bool HourRunSelection::tap(std::optional<int>& start, std::optional<int>& end, int hour, SlotState state) {
    if (!state.bookable()) return false;
    // The first tap sets both ends and the second moves the end; once they differ, the next tap
    // starts a new run.
    if (!start || (start && end && *start != *end)) start = hour;
    end = hour;
    return true;
}

double HourRunSelection::proposedAmount(std::optional<double> hourlyRate, std::optional<double> minimum, std::size_t hours) {
    const double product = hourlyRate.value_or(30) * double(hours);
    const double floor = minimum.value_or(0);
    return product > floor ? product : floor;
}

} // namespace tundo
