#include "TundoCoreNetwork/TundoTaskRequestsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(UpdateTaskRequestBody, TaskRequestEnvelope)

using platform::Task;
using Impl = TundoTaskRequestsApiImpl;

Task<MyRequestsEnvelope> Impl::listMyRequests() {
    return client->getEnvelope<MyRequestsEnvelope>("/api/task-requests/mine");
}

Task<MutationStatus> Impl::acceptTaskRequest(std::string requestId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/task-requests/{}/accept", requestId));
}

Task<MutationStatus> Impl::declineTaskRequest(std::string requestId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/task-requests/{}/decline", requestId));
}

Task<TaskRequestEnvelope> Impl::updateTaskRequest(std::string requestId, UpdateTaskRequestBody body) {
    return client->patchEnvelope<TaskRequestEnvelope>(apiPath("/api/task-requests/{}", requestId), std::move(body));
}

}  // namespace tundo
