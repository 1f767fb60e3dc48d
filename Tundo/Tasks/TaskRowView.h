#pragma once

// The app-wide row of one task: a category tile, the title, the category
// and city, the status pill and, on the trailing side, the price and an
// urgent badge. Display only: the lists that show it decide what a tap does.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"

#include <string>

namespace tundo {

struct TaskRowView {
    TaskDocument task;

    explicit TaskRowView(TaskDocument task) : task(std::move(task)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }

    // The tile's emoji: exact display names only; sparkles otherwise.
    static std::string categoryEmoji(const std::optional<std::string>& category);
    // The translation of "category_" + slug for the known slugs, else the text as given.
    static std::string localizedCategory(const std::string& raw);
};

} // namespace tundo
