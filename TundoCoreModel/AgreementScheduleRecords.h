#pragma once
// The time side of an agreement: proposed slots, the helpers' claims on
// them, the schedule and extensions. A task's schedule pool holds the same slots.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// One helper's claim on a slot.
struct AgreementScheduleClaim {
    std::optional<std::string> helperId;

    TUNDO_RECORD(AgreementScheduleClaim, helperId)
};

// One proposed time slot (timestamps as ISO-8601 text).
struct AgreementScheduleSlot {
    std::optional<std::string> id;
    std::optional<std::string> startAt;
    std::optional<std::string> endAt;
    std::optional<std::string> note;
    std::optional<bool> required;
    std::optional<std::int64_t> requiredWorkers;
    std::optional<std::int64_t> remainingWorkers;
    std::optional<std::vector<AgreementScheduleClaim>> claims;
    std::optional<std::string> createdBy;

    TUNDO_RECORD(AgreementScheduleSlot, id, startAt, endAt, note, required, requiredWorkers,
                 remainingWorkers, claims, createdBy)
};

// The slots proposed for an agreement's work and the ids of those selected.
struct AgreementSchedule {
    std::optional<std::vector<AgreementScheduleSlot>> proposals;
    std::optional<std::vector<std::string>> selectedSlotIds;

    TUNDO_RECORD(AgreementSchedule, proposals, selectedSlotIds)
};

// Extra minutes and money asked for on an agreement (amount in currency units).
struct AgreementExtension {
    std::optional<std::string> id;
    std::optional<std::string> status;
    std::optional<std::int64_t> addedMinutes;
    std::optional<double> addedAmount;
    std::optional<std::string> note;

    TUNDO_RECORD(AgreementExtension, id, status, addedMinutes, addedAmount, note)
};

}  // namespace tundo
