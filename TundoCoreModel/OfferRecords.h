#pragma once
// Offers as the server lists them and the bodies with which the app makes one.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreModel/TaskRequestRecords.h"

namespace tundo {

// The terms an offer proposes.
struct OfferProposal {
    std::optional<TaskComp> comp;

    TUNDO_RECORD(OfferProposal, comp)
};

// One offer; its identity is `id`. `status`: "pending", "countered",
// "accepted", "declined", "cancelled" (kept as sent).
struct OfferDocument {
    std::optional<std::string> id;
    std::optional<std::string> taskId;
    std::optional<std::string> fromUserId;
    std::optional<std::string> toUserId;
    std::optional<std::string> helperId;
    std::optional<std::string> requesterId;
    std::optional<std::string> direction;
    std::optional<std::string> message;
    std::optional<std::string> status;
    std::optional<OfferProposal> proposal;
    std::optional<TaskSummaryInRequest> task;
    std::optional<TaskPersonSummary> requester;
    std::optional<TaskPersonSummary> helper;
    std::optional<std::string> taskTitle;
    std::optional<std::string> taskCategory;
    std::optional<std::string> taskCity;
    std::optional<std::string> otherUserName;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(OfferDocument, id, taskId, fromUserId, toUserId, helperId, requesterId, direction, message,
                 status, proposal, task, requester, helper, taskTitle, taskCategory, taskCity, otherUserName,
                 createdAt)
};

// The data of every answer that lists offers.
struct OffersEnvelope {
    std::optional<std::vector<OfferDocument>> offers;

    TUNDO_RECORD(OffersEnvelope, offers)
};

// The body of an offer or quick offer on a task, counter-offers included.
struct CreateOfferRequest {
    std::optional<std::string> taskId;
    std::optional<std::string> toUserId;
    std::optional<std::string> message;
    std::optional<TaskComp> comp;

    TUNDO_RECORD(CreateOfferRequest, taskId, toUserId, message, comp)
};

// The body with which a buyer offers one of their tasks to a helper.
struct BuyerOfferCreateRequest {
    std::string helperId;
    TaskComp comp;
    std::optional<std::string> message;
    std::optional<std::string> start;
    std::optional<std::string> end;

    TUNDO_RECORD(BuyerOfferCreateRequest, helperId, comp, message, start, end)
};

}  // namespace tundo
