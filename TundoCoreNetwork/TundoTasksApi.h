#pragma once

// The client of the server's tasks domain: listing, reading, posting, editing
// and closing tasks, a helper's request to take one, buyer offers, schedule
// slots, matching tasks, bundle suggestions and task photos.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ChatRecords.h"
#include "TundoCoreModel/HelperRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/OfferRecords.h"
#include "TundoCoreModel/TaskDetailRecords.h"
#include "TundoCoreModel/TaskPostingRecords.h"
#include "TundoCoreModel/TaskRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoTasksApi {
public:
    virtual ~TundoTasksApi() = default;

    // `status`: one status, "all" or a comma-separated list, sent as given.
    virtual platform::Task<TasksEnvelope> listTasks(std::string status, std::optional<std::string> category,
                                                    std::optional<std::string> city, std::optional<double> lat,
                                                    std::optional<double> lng, std::optional<double> radiusKm,
                                                    std::optional<std::string> q, std::int64_t limit) = 0;
    virtual platform::Task<TasksEnvelope> listMyTasks(std::string status) = 0;
    virtual platform::Task<TaskEnvelope> getTask(std::string taskId) = 0;
    // An empty agreement id is sent as none.
    virtual platform::Task<TaskDetailDocument> getTaskDetail(std::string taskId,
                                                             std::optional<std::string> agreementId) = 0;
    // The caller makes a fresh key for every press of submit.
    virtual platform::Task<TaskIdResponse> createTask(CreateTaskRequest request, std::string idempotencyKey) = 0;
    virtual platform::Task<MutationStatus> patchTask(std::string taskId, TaskEditPayload body) = 0;
    virtual platform::Task<MutationStatus> deleteTask(std::string taskId) = 0;
    virtual platform::Task<MutationStatus> closeTask(std::string taskId) = 0;
    virtual platform::Task<MutationStatus> createBuyerOffer(std::string taskId, BuyerOfferCreateRequest body) = 0;
    virtual platform::Task<MutationStatus> repostTask(std::string taskId) = 0;
    // "message" and "amount" (a number as text).
    virtual platform::Task<MutationStatus> requestTask(std::string taskId, StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> withdrawTaskRequest(std::string taskId) = 0;
    virtual platform::Task<MutationStatus> requestTaskCompletion(std::string taskId) = 0;
    virtual platform::Task<TasksEnvelope> getMatchingTasks() = 0;
    virtual platform::Task<ConversationsEnvelope> listTaskConversations(std::string taskId) = 0;
    virtual platform::Task<OffersEnvelope> listTaskOffers(std::string taskId) = 0;
    // One file part named "photo"; the name, type and bytes go as given.
    virtual platform::Task<PhotoUploadResponse> uploadTaskPhoto(std::string filename, std::string mimeType,
                                                                std::string data) = 0;
    virtual platform::Task<BundleSuggestionsEnvelope> getBundleSuggestions(std::string taskId,
                                                                           std::int64_t limit) = 0;
    virtual platform::Task<MutationStatus> claimTaskSlot(std::string taskId, std::string slotId) = 0;
    virtual platform::Task<MutationStatus> unclaimTaskSlot(std::string taskId, std::string slotId) = 0;
};

class TundoTasksApiImpl final : public TundoTasksApi {
public:
    explicit TundoTasksApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<TasksEnvelope> listTasks(std::string status, std::optional<std::string> category,
                                            std::optional<std::string> city, std::optional<double> lat,
                                            std::optional<double> lng, std::optional<double> radiusKm,
                                            std::optional<std::string> q, std::int64_t limit) override;
    platform::Task<TasksEnvelope> listMyTasks(std::string status) override;
    platform::Task<TaskEnvelope> getTask(std::string taskId) override;
    platform::Task<TaskDetailDocument> getTaskDetail(std::string taskId,
                                                     std::optional<std::string> agreementId) override;
    platform::Task<TaskIdResponse> createTask(CreateTaskRequest request, std::string idempotencyKey) override;
    platform::Task<MutationStatus> patchTask(std::string taskId, TaskEditPayload body) override;
    platform::Task<MutationStatus> deleteTask(std::string taskId) override;
    platform::Task<MutationStatus> closeTask(std::string taskId) override;
    platform::Task<MutationStatus> createBuyerOffer(std::string taskId, BuyerOfferCreateRequest body) override;
    platform::Task<MutationStatus> repostTask(std::string taskId) override;
    platform::Task<MutationStatus> requestTask(std::string taskId, StringMapBody body) override;
    platform::Task<MutationStatus> withdrawTaskRequest(std::string taskId) override;
    platform::Task<MutationStatus> requestTaskCompletion(std::string taskId) override;
    platform::Task<TasksEnvelope> getMatchingTasks() override;
    platform::Task<ConversationsEnvelope> listTaskConversations(std::string taskId) override;
    platform::Task<OffersEnvelope> listTaskOffers(std::string taskId) override;
    platform::Task<PhotoUploadResponse> uploadTaskPhoto(std::string filename, std::string mimeType,
                                                        std::string data) override;
    platform::Task<BundleSuggestionsEnvelope> getBundleSuggestions(std::string taskId, std::int64_t limit) override;
    platform::Task<MutationStatus> claimTaskSlot(std::string taskId, std::string slotId) override;
    platform::Task<MutationStatus> unclaimTaskSlot(std::string taskId, std::string slotId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
