#pragma once

// The client of the server's task-requests domain: the caller's own requests,
// the poster's accept and decline, and the helper's change of a request sent.
// Requests are made and withdrawn through the tasks domain.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/TaskRequestRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

// The new terms of a request already sent; an absent field is left unchanged.
// Unlike the request's own text map, the amount travels as a JSON number.
struct UpdateTaskRequestBody {
    // In major currency units.
    std::optional<double> amount;
    std::optional<std::string> message;

    static constexpr auto codingDirection = coding::Direction::encodeOnly;
    TUNDO_RECORD(UpdateTaskRequestBody, amount, message)
};

// The request as changed.
struct TaskRequestEnvelope {
    TaskRequestDocument request;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(TaskRequestEnvelope, request)
};

class TundoTaskRequestsApi final {
public:
    explicit TundoTaskRequestsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/TaskRequests.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
