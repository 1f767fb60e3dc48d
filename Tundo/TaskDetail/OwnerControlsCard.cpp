/*
 * Turns the task's status into a set of flags and draws the matching buttons around the links
 * supplied by the caller. Closing and reposting call back straight from their buttons, while
 * deleting takes two steps: the button only raises showDeleteConfirm, and the dialog bound to that
 * flag holds the button that calls onDelete.
 */
#include "Tundo/TaskDetail/OwnerControlsCard.h"

#include "Tundo/Components/TundoCardStyle.h"
#include "Tundo/TaskDetail/TaskPersonCard.h"

namespace tundo {

using namespace platform::ui;

namespace {

// Wraps a callback that may be empty, since calling an empty std::function throws. The wrapper
// owns a copy, so it can outlive the card.
std::function<void()> safe(std::function<void()> action) {
    return [action] {
        if (action) action();
    };
}

} // namespace

// Flags not named in a result keep their default of false, so "in_progress" gives close alone,
// without edit or delete. An absent or unknown status offers none of the four controls.
OwnerControlsCard::Controls OwnerControlsCard::controls(const std::optional<std::string>& status) {
    if (!status) return {};
    const std::string& s = *status;
    if (s == "open") return {.editLink = true, .close = true, .remove = true};
    if (s == "in_progress") return {.close = true};
    if (s == "cancelled" || s == "closed" || s == "expired" || s == "completed") return {.repost = true};
    return {};
}

View OwnerControlsCard::body() {
    const Controls shown = controls(task.status);
    auto confirm = showDeleteConfirm.binding();
    auto remove = safe(onDelete);
    return VStack({.alignment = HorizontalAlignment::leading, .spacing = 10},
                  {Text(L("task.owner_controls", "Owner controls")).font(Font::headline), when(shown.editLink, editLink),
                   offersLink, agreementsLink,
                   when(shown.close,
                        [&] {
                            return Button(taskCardActionLabel(L("task.close", "Close task")), safe(onClose))
                                .buttonStyle(ButtonStyle::bordered)
                                .disabled(isActing);
                        }),
                   when(shown.remove,
                        [&] {
                            // Captures the binding by value and only opens the dialog; the task is
                            // untouched until the dialog's own Delete is pressed.
                            return Button(taskCardActionLabel(L("task.delete", "Delete task")), [confirm] { confirm.set(true); },
                                          ButtonRole::destructive)
                                .buttonStyle(ButtonStyle::bordered)
                                .disabled(isActing);
                        }),
                   when(shown.repost, [&] {
                       return Button(taskCardActionLabel(L("task.repost", "Repost task")), safe(onRepost))
                           .buttonStyle(ButtonStyle::borderedProminent)
                           .disabled(isActing);
                   })})
        .modifier(TundoCardStyle{})
        .confirmationDialog(Text(L("task.delete_confirm_title", "Delete this task?")), confirm, Visibility::visible,
                            {Button(L("task.delete", "Delete task"), remove, ButtonRole::destructive),
                             Button(L("common.cancel", "Cancel"), [] {}, ButtonRole::cancel)},
                            Text(L("task.delete_confirm_message", "This can't be undone.")));
}

} // namespace tundo
