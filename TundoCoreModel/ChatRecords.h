#pragma once
// Chat: conversations, their messages, and the bodies and answers of the chat
// operations. Conversation lists page by page number and `hasMore`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {

// The latest message of a conversation, in short.
struct MessagePreview {
    std::optional<std::string> text;
    std::optional<std::string> fromUserId;
    std::optional<std::string> createdAt;
    std::optional<std::vector<std::string>> attachments;

    TUNDO_RECORD(MessagePreview, text, fromUserId, createdAt, attachments)
};

// The participant other than the signed-in user.
struct ChatUser {
    std::optional<std::string> id;
    std::optional<std::string> displayName;
    std::optional<std::string> username;
    std::optional<std::string> photoUrl;

    TUNDO_RECORD(ChatUser, id, displayName, username, photoUrl)
};

// The task a conversation is about, in short.
struct ChatTask {
    std::optional<std::string> id;
    std::optional<std::string> title;
    std::optional<std::string> status;
    std::optional<std::string> category;

    TUNDO_RECORD(ChatTask, id, title, status, category)
};

// One conversation; the thread, send, mark-read and typing operations are
// addressed by its `id`.
struct ConversationDocument {
    std::optional<std::string> id;
    std::optional<std::vector<std::string>> participants;
    std::optional<std::string> taskId;
    std::optional<MessagePreview> lastMessage;
    std::optional<std::string> lastMessageAt;
    std::optional<std::string> createdAt;
    std::optional<ChatUser> otherUser;
    std::optional<ChatTask> task;
    std::optional<std::int64_t> unreadCount;

    TUNDO_RECORD(ConversationDocument, id, participants, taskId, lastMessage, lastMessageAt, createdAt, otherUser, task,
                 unreadCount)
};

// One message of a thread. `type`: "text" and "image" (sent by the app),
// "system" and "offer" (notice rows); a removed message shows as a
// placeholder whatever its type. A message shown before the server stored it
// has the id "local-" followed by a fresh UUID.
struct MessageDocument {
    std::optional<std::string> id;
    std::optional<std::string> conversationId;
    std::optional<std::string> fromUserId;
    std::optional<std::string> text;
    std::optional<std::vector<std::string>> attachments;
    std::optional<std::string> createdAt;
    std::optional<std::string> type;
    std::optional<bool> isRemoved;

    TUNDO_RECORD(MessageDocument, id, conversationId, fromUserId, text, attachments, createdAt, type, isRemoved)
};

// One page of the user's conversations.
struct ConversationsEnvelope {
    std::optional<std::vector<ConversationDocument>> conversations;
    std::optional<std::string> currentUserId;
    std::optional<std::int64_t> page;
    std::optional<bool> hasMore;

    TUNDO_RECORD(ConversationsEnvelope, conversations, currentUserId, page, hasMore)
};

// One conversation's whole thread.
struct MessagesEnvelope {
    std::optional<ConversationDocument> conversation;
    std::optional<std::string> currentUserId;
    std::optional<std::vector<MessageDocument>> messages;

    TUNDO_RECORD(MessagesEnvelope, conversation, currentUserId, messages)
};

// The body that starts a conversation, about a task or not.
struct ConversationBootstrapRequest {
    std::string otherUserId;
    std::optional<std::string> taskId;

    TUNDO_RECORD(ConversationBootstrapRequest, otherUserId, taskId)
};

struct ConversationBootstrapEnvelope {
    std::optional<std::string> conversationId;
    std::optional<ConversationDocument> conversation;

    TUNDO_RECORD(ConversationBootstrapEnvelope, conversationId, conversation)
};

struct ConversationExistsEnvelope {
    std::optional<bool> exists;
    std::optional<std::string> conversationId;

    TUNDO_RECORD(ConversationExistsEnvelope, exists, conversationId)
};

// The body of a new message: a typed one ("text", no attachments: an empty
// list) or a photo ("image", the uploaded file's URL).
struct SendMessageRequest {
    std::string text;
    std::optional<std::string> type;
    std::optional<std::vector<std::string>> attachments;

    TUNDO_RECORD(SendMessageRequest, text, type, attachments)
};

struct SendMessageEnvelope {
    std::optional<std::string> messageId;
    std::optional<MessageDocument> message;

    TUNDO_RECORD(SendMessageEnvelope, messageId, message)
};

struct UnreadCountResponse {
    std::optional<std::int64_t> count;

    TUNDO_RECORD(UnreadCountResponse, count)
};

struct MarkReadEnvelope {
    std::optional<std::int64_t> markedCount;

    TUNDO_RECORD(MarkReadEnvelope, markedCount)
};

}  // namespace tundo
