#include "TundoCoreNetwork/TundoChatApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

using platform::Task;
using Impl = TundoChatApiImpl;

Task<ConversationsEnvelope> Impl::listConversations(std::optional<std::int64_t> limit,
                                                    std::optional<std::int64_t> page) {
    return client->getEnvelope<ConversationsEnvelope>("/api/chat/conversations",
                                                      makeQuery({{"limit", limit}, {"page", page}}));
}

Task<ConversationExistsEnvelope> Impl::conversationExistsWith(std::string otherUserId) {
    return client->getEnvelope<ConversationExistsEnvelope>("/api/chat/conversations/exists",
                                                           makeQuery({{"other_user_id", std::move(otherUserId)}}));
}

Task<ConversationBootstrapEnvelope> Impl::startConversation(ConversationBootstrapRequest request) {
    return client->postEnvelope<ConversationBootstrapEnvelope>("/api/chat/conversations", std::move(request));
}

Task<MessagesEnvelope> Impl::getMessages(std::string conversationId) {
    return client->getEnvelope<MessagesEnvelope>(apiPath("/api/chat/conversations/{}/messages", conversationId));
}

Task<SendMessageEnvelope> Impl::sendMessage(std::string conversationId, SendMessageRequest body) {
    return client->postEnvelope<SendMessageEnvelope>(apiPath("/api/chat/conversations/{}/messages", conversationId),
                                                     std::move(body));
}

Task<MarkReadEnvelope> Impl::markRead(std::string conversationId) {
    return client->postEnvelope<MarkReadEnvelope>(apiPath("/api/chat/conversations/{}/mark-read", conversationId));
}

Task<UnreadCountResponse> Impl::getUnreadCount() {
    return client->getEnvelope<UnreadCountResponse>("/api/chat/unread-count");
}

Task<MutationStatus> Impl::sendTyping(std::string conversationId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/chat/conversations/{}/typing", conversationId));
}

Task<MutationStatus> Impl::uploadChatFile(std::string filename, std::string mimeType, std::string data) {
    return client->uploadFileEnvelope<MutationStatus>("/api/chat/upload", "file", std::move(filename),
                                                      std::move(mimeType), std::move(data));
}

}  // namespace tundo
