#pragma once

// The requests the signed-in helper has made to take tasks: each with its
// task, status, offered amount and message, a filter by status, and Withdraw
// for a pending one. A request opens its task's page.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/TaskRequestRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct ActiveRequestsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<TaskRequestDocument>> requests;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> actingId;
    platform::ui::State<std::optional<std::string>> errorMessage;
    // "all", "pending", "accepted" or "declined".
    platform::ui::State<std::string> filter{"all"};

    platform::ui::View body() override;
    platform::Task<void> load();
    platform::Task<void> withdraw(TaskRequestDocument request, std::string taskId);

    // The requests that pass `filter`, in order.
    static std::vector<TaskRequestDocument> filtered(const std::vector<TaskRequestDocument>& requests,
                                                     const std::string& filter);
    // The request's task id, else its task's id.
    static std::optional<std::string> taskIdOf(const TaskRequestDocument& request);

private:
    platform::ui::View content();
    platform::ui::View filterBar();
    platform::ui::View filterChip(const std::string& value, const platform::ui::LocalizedString& label);
    platform::ui::View requestRow(const TaskRequestDocument& request);
};

} // namespace tundo
