#pragma once

// The large card at the top of the task detail screen: the first photo or the
// category's banner, a strip of all photos when there are several, the
// title with the status chip, the category, the description, the terms,
// place and timing, the estimate and the urgent badge.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <optional>
#include <string>

namespace tundo {

struct TaskHeroCard {
    TaskDocument task;

    explicit TaskHeroCard(TaskDocument task) : task(std::move(task)) {}
    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // The banner's emoji for a category, matched exactly ("✨" for anything else).
    static std::string categoryEmoji(const std::optional<std::string>& category);

private:
    platform::ui::View banner() const;
    platform::ui::View photoStrip() const;
    platform::ui::View details() const;
};

} // namespace tundo
