#pragma once

// The task detail screen for an agreement's task, which the agreement detail
// screen embeds. That screen belongs to the task detail area and is not in
// the app yet; until it is, this stands in for
// TaskDetailView(services, taskId, agreementId) and names what it will show.

#include "Platform/UI/View.h"

#include <memory>
#include <string>

namespace tundo {

class AppServices;

platform::ui::View agreementTaskDetailScreen(std::shared_ptr<AppServices> services, const std::string& taskId,
                                             const std::string& agreementId);

} // namespace tundo
