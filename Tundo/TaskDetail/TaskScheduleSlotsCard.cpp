/*
 * Builds the card of claimable time slots from a task document held by value. body() works out
 * once whether the task takes claims and whether it has expired, then hands both answers to
 * slotRow() for each slot, so all rows agree. slotRow() combines them with the viewer's identity,
 * the slot's claims and the places left to choose one action for the row. A press goes out through
 * onClaim or onUnclaim with the slot id; nothing is changed here, so a row looks different only
 * once the card is built again with new data.
 */
#include "Tundo/TaskDetail/TaskScheduleSlotsCard.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Text/Formatting.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/TextRules.h"
#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskDetailFormatting.h"
#include "Tundo/Theme/ThemeColors.h"

#include <vector>

namespace tundo {

using namespace platform;
using namespace platform::ui;

// A task without a status takes no actions. "open" is enough by itself; "in_progress" also needs a
// team whose enabled flag is set to true, so an unset flag counts as no team.
bool TaskScheduleSlotsCard::taskAcceptsSlotActions(const TaskDocument& task) {
    if (!task.status) return false;
    if (*task.status == "open") return true;
    return *task.status == "in_progress" && task.team && task.team->enabled == true;
}

bool TaskScheduleSlotsCard::taskHasExpired(const TaskDocument& task, std::chrono::system_clock::time_point now) {
    if (!task.expiresAt) return false;
    const std::optional<std::chrono::system_clock::time_point> expiry = parseISO8601Date(*task.expiresAt);
    // The bound is inclusive: an expiry of 12:00:00 has passed when now is exactly 12:00:00.
    return expiry && *expiry <= now;
}

View TaskScheduleSlotsCard::slotRow(const AgreementScheduleSlot& slot, bool acceptsActions, bool expired) const {
    bool ownClaim = false;
    // Without a signed-in user, or without a claims list, no claim can count as the viewer's own.
    if (currentUserId && slot.claims) {
        for (const AgreementScheduleClaim& claim : *slot.claims)
            if (claim.helperId && *claim.helperId == *currentUserId) ownClaim = true;
    }
    // A slot that doesn't state its remaining places counts as full, so it offers no claim button
    // and shows 0 spots.
    const std::int64_t placesFree = slot.remainingWorkers.value_or(0);
    // Expiry blocks new claims but not releases: on an expired open task a helper can still give a
    // slot back. The owner gets neither button.
    const bool canRelease = !isOwner && acceptsActions;
    const bool canClaim = !isOwner && acceptsActions && !expired;

    const std::string timeLine = TaskDetailFormatting::slotRange(slot.startAt, slot.endAt);
    // A note of only spaces or line breaks counts as none, which avoids an empty line in the row.
    const bool hasNote = slot.note && !trimmingWhitespaceAndNewlines(*slot.note).empty();

    View action;
    // Release is tested before claim, so a helper who already holds the slot isn't offered it a
    // second time while places are free. Both buttons need a slot id, because the id is all the
    // callback receives.
    if (canRelease && ownClaim && slot.id) {
        // The id and the callback are copied into the button's closure, so a press doesn't depend
        // on this card or the slot reference still existing.
        const std::string id = *slot.id;
        auto release = onUnclaim;
        action = Button(L("task.release_slot", "Release slot"),
                        [release, id] {
                            if (release) release(id);
                        })
                     .buttonStyle(ButtonStyle::bordered)
                     .disabled(isActing);
    } else if (placesFree > 0 && canClaim && slot.id) {
        const std::string id = *slot.id;
        auto claim = onClaim;
        action = Button(L("task.claim_slot", "Claim slot"),
                        [claim, id] {
                            if (claim) claim(id);
                        })
                     .buttonStyle(ButtonStyle::borderedProminent)
                     .disabled(isActing);
    } else if (ownClaim) {
        action = Text(L("task.slot_claimed", "You claimed this slot")).font(Font::subheadline).bold().foregroundStyle(tundoPrimary());
    }

    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
                  {when(!timeLine.empty(), [&] { return Text(timeLine).font(Font::subheadline).bold(); }),
                   when(hasNote, [&] { return Text(*slot.note).font(Font::body); }),
                   Text(L("task.slot_capacity", "%lld spots remaining", placesFree)).font(Font::caption).foregroundStyle(tundoInkSoft()),
                   action})
        .frame({.maxWidth = infinity, .alignment = Alignment::leading});
}

View TaskScheduleSlotsCard::body() const {
    const std::vector<AgreementScheduleSlot> slots =
        task.schedulePool && task.schedulePool->slots ? *task.schedulePool->slots : std::vector<AgreementScheduleSlot>{};
    // An empty view leaves out the title and the card frame as well.
    if (slots.empty()) return View();
    const bool acceptsActions = taskAcceptsSlotActions(task);
    const bool expired = taskHasExpired(task, mainLoop().wallNow());
    std::vector<View> rows;
    rows.push_back(Text(L("task.schedule_slots", "Schedule Slots")).font(Font::headline));
    const int count = int(slots.size());
    rows.push_back(ForEach(count, [&](int index) {
        // Dividers stand only between rows: with 3 slots they follow index 0 and 1, not 2.
        return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12},
                      {slotRow(slots[std::size_t(index)], acceptsActions, expired), when(index + 1 < count, [] { return Divider(); })});
    }));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 12}, std::move(rows)).modifier(TundoCardStyle{});
}

} // namespace tundo
