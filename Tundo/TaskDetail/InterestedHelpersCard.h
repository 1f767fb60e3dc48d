#pragma once

// The poster's list of the helpers who asked to do a task, each with what
// they ask, their message and Accept / Decline. Shows exactly the requests it
// is given, in order; the screen makes the calls behind the two buttons.

#include "Platform/UI/View.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/TaskRequestRecords.h"

#include <functional>
#include <string>
#include <vector>

namespace tundo {

struct InterestedHelpersCard {
    std::vector<TaskRequestDocument> requests;
    TaskDocument task;
    bool isActing = false;
    std::function<void(const std::string& requestId)> onAccept;
    std::function<void(const std::string& requestId)> onDecline;

    InterestedHelpersCard(std::vector<TaskRequestDocument> requests, TaskDocument task, bool isActing,
                          std::function<void(const std::string&)> onAccept, std::function<void(const std::string&)> onDecline)
        : requests(std::move(requests)), task(std::move(task)), isActing(isActing), onAccept(std::move(onAccept)),
          onDecline(std::move(onDecline)) {}

    platform::ui::View body() const;
    operator platform::ui::View() const { return body(); }
};

// The currency of a task's amounts: the budget's, else the terms', else "CAD".
std::string taskCurrency(const TaskDocument& task);

} // namespace tundo
