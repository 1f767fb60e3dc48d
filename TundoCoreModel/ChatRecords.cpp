/*
 * Applies the record-definition macro to the chat records: the small nested parts first, then the
 * conversations, messages and envelopes built from them.
 */
#include "TundoCoreModel/ChatRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(MessagePreview, ChatUser, ChatTask, ConversationDocument, MessageDocument, ConversationsEnvelope,
                     MessagesEnvelope, ConversationBootstrapRequest, ConversationBootstrapEnvelope,
                     ConversationExistsEnvelope, SendMessageRequest, SendMessageEnvelope, UnreadCountResponse,
                     MarkReadEnvelope)

}  // namespace tundo
