#pragma once
// Schedules: the signed-in user's own day and week, blocking and toggling one
// hour, a helper's bookable schedule, booking a slot of it, and suggested
// times. Hours are integers of the day (the screens show 0 to 23); days and
// times stay the server's text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// ---- The user's own day and week -------------------------------------------

// One booking in the user's own schedule.
struct ScheduleBooking {
    std::optional<std::string> agreementId;
    std::optional<std::string> taskId;
    std::optional<std::string> taskTitle;
    std::optional<std::string> taskCategory;
    std::optional<std::string> requesterName;
    std::optional<std::string> requesterPhotoUrl;
    std::optional<std::string> startAt;
    std::optional<std::string> endAt;
    std::optional<std::string> slotId;
    std::optional<std::string> agreementStatus;
    std::optional<std::string> locationArea;

    TUNDO_RECORD(ScheduleBooking, agreementId, taskId, taskTitle, taskCategory, requesterName, requesterPhotoUrl,
                 startAt, endAt, slotId, agreementStatus, locationArea)
};

// The state of one hour. Any integer is kept as the hour; a slot with a
// block reason is a blocked hour.
struct HourSlot {
    std::int64_t hour = 0;
    bool available = false;
    bool booked = false;
    std::optional<std::string> blockReason;

    TUNDO_RECORD(HourSlot, hour, available, booked, blockReason)
};

// A labelled run of hours with its availability.
struct AvailabilityBlock {
    std::optional<std::string> label;
    std::optional<std::int64_t> startHour;
    std::optional<std::int64_t> endHour;
    std::optional<bool> available;

    TUNDO_RECORD(AvailabilityBlock, label, startHour, endHour, available)
};

// The user's schedule for one day.
struct ScheduleDayResponse {
    std::optional<std::string> date;
    std::optional<std::string> timezone;
    std::optional<std::string> dayStartUtc;
    std::optional<std::string> dayEndUtc;
    std::optional<std::vector<ScheduleBooking>> bookings;
    std::optional<std::vector<AvailabilityBlock>> availabilityBlocks;
    std::optional<std::vector<HourSlot>> availabilityHours;

    // A copy of the day whose slots for `hour` (every one of them, in place)
    // are replaced by what `transform` returns for each; other slots and
    // fields stay as they are. No slot is added or removed, and the copy's
    // `availabilityHours` is always present (empty for a day without slots).
    // Lets the day view show a toggle at once and undo it if the server refuses.
    ScheduleDayResponse withUpdatedHour(std::int64_t hour,
                                        const std::function<HourSlot(const HourSlot&)>& transform) const;

    TUNDO_RECORD(ScheduleDayResponse, date, timezone, dayStartUtc, dayEndUtc, bookings, availabilityBlocks,
                 availabilityHours)
};

// One day of a week answer.
struct ScheduleWeekDay {
    std::optional<std::string> date;
    std::optional<std::string> dayOfWeek;
    std::optional<std::int64_t> bookingCount;
    std::optional<std::int64_t> totalBookedMinutes;
    std::optional<std::vector<ScheduleBooking>> bookings;
    std::optional<std::vector<std::string>> availability;
    std::optional<std::vector<HourSlot>> availabilityHours;

    TUNDO_RECORD(ScheduleWeekDay, date, dayOfWeek, bookingCount, totalBookedMinutes, bookings, availability,
                 availabilityHours)
};

// The user's schedule for one week.
struct ScheduleWeekResponse {
    std::optional<std::string> startDate;
    std::optional<std::string> endDate;
    std::optional<std::string> timezone;
    std::optional<std::vector<ScheduleWeekDay>> days;

    TUNDO_RECORD(ScheduleWeekResponse, startDate, endDate, timezone, days)
};

// ---- Blocking and toggling one hour ----------------------------------------

// The body of blocking an hour and of removing a block (which sends no reason).
struct BlockSlotRequest {
    std::string date;
    std::int64_t hour = 0;
    std::optional<std::string> reason;

    TUNDO_RECORD(BlockSlotRequest, date, hour, reason)
};

struct BlockSlotResponse {
    std::optional<bool> saved;
    std::optional<std::string> date;
    std::optional<std::int64_t> hour;
    std::optional<std::string> reason;

    TUNDO_RECORD(BlockSlotResponse, saved, date, hour, reason)
};

struct UnblockSlotResponse {
    std::optional<bool> removed;
    std::optional<std::string> date;
    std::optional<std::int64_t> hour;

    TUNDO_RECORD(UnblockSlotResponse, removed, date, hour)
};

// The body of setting one hour available or not; `available` is always written.
struct HourToggleRequest {
    std::string date;
    std::int64_t hour = 0;
    bool available = false;

    TUNDO_RECORD(HourToggleRequest, date, hour, available)
};

struct HourToggleResponse {
    std::optional<bool> saved;
    std::optional<std::string> date;
    std::optional<std::int64_t> hour;
    std::optional<bool> available;

    TUNDO_RECORD(HourToggleResponse, saved, date, hour, available)
};

// ---- A helper's bookable schedule ------------------------------------------

// A time range already booked.
struct BookedSlot {
    std::optional<std::string> startAt;
    std::optional<std::string> endAt;

    TUNDO_RECORD(BookedSlot, startAt, endAt)
};

// An open time window in which the helper can be booked.
struct OpenWindow {
    std::optional<std::string> startAt;
    std::optional<std::string> endAt;
    std::optional<std::string> label;

    TUNDO_RECORD(OpenWindow, startAt, endAt, label)
};

// One day of a helper's bookable week.
struct HelperScheduleDay {
    std::optional<std::string> date;
    std::optional<std::string> dayOfWeek;
    std::optional<std::vector<AvailabilityBlock>> availabilityBlocks;
    std::optional<std::vector<HourSlot>> availabilityHours;
    std::optional<std::vector<BookedSlot>> bookedSlots;
    std::optional<std::vector<OpenWindow>> openWindows;

    TUNDO_RECORD(HelperScheduleDay, date, dayOfWeek, availabilityBlocks, availabilityHours, bookedSlots, openWindows)
};

// A helper's bookable day ("day" view: `date` and `availabilityHours`) or
// week ("week" view: `startDate`, `endDate` and `days`), with their terms.
// Amounts carry no currency of their own.
struct HelperScheduleResponse {
    std::optional<std::string> helperId;
    std::optional<std::string> helperName;
    std::optional<std::string> helperPhotoUrl;
    std::optional<std::string> date;
    std::optional<std::string> startDate;
    std::optional<std::string> endDate;
    std::optional<std::string> timezone;
    std::optional<bool> instantBook;
    std::optional<double> hourlyRate;
    std::optional<double> rateMinimum;
    std::optional<double> minHours;
    std::optional<std::vector<AvailabilityBlock>> availabilityBlocks;
    std::optional<std::vector<HourSlot>> availabilityHours;
    std::optional<std::vector<BookedSlot>> bookedSlots;
    std::optional<std::vector<OpenWindow>> openWindows;
    std::optional<std::vector<HelperScheduleDay>> days;

    TUNDO_RECORD(HelperScheduleResponse, helperId, helperName, helperPhotoUrl, date, startDate, endDate, timezone,
                 instantBook, hourlyRate, rateMinimum, minHours, availabilityBlocks, availabilityHours, bookedSlots,
                 openWindows, days)
};

// ---- Booking a slot ---------------------------------------------------------

// The pay offered with a booking. Its own record, not the task's compensation.
struct BookSlotComp {
    std::optional<std::string> mode;
    std::optional<double> amount;
    std::optional<std::string> currency;

    TUNDO_RECORD(BookSlotComp, mode, amount, currency)
};

// The body of booking a run of a helper's hours; times are ISO-8601 in UTC,
// the booker's time zone travels in `tz`.
struct BookSlotRequest {
    std::optional<std::string> taskId;
    std::string startAt;
    std::string endAt;
    std::optional<std::string> message;
    std::optional<BookSlotComp> comp;
    std::optional<std::string> tz;

    TUNDO_RECORD(BookSlotRequest, taskId, startAt, endAt, message, comp, tz)
};

// The answer to a booking; a refused booking arrives as an error instead.
struct BookSlotResponse {
    std::optional<std::string> offerId;
    std::optional<std::string> agreementId;
    std::optional<std::string> taskId;
    std::optional<std::string> bookingStatus;
    std::optional<std::string> conversationId;
    std::optional<std::string> message;

    TUNDO_RECORD(BookSlotResponse, offerId, agreementId, taskId, bookingStatus, conversationId, message)
};

// ---- Suggested times --------------------------------------------------------

// The body of asking for suggested times in a helper's schedule.
struct AiSuggestRequest {
    std::string helperId;
    std::optional<std::string> taskId;
    std::string preferredDate;
    std::optional<std::int64_t> durationMinutes;
    std::optional<std::string> tz;

    TUNDO_RECORD(AiSuggestRequest, helperId, taskId, preferredDate, durationMinutes, tz)
};

struct AiSuggestion {
    std::optional<std::string> startAt;
    std::optional<std::string> endAt;
    std::optional<double> score;
    std::optional<std::string> reason;

    TUNDO_RECORD(AiSuggestion, startAt, endAt, score, reason)
};

struct AiSuggestResponse {
    std::optional<std::vector<AiSuggestion>> suggestions;
    std::optional<bool> aiPowered;

    TUNDO_RECORD(AiSuggestResponse, suggestions, aiPowered)
};

}  // namespace tundo
