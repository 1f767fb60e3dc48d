// The schedule slots of the task edit screen: the stored slots with a remove
// button, and the form that adds one. Each change is its own edit request,
// sent at once, followed by a reload of the whole form.

#include "Tundo/TaskEditing/EditTaskView.h"

#include "Platform/Text/Formatting.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Components/ISO8601DateParsing.h"
#include "Tundo/Components/ScreenCall.h"
#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreNetwork/TundoTasksApi.h"

#include <algorithm>

namespace tundo {

using namespace platform::ui;
using platform::Task;
using namespace std::chrono_literals;

namespace {

// Upper end of the stepper in the form for a new slot; the lower end is 1.
constexpr int maxWorkers = 20;

// A stored time that can't be parsed is shown as it stands, so the row still says something about
// the slot.
std::string displayTime(const std::string& stored) {
    if (auto date = parseISO8601Date(stored))
        return platform::formatDate(*date, platform::DateStyle::medium, platform::DateStyle::shortStyle);
    return stored;
}

} // namespace

std::string EditTaskView::scheduleWireText(Clock::time_point when) {
    // The Z in the pattern is quoted, so it is plain text and says UTC only because the zone
    // passed here is UTC. Fractions of a second are cut, not rounded: 08:00:59.900 UTC ends in
    // 08:00:59Z. The fixed locale keeps the user's own date settings out of the request.
    return platform::formatDate(std::chrono::floor<std::chrono::seconds>(when), "yyyy-MM-dd'T'HH:mm:ss'Z'", "en_US_POSIX", "UTC");
}

std::string EditTaskView::slotRangeLabel(const AgreementScheduleSlot& slot) {
    std::string text;
    if (slot.startAt) text = displayTime(*slot.startAt);
    // The dash is added only when both ends exist; with one end the label is that time alone, and
    // with neither it is empty.
    if (slot.endAt) text += (slot.startAt ? " \u2013 " : "") + displayTime(*slot.endAt);
    return text;
}

void EditTaskView::resetNewSlot() {
    // The clock is read once, so the end lies exactly one hour after the start and the fresh range
    // is valid.
    const auto now = platform::mainLoop().wallNow();
    newSlotStart = now;
    newSlotEnd = now + 1h;
    newSlotWorkers = 1;
}

View EditTaskView::scheduleSection() {
    std::vector<View> rows{Text(L("task_create.schedule_intro",
                                  "Add specific time slots when this task should be done. Leave empty for flexible scheduling."))
                               .font(Font::caption)
                               .foregroundColor(tundoInkSoft())};

    std::vector<AgreementScheduleSlot> listed;
    for (const auto& slot : *scheduleSlots)
        if (slot.id) listed.push_back(slot);
    // isSaving is shared by save, delete and both slot requests, so one running request disables
    // the slot buttons too.
    const bool busy = *isSaving;
    rows.push_back(ForEach(
        listed, [](const AgreementScheduleSlot& slot) { return *slot.id; },
        [this, busy](const AgreementScheduleSlot& slot) {
            // Copied into the button's closure, because the press comes after this row function
            // has returned.
            const std::string id = *slot.id;
            return HStack({.alignment = VerticalAlignment::center},
                          {VStack({.alignment = HorizontalAlignment::leading, .spacing = 2},
                                  {Text(slotRangeLabel(slot)).font(Font::body),
                                   Text(L("task_create.workers", "Workers: %lld", slot.requiredWorkers.value_or(1)))
                                       .font(Font::caption)
                                       .foregroundColor(tundoInkMuted())}),
                           Spacer(),
                           Button(SystemImage("minus.circle"), [this, id] { runTask([this, id] { return removeScheduleSlot(id); }); },
                                  ButtonRole::destructive)
                               .buttonStyle(ButtonStyle::plain)
                               .accessibilityLabel(L("task_create.remove_slot_label", "Remove schedule slot"))
                               .disabled(busy)});
        }));

    // Equal times are not a range: 10:00 to 10:00 keeps the add button disabled.
    const bool rangeValid = *newSlotEnd > *newSlotStart;
    rows.push_back(
        VStack({.alignment = HorizontalAlignment::leading, .spacing = 6},
               {DatePicker(L("task_create.slot_start", "Start"), newSlotStart.binding()),
                DatePicker(L("task_create.slot_end", "End"), newSlotEnd.binding()),
                Stepper(Text(L("task_create.workers", "Workers: %lld", std::int64_t(*newSlotWorkers))), newSlotWorkers.binding(), 1,
                        maxWorkers, 1),
                Button(Label(L("task_create.add_slot", "Add schedule slot"), "plus.circle"),
                       [this] { runTask([this] { return addScheduleSlot(); }); })
                    .disabled(busy || !rangeValid)})
            .padding(Edges::vertical, 4));
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 8}, std::move(rows));
}

Task<void> EditTaskView::addScheduleSlot() {
    // The same test as for the button, made again because the task runs later than the view that
    // enabled it. It stands before isSaving is set, so this exit has no flag to clear.
    if (!(*newSlotEnd > *newSlotStart)) {
        errorMessage =
            L("task.create.error_incomplete_slot", "Each schedule slot needs both a start and an end time, or remove it.").resolve();
        co_return;
    }
    ScheduleSlotInput slot{scheduleWireText(*newSlotStart), scheduleWireText(*newSlotEnd),
                           std::int64_t(std::max(1, *newSlotWorkers)), true, std::nullopt};
    isSaving = true;
    TaskEditPayload body{};
    // Only the added slot is set in this body; the text and price fields on the form are not part
    // of the request.
    body.scheduleSlotsAdd = std::vector<ScheduleSlotInput>{std::move(slot)};
    if (!co_await screenCall(services->tasksApi->patchTask(taskId, std::move(body)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        // The new slot's times and workers stay as entered on failure, so the same slot can be
        // sent again.
        isSaving = false;
        co_return;
    }
    // Done only after the request succeeded, so the form is ready for another slot.
    resetNewSlot();
    errorMessage = std::nullopt;
    // The added slot isn't put into scheduleSlots by hand: load() fetches the task and prefill()
    // replaces the list. isSaving stays set until then, which keeps the actions disabled during
    // the reload.
    co_await load();
    isSaving = false;
}

// Takes the id by value, because the coroutine outlives the row whose button started it.
Task<void> EditTaskView::removeScheduleSlot(std::string slotId) {
    // An empty id names no slot, so no request is made.
    if (slotId.empty()) co_return;
    isSaving = true;
    TaskEditPayload body{};
    // The row disappears through the reload below, not here; if the request fails, the slot stays
    // listed.
    body.scheduleSlotsRemove = std::vector<std::string>{slotId};
    if (!co_await screenCall(services->tasksApi->patchTask(taskId, std::move(body)),
                             {.failure = errorMessage, .whenCancelled = WhenCancelled::carryOn})) {
        isSaving = false;
        co_return;
    }
    errorMessage = std::nullopt;
    co_await load();
    isSaving = false;
}

} // namespace tundo
