#pragma once

// The tasks the server matches to the signed-in helper, as task rows that
// open the task; with none, an invitation to update the skills. A failed
// refresh keeps the rows under a banner saying they are older data.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;
class NavigationPathHolder;

struct MatchingTasksView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::EnvironmentObject<NavigationPathHolder> navigation;

    platform::ui::State<std::vector<TaskDocument>> tasks;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;

    platform::ui::View body() override;
    platform::Task<void> load();
};

} // namespace tundo
