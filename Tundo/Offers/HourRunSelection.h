#pragma once

// The rules the two booking screens share for a run of consecutive hours:
// the selected run (forwards, across midnight), the state of an hour's slot,
// the two-tap selection and the proposed price.

#include "TundoCoreModel/ScheduleRecords.h"

#include <optional>
#include <vector>

namespace tundo {

struct HourRunSelection {
    HourRunSelection() = delete;

    struct SlotState {
        bool available = false;
        bool booked = false;
        bool bookable() const { return available && !booked; }
    };

    // From `start` counting up and wrapping after 23, up to and including
    // `end`; empty while either is absent.
    static std::vector<int> range(std::optional<int> start, std::optional<int> end);
    // The first slot of `hour` in the list; neither available nor booked without one.
    static SlotState slotState(const std::vector<HourSlot>& slots, int hour);
    // A tap on `hour`: ignored (false) unless its slot is bookable; a tap
    // after a run of several hours starts a new one-hour run, any other tap
    // ends the run at `hour`.
    static bool tap(std::optional<int>& start, std::optional<int>& end, int hour, SlotState state);
    // The rate (30 when unknown) times the hours, raised to the minimum.
    static double proposedAmount(std::optional<double> hourlyRate, std::optional<double> minimum, std::size_t hours);
};

} // namespace tundo
