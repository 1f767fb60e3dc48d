// The operations of TundoChatApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Paging is the caller's: the answer tells the page and whether more follow.
TUNDO_OPERATION(Chat, listConversations, (std::optional<std::int64_t> limit, std::optional<std::int64_t> page),
                ENVELOPE(ConversationsEnvelope), GET("/api/chat/conversations"), QUERY("limit", limit),
                QUERY("page", page))
TUNDO_OPERATION(Chat, conversationExistsWith, (std::string otherUserId), ENVELOPE(ConversationExistsEnvelope),
                GET("/api/chat/conversations/exists"), QUERY("other_user_id", otherUserId))
TUNDO_OPERATION(Chat, startConversation, (ConversationBootstrapRequest request),
                ENVELOPE(ConversationBootstrapEnvelope), POST("/api/chat/conversations"),
                BODY(ConversationBootstrapRequest, std::move(request)))
TUNDO_OPERATION(Chat, getMessages, (std::string conversationId), ENVELOPE(MessagesEnvelope),
                GET("/api/chat/conversations/{}/messages", conversationId))
TUNDO_OPERATION(Chat, sendMessage, (std::string conversationId, SendMessageRequest body), ENVELOPE(SendMessageEnvelope),
                POST("/api/chat/conversations/{}/messages", conversationId), BODY(SendMessageRequest, std::move(body)))
TUNDO_OPERATION(Chat, markRead, (std::string conversationId), ENVELOPE(MarkReadEnvelope),
                POST("/api/chat/conversations/{}/mark-read", conversationId))
TUNDO_OPERATION(Chat, getUnreadCount, (), ENVELOPE(UnreadCountResponse), GET("/api/chat/unread-count"))
TUNDO_OPERATION(Chat, sendTyping, (std::string conversationId), ENVELOPE(MutationStatus),
                POST("/api/chat/conversations/{}/typing", conversationId))
// The answer carries no address of the stored file.
TUNDO_OPERATION(Chat, uploadChatFile, (std::string filename, std::string mimeType, std::string data),
                ENVELOPE(MutationStatus), POST("/api/chat/upload"), FILE_PART("file", filename, mimeType, data))
