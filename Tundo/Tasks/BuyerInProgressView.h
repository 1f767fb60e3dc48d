#pragma once

// The poster's work under way ("My tasks in progress"): the signed-in user's
// own tasks that are open, scheduled or in progress, each opening its page;
// with none, a way to post a task. Only reads.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct BuyerInProgressView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<TaskDocument>> tasks;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    platform::Task<void> load();

    // The tasks with a title that is present and not empty, in order.
    static std::vector<TaskDocument> titled(std::vector<TaskDocument> tasks);

private:
    platform::ui::View content();
};

} // namespace tundo
