#pragma once
// The task page as one viewer sees it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/TaskRequestRecords.h"
#include "TundoCoreModel/AgreementRecords.h"

namespace tundo {

// The task with everything that depends on the viewer. Nothing is derived:
// `isOwner` absent means the server did not say (screens then treat the
// viewer as not the poster).
struct TaskDetailDocument {
    TaskDocument task;
    std::optional<TaskPersonSummary> poster;
    std::optional<bool> isOwner;
    std::optional<std::string> currentUserId;
    std::optional<std::string> viewerRole;
    std::optional<bool> hasRequested;
    std::optional<TaskRequestDocument> myRequest;
    std::optional<std::vector<TaskRequestDocument>> interested;
    std::optional<std::int64_t> requestCount;
    std::optional<TaskPersonSummary> assignedHelper;
    std::optional<AgreementDocument> agreement;
    std::optional<std::vector<AgreementDocument>> agreements;
    std::optional<std::vector<TaskPersonSummary>> chatPartners;
    std::optional<TaskPersonSummary> chatPartner;
    std::optional<TaskVouchDocument> myVouch;
    std::optional<AgreementReview> myReview;

    TUNDO_RECORD(TaskDetailDocument, task, poster, isOwner, currentUserId, viewerRole, hasRequested,
                 myRequest, interested, requestCount, assignedHelper, agreement, agreements, chatPartners,
                 chatPartner, myVouch, myReview)
};

}  // namespace tundo
