/*
 * Maps each task operation to a path, a verb and an answer type on the shared network client. Path
 * identifiers go through apiPath and query values through makeQuery; bodies are moved into the
 * call. No method awaits anything: each returns the client's task, so results and failures reach
 * the caller through that task.
 */
#include "TundoCoreNetwork/TundoTasksApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoTasksApiImpl;

// Status and limit are required, the six other filters optional. Absent ones are still handed to
// makeQuery, which decides how they are written. The query names are the server's, so radiusKm
// travels as "radius_km".
Task<TasksEnvelope> Impl::listTasks(std::string status, std::optional<std::string> category,
                                    std::optional<std::string> city, std::optional<double> lat,
                                    std::optional<double> lng, std::optional<double> radiusKm,
                                    std::optional<std::string> q, std::int64_t limit) {
    return client->getEnvelope<TasksEnvelope>(
        "/api/tasks", makeQuery({{"status", std::move(status)},
                                 {"category", std::move(category)},
                                 {"city", std::move(city)},
                                 {"lat", lat},
                                 {"lng", lng},
                                 {"radius_km", radiusKm},
                                 {"q", std::move(q)},
                                 {"limit", limit}}));
}

Task<TasksEnvelope> Impl::listMyTasks(std::string status) {
    return client->getEnvelope<TasksEnvelope>("/api/tasks/mine", makeQuery({{"status", std::move(status)}}));
}

Task<TaskEnvelope> Impl::getTask(std::string taskId) {
    return client->getEnvelope<TaskEnvelope>(apiPath("/api/tasks/{}", taskId));
}

// The agreement identifier is optional and travels in the query, not in the path.
Task<TaskDetailDocument> Impl::getTaskDetail(std::string taskId, std::optional<std::string> agreementId) {
    // Turns an empty identifier into an absent one, so "" and no value give the same query. This
    // has to come before the move below.
    if (agreementId && agreementId->empty()) agreementId.reset();
    return client->getEnvelope<TaskDetailDocument>(apiPath("/api/tasks/{}/detail", taskId),
                                                   makeQuery({{"agreement_id", std::move(agreementId)}}));
}

// The caller supplies the idempotency key, as none is made here. By the usual meaning of that
// header, a retry of the same posting must repeat the key, and a new posting needs a fresh one.
Task<TaskIdResponse> Impl::createTask(CreateTaskRequest request, std::string idempotencyKey) {
    return client->postEnvelope<TaskIdResponse>("/api/tasks", std::move(request),
                                                {{"Idempotency-Key", std::move(idempotencyKey)}});
}

Task<MutationStatus> Impl::patchTask(std::string taskId, TaskEditPayload body) {
    return client->patchEnvelope<MutationStatus>(apiPath("/api/tasks/{}", taskId), std::move(body));
}

Task<MutationStatus> Impl::deleteTask(std::string taskId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/tasks/{}", taskId));
}

Task<MutationStatus> Impl::closeTask(std::string taskId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/close", taskId));
}

Task<MutationStatus> Impl::createBuyerOffer(std::string taskId, BuyerOfferCreateRequest body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/buyer-offers", taskId), std::move(body));
}

Task<MutationStatus> Impl::repostTask(std::string taskId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/repost", taskId));
}

Task<MutationStatus> Impl::requestTask(std::string taskId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/request", taskId), std::move(body));
}

// Uses the path of requestTask with DELETE. Only the task is named, so no request identifier is
// needed.
Task<MutationStatus> Impl::withdrawTaskRequest(std::string taskId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/tasks/{}/request", taskId));
}

Task<MutationStatus> Impl::requestTaskCompletion(std::string taskId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/request-completion", taskId));
}

Task<TasksEnvelope> Impl::getMatchingTasks() { return client->getEnvelope<TasksEnvelope>("/api/matching-tasks"); }

Task<ConversationsEnvelope> Impl::listTaskConversations(std::string taskId) {
    return client->getEnvelope<ConversationsEnvelope>(apiPath("/api/tasks/{}/conversations", taskId));
}

Task<OffersEnvelope> Impl::listTaskOffers(std::string taskId) {
    return client->getEnvelope<OffersEnvelope>(apiPath("/api/tasks/{}/offers", taskId));
}

// All three parameters are strings, so the compiler does not catch a wrong order. The photo's
// content is moved along rather than copied here.
Task<PhotoUploadResponse> Impl::uploadTaskPhoto(std::string filename, std::string mimeType, std::string data) {
    return client->uploadFileEnvelope<PhotoUploadResponse>("/api/tasks/upload-photo", "photo", std::move(filename),
                                                           std::move(mimeType), std::move(data));
}

// Lives under the search path although it is keyed by a task.
Task<BundleSuggestionsEnvelope> Impl::getBundleSuggestions(std::string taskId, std::int64_t limit) {
    return client->getEnvelope<BundleSuggestionsEnvelope>(apiPath("/api/search/bundle-suggestions/{}", taskId),
                                                          makeQuery({{"limit", limit}}));
}

// The placeholders fill in order, task first: "t1" and "s2" give /api/tasks/t1/slots/s2/claim.
// Swapped arguments would still compile.
Task<MutationStatus> Impl::claimTaskSlot(std::string taskId, std::string slotId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/slots/{}/claim", taskId, slotId));
}

Task<MutationStatus> Impl::unclaimTaskSlot(std::string taskId, std::string slotId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/tasks/{}/slots/{}/unclaim", taskId, slotId));
}

}  // namespace tundo
