#pragma once
// The bodies with which the app posts and edits tasks.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"

namespace tundo {

// One time slot of a posting or an edit.
struct ScheduleSlotInput {
    std::string startAt;
    std::string endAt;
    std::optional<std::int64_t> requiredWorkers;
    std::optional<bool> required;
    std::optional<std::string> note;

    TUNDO_RECORD(ScheduleSlotInput, startAt, endAt, requiredWorkers, required, note)
};

// The poster's rule for accepting the first helper request that meets it.
struct AutoAcceptInput {
    bool enabled = false;
    std::optional<double> maxAmount;
    std::optional<bool> autoShareAddress;
    std::optional<std::string> exactAddress;

    TUNDO_RECORD(AutoAcceptInput, enabled, maxAmount, autoShareAddress, exactAddress)
};

// How a posted task repeats.
struct RecurringInput {
    std::optional<std::string> frequency;
    std::optional<std::vector<std::string>> days;
    std::optional<std::string> timeStart;
    std::optional<std::string> timeEnd;
    std::optional<std::string> duration;
    std::optional<std::string> helperPreference;

    TUNDO_RECORD(RecurringInput, frequency, days, timeStart, timeEnd, duration, helperPreference)
};

// The body of POST /api/tasks.
struct CreateTaskRequest {
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> category;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> neighborhoodId;
    std::optional<bool> isUrgent;
    std::optional<TaskComp> comp;
    std::optional<std::string> approxArea;
    std::optional<std::string> timeWindow;
    std::optional<std::int64_t> estimatedMinutes;
    std::optional<bool> teamEnabled;
    std::optional<std::vector<ScheduleSlotInput>> scheduleSlots;
    std::optional<RecurringInput> recurring;
    std::optional<AutoAcceptInput> autoAccept;
    std::optional<std::vector<std::string>> photos;

    TUNDO_RECORD(CreateTaskRequest, title, description, category, city, region, neighborhoodId, isUrgent,
                 comp, approxArea, timeWindow, estimatedMinutes, teamEnabled, scheduleSlots, recurring,
                 autoAccept, photos)
};

// The body of PATCH /api/tasks/{id}: a partial update, so only the fields
// that are present are sent; the edit screen assigns fields after building it.
struct TaskEditPayload {
    std::optional<std::string> title;
    std::optional<std::string> description;
    std::optional<std::string> category;
    std::optional<std::string> approxArea;
    std::optional<std::string> city;
    std::optional<std::string> region;
    std::optional<std::string> timeWindow;
    std::optional<std::int64_t> estimatedMinutes;
    std::optional<bool> teamEnabled;
    std::optional<bool> isUrgent;
    std::optional<std::string> compMode;
    std::optional<double> budgetMin;
    std::optional<double> budgetMax;
    std::optional<std::string> trade;
    std::optional<std::string> pricingType;
    std::optional<std::string> billingMode;
    std::optional<double> amount;
    std::optional<double> maxSpend;
    std::optional<std::vector<std::string>> photos;
    std::optional<std::vector<ScheduleSlotInput>> scheduleSlotsAdd;
    std::optional<std::vector<std::string>> scheduleSlotsRemove;

    TUNDO_RECORD(TaskEditPayload, title, description, category, approxArea, city, region, timeWindow,
                 estimatedMinutes, teamEnabled, isUrgent, compMode, budgetMin, budgetMax, trade, pricingType,
                 billingMode, amount, maxSpend, photos, scheduleSlotsAdd, scheduleSlotsRemove)
};

}  // namespace tundo
