/*
 * Applies the record definition macro to the schedule types and builds an edited copy of a day,
 * leaving the original intact for a caller to go back to.
 */
#include "TundoCoreModel/ScheduleRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ScheduleBooking, HourSlot, AvailabilityBlock, ScheduleDayResponse, ScheduleWeekDay,
                     ScheduleWeekResponse, BlockSlotRequest, BlockSlotResponse, UnblockSlotResponse, HourToggleRequest,
                     HourToggleResponse, BookedSlot, OpenWindow, HelperScheduleDay, HelperScheduleResponse,
                     BookSlotComp, BookSlotRequest, BookSlotResponse, AiSuggestRequest, AiSuggestion, AiSuggestResponse)

ScheduleDayResponse ScheduleDayResponse::withUpdatedHour(
    std::int64_t hour, const std::function<HourSlot(const HourSlot&)>& transform) const {
    std::vector<HourSlot> slots;
    if (availabilityHours) {
        slots.reserve(availabilityHours->size());
        // For hour 9 and slots 8, 9, 9, transform runs twice; the hour it returns is not checked.
        for (const HourSlot& slot : *availabilityHours) slots.push_back(slot.hour == hour ? transform(slot) : slot);
    }
    // Designators must follow the declaration order, and a field left out here would silently come
    // back empty.
    return ScheduleDayResponse{
        .date = date,
        .timezone = timezone,
        .dayStartUtc = dayStartUtc,
        .dayEndUtc = dayEndUtc,
        .bookings = bookings,
        .availabilityBlocks = availabilityBlocks,
        .availabilityHours = std::move(slots),
    };
}

}  // namespace tundo
