#pragma once

// The client of the server's chat domain: conversations, their messages, the
// unread count, typing signals and chat file uploads. Live updates come
// through the realtime connection, not through this client.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/ChatRecords.h"
#include "TundoCoreModel/MutationStatus.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tundo {

class NetworkClient;

class TundoChatApi {
public:
    virtual ~TundoChatApi() = default;

    // Paging is the caller's: the answer tells the page and whether more follow.
    virtual platform::Task<ConversationsEnvelope> listConversations(std::optional<std::int64_t> limit,
                                                                    std::optional<std::int64_t> page) = 0;
    virtual platform::Task<ConversationExistsEnvelope> conversationExistsWith(std::string otherUserId) = 0;
    virtual platform::Task<ConversationBootstrapEnvelope> startConversation(ConversationBootstrapRequest request) = 0;
    virtual platform::Task<MessagesEnvelope> getMessages(std::string conversationId) = 0;
    virtual platform::Task<SendMessageEnvelope> sendMessage(std::string conversationId, SendMessageRequest body) = 0;
    virtual platform::Task<MarkReadEnvelope> markRead(std::string conversationId) = 0;
    virtual platform::Task<UnreadCountResponse> getUnreadCount() = 0;
    virtual platform::Task<MutationStatus> sendTyping(std::string conversationId) = 0;
    // The answer carries no address of the stored file.
    virtual platform::Task<MutationStatus> uploadChatFile(std::string filename, std::string mimeType,
                                                          std::string data) = 0;
};

class TundoChatApiImpl final : public TundoChatApi {
public:
    explicit TundoChatApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<ConversationsEnvelope> listConversations(std::optional<std::int64_t> limit,
                                                            std::optional<std::int64_t> page) override;
    platform::Task<ConversationExistsEnvelope> conversationExistsWith(std::string otherUserId) override;
    platform::Task<ConversationBootstrapEnvelope> startConversation(ConversationBootstrapRequest request) override;
    platform::Task<MessagesEnvelope> getMessages(std::string conversationId) override;
    platform::Task<SendMessageEnvelope> sendMessage(std::string conversationId, SendMessageRequest body) override;
    platform::Task<MarkReadEnvelope> markRead(std::string conversationId) override;
    platform::Task<UnreadCountResponse> getUnreadCount() override;
    platform::Task<MutationStatus> sendTyping(std::string conversationId) override;
    platform::Task<MutationStatus> uploadChatFile(std::string filename, std::string mimeType,
                                                  std::string data) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
