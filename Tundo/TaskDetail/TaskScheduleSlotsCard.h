#pragma once

// The task's pool of schedule slots: one row per slot with its time, note
// and the places still free, and for a helper the button to claim a slot or
// to release the helper's own claim. Shows nothing when the task has no
// slots. Makes no call: the screen does, and reloads the task.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct TaskScheduleSlotsCard {
    TaskDocument task;
    std::optional<std::string> currentUserId;
    bool isOwner = false;
    bool isActing = false;
    std::function<void(const std::string& slotId)> onClaim;
    std::function<void(const std::string& slotId)> onUnclaim;

    TaskScheduleSlotsCard(TaskDocument task, std::optional<std::string> currentUserId, bool isOwner, bool isActing,
                          std::function<void(const std::string&)> onClaim, std::function<void(const std::string&)> onUnclaim)
        : task(std::move(task)), currentUserId(std::move(currentUserId)), isOwner(isOwner), isActing(isActing),
          onClaim(std::move(onClaim)), onUnclaim(std::move(onUnclaim)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // Claims and releases are taken while the task is open, and while a team
    // task is in progress.
    static bool taskAcceptsSlotActions(const TaskDocument& task);
    // An expiry at or before `now`; an unreadable one never expires.
    static bool taskHasExpired(const TaskDocument& task, std::chrono::system_clock::time_point now);

private:
    platform::ui::View slotRow(const AgreementScheduleSlot& slot, bool acceptsActions, bool expired) const;
};

} // namespace tundo
