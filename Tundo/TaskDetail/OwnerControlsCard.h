#pragma once

// The poster's control panel on the task detail screen: the edit link, the
// offers and agreements links and close / delete (after a confirmation) /
// repost, by the task's status. The screen supplies the links and makes the
// calls.

#include "Platform/UI/State.h"
#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct OwnerControlsCard : platform::ui::Component {
    struct Controls {
        bool editLink = false;
        bool close = false;
        bool remove = false;
        bool repost = false;
        friend bool operator==(const Controls&, const Controls&) = default;
    };

    TaskDocument task;
    bool isActing = false;
    platform::ui::View editLink;
    platform::ui::View agreementsLink;
    // Shown as given under the edit link (the screen leaves it empty once
    // the task no longer takes offers).
    platform::ui::View offersLink;
    std::function<void()> onClose;
    std::function<void()> onDelete;
    std::function<void()> onRepost;

    OwnerControlsCard(TaskDocument task, bool isActing, platform::ui::View editLink, platform::ui::View agreementsLink,
                      std::function<void()> onClose, std::function<void()> onDelete, std::function<void()> onRepost)
        : task(std::move(task)), isActing(isActing), editLink(std::move(editLink)), agreementsLink(std::move(agreementsLink)),
          onClose(std::move(onClose)), onDelete(std::move(onDelete)), onRepost(std::move(onRepost)) {}

    platform::ui::View body() override;

    // What a status offers (exact, case-sensitive); the agreements link is always shown.
    static Controls controls(const std::optional<std::string>& status);

private:
    platform::ui::State<bool> showDeleteConfirm{false};
};

} // namespace tundo
