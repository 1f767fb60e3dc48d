#pragma once
// A helper's requests to do tasks, with the short task summary they carry.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"

namespace tundo {

// The short summary of a task inside a request or an offer.
struct TaskSummaryInRequest {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> category;
    std::optional<std::string> status;
    std::optional<bool> urgent;
    std::optional<TaskComp> comp;
    std::optional<std::string> city;

    TUNDO_RECORD(TaskSummaryInRequest, id, title, category, status, urgent, comp, city)
};

// One helper's request for a task; `status` is "pending", "accepted" or
// "declined" as the screens know it, kept as sent.
struct TaskRequestDocument {
    std::optional<std::string> id;
    std::optional<std::string> taskId;
    std::optional<std::string> helperId;
    std::optional<TaskPersonSummary> helper;
    std::optional<TaskSummaryInRequest> task;
    std::optional<std::string> message;
    std::optional<std::string> status;
    std::optional<double> requestedAmount;
    std::optional<std::string> requestedCurrency;
    std::optional<std::string> agreementId;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(TaskRequestDocument, id, taskId, helperId, helper, task, message, status, requestedAmount,
                 requestedCurrency, agreementId, createdAt)
};

// The data of the answer listing the viewer's own requests.
struct MyRequestsEnvelope {
    std::optional<std::vector<TaskRequestDocument>> requests;

    TUNDO_RECORD(MyRequestsEnvelope, requests)
};

}  // namespace tundo
