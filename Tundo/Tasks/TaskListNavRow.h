#pragma once

// The pieces the task list screens share: one task as a link to its page
// (optionally with the day it was completed), and the banner saying that the
// list below is older data because the last reload failed. Pure views.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

struct TaskListNavRow {
    TaskDocument task;
    bool showCompletionDate = false;

    TaskListNavRow(TaskDocument task, bool showCompletionDate)
        : task(std::move(task)), showCompletionDate(showCompletionDate) {}

    // "Completed Mar 4, 2025" when asked for and `completedAt` reads as a date.
    static std::optional<platform::ui::LocalizedString> completionLine(const TaskDocument& task);

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

struct StaleDataBanner {
    std::string message;
    std::function<void()> onRetry;

    StaleDataBanner(std::string message, std::function<void()> onRetry)
        : message(std::move(message)), onRetry(std::move(onRetry)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

} // namespace tundo
