#pragma once

// A poster's recurring series: make one of the own posted tasks repeat daily,
// weekly, every two weeks or monthly, and pause, resume or (after a
// confirmation) delete the series. The server creates each run's task.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreNetwork/TundoRecurringTasksApi.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tundo {

class AppServices;

struct RecurringTasksView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<RecurringTaskSummary>> items;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<RecurringTaskSummary>> deleteTarget;
    // The last failure of a create, pause, resume or delete.
    platform::ui::State<std::optional<std::string>> saveMessage;
    platform::ui::State<std::vector<TaskDocument>> sourceTasks;
    platform::ui::State<std::string> selectedTaskId;
    platform::ui::State<std::string> frequency{"weekly"};
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> submit();
    platform::Task<void> pause(std::string id);
    platform::Task<void> resume(std::string id);
    platform::Task<void> deleteSeries(std::string id);

    static const std::vector<std::pair<std::string, platform::ui::LocalizedString>>& frequencies();
    // "—" without one; the four known values localised; anything else as it is.
    static std::string frequencyLabel(const std::optional<std::string>& value);

private:
    platform::ui::View createSection();
    platform::ui::View listSection();
    platform::ui::View seriesRow(const RecurringTaskSummary& series);
    // One call on a series, then a reload; a failure goes to saveMessage.
    platform::Task<void> act(platform::Task<MutationStatus> call);
};

} // namespace tundo
