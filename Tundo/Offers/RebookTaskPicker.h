#pragma once

// The sheet in which the user picks one of their tasks to book the helper of
// the open profile again for it. A failed rebook is handed back to the
// profile as a text; either way the sheet closes after the request.

#include "Platform/UI/State.h"
#include "TundoCoreModel/TaskRecords.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct RebookTaskPicker : platform::ui::Component {
    std::string helperId;
    std::function<void(const std::string&)> onError;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::vector<TaskDocument>> tasks;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> loadError;
    platform::ui::State<std::optional<std::string>> submittingTaskId;

    RebookTaskPicker(std::string helperId, std::function<void(const std::string&)> onError)
        : helperId(std::move(helperId)), onError(std::move(onError)) {}

    platform::Task<void> load();
    platform::Task<void> rebook(std::optional<std::string> taskId);

    platform::ui::View body() override;

private:
    platform::ui::View row(const TaskDocument& task);
};

} // namespace tundo
