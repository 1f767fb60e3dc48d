// Conversations, messages and the chat operations' bodies and answers.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/ChatRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

class ChatDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(ChatDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// One wrong value anywhere fails the whole answer, and the path shows where: in the third row the
// first conversation fits, but "2" is text and not a number, so the failure is at
// conversations[1].unreadCount. Timestamps are text, so a numeric created_at is refused. A task
// given as a bare id fails because an object is expected. The bodies must have otherUserId and
// text, and a count of 1.5 is "data corrupted" because counts are whole.
INSTANTIATE_TEST_SUITE_P(
    Chat, ChatDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<ConversationsEnvelope>, "{}", "ok"},
        {&faultOf<ConversationsEnvelope>, R"({"has_more":null})", "ok"},
        {&faultOf<ConversationsEnvelope>, R"({"conversations":[{"_id":"c1"},{"unread_count":"2"}]})",
         "type mismatch at conversations[1].unreadCount"},
        {&faultOf<ConversationsEnvelope>, R"({"conversations":[{"participants":["u1",2]}]})",
         "type mismatch at conversations[0].participants[1]"},
        {&faultOf<ConversationsEnvelope>, R"({"conversations":[{"last_message":{"attachments":{}}}]})",
         "type mismatch at conversations[0].lastMessage.attachments"},
        {&faultOf<ConversationsEnvelope>, R"({"conversations":[{"other_user":{"id":5}}]})",
         "type mismatch at conversations[0].otherUser.id"},
        {&faultOf<ConversationsEnvelope>, R"({"conversations":[{"task":"t1"}]})",
         "type mismatch at conversations[0].task"},
        {&faultOf<ConversationsEnvelope>, R"({"page":"2"})", "type mismatch at page"},
        {&faultOf<MessagesEnvelope>, R"({"messages":[{"text":"hi"},{"is_removed":"no"}]})",
         "type mismatch at messages[1].isRemoved"},
        {&faultOf<MessagesEnvelope>, R"({"messages":[{"created_at":1700000000}]})",
         "type mismatch at messages[0].createdAt"},
        {&faultOf<ConversationBootstrapRequest>, R"({"task_id":"t1"})", "key not found at otherUserId"},
        {&faultOf<ConversationBootstrapRequest>, R"({"other_user_id":null})", "value not found at otherUserId"},
        {&faultOf<SendMessageRequest>, R"({"type":"text"})", "key not found at text"},
        {&faultOf<SendMessageRequest>, R"({"text":"hi","attachments":"a.jpg"})", "type mismatch at attachments"},
        {&faultOf<ConversationExistsEnvelope>, R"({"exists":"true"})", "type mismatch at exists"},
        {&faultOf<SendMessageEnvelope>, R"({"message":{"type":3}})", "type mismatch at message.type"},
        {&faultOf<UnreadCountResponse>, R"({"count":1.5})", "data corrupted at count"},
        {&faultOf<MarkReadEnvelope>, R"({"markedCount":3})", "ok"}}));

TEST(ChatRecords, EmptyObjectsDecodeToAbsentFieldsAndEncodeBack) {
    // An empty object is valid for each of these records, and the "{}" that comes back shows that
    // absent fields are not written as null.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<ConversationDocument>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<MessagePreview>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<ChatUser>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<ChatTask>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<MessageDocument>("{}")), "{}");
    // An envelope decoded from {} equals a default-built one, so no page number or flag is filled
    // in.
    EXPECT_EQ(TundoCoders::decode<ConversationsEnvelope>("{}"), ConversationsEnvelope{});
}

TEST(ConversationDocument, ReadsUnderscoreIdsAtEveryLevel) {
    // The conversation, the other user and the task each send "_id", so the alternative key has to
    // work in nested records as well as at the top.
    auto c = TundoCoders::decode<ConversationDocument>(
        R"({"_id":"c1","other_user":{"_id":"u2"},"task":{"_id":"t1"},"unread_count":3})");
    EXPECT_EQ(c.id, "c1");
    EXPECT_EQ(c.otherUser->id, "u2");
    EXPECT_EQ(c.task->id, "t1");
    EXPECT_EQ(c.unreadCount, 3);
}

TEST(ConversationDocument, AnEmptyPreviewIsNotAnAbsentOne) {
    // A null preview and an empty one must stay distinct: the first leaves lastMessage absent, the
    // second gives a preview with no fields set.
    auto none = TundoCoders::decode<ConversationDocument>(R"({"last_message":null})");
    auto empty = TundoCoders::decode<ConversationDocument>(R"({"last_message":{}})");
    EXPECT_FALSE(none.lastMessage);
    EXPECT_EQ(empty.lastMessage, MessagePreview{});
    EXPECT_NE(none, empty);
    // Participants are compared in order, so the same two ids swapped make a different
    // conversation.
    EXPECT_NE(TundoCoders::decode<ConversationDocument>(R"({"participants":["a","b"]})"),
              TundoCoders::decode<ConversationDocument>(R"({"participants":["b","a"]})"));
}

TEST(MessageDocument, WritesBackExactlyTheKeysItRead) {
    auto m = TundoCoders::decode<MessageDocument>(
        R"({"_id":"m1","conversation_id":"c1","text":"hi","attachments":[],"type":"text","is_removed":false})");
    EXPECT_EQ(m.id, "m1");
    // Both fields are optional, so this checks that the missing sender and time stay absent and
    // are not read as empty text.
    EXPECT_FALSE(m.fromUserId || m.createdAt);
    // The id was read from "_id" but is written as "id". The empty attachments list and the false
    // flag were sent, so they keep their keys.
    EXPECT_EQ(TundoCoders::encode(m),
              R"({"id":"m1","conversation_id":"c1","text":"hi","attachments":[],"type":"text","is_removed":false})");
    // The second text differs in having no attachments key; an empty list must not equal a missing
    // one.
    EXPECT_NE(m, TundoCoders::decode<MessageDocument>(
                     R"({"_id":"m1","conversation_id":"c1","text":"hi","type":"text","is_removed":false})"));
}

TEST(ConversationBootstrapEnvelope, CarriesTheConversationsOwnId) {
    // The id inside the conversation is not copied to the top-level field. Code that needs the id
    // of a started conversation has to look in both places.
    auto started = TundoCoders::decode<ConversationBootstrapEnvelope>(R"({"conversation":{"_id":"c9"}})");
    EXPECT_FALSE(started.conversationId);
    EXPECT_EQ(started.conversation->id, "c9");
}

TEST(UnreadCountResponse, ZeroIsNotAbsent) {
    EXPECT_FALSE(TundoCoders::decode<UnreadCountResponse>("{}").count);
    // If an absent count were read as 0, these two answers would be equal.
    EXPECT_NE(TundoCoders::decode<UnreadCountResponse>("{}"),
              TundoCoders::decode<UnreadCountResponse>(R"({"count":0})"));
    EXPECT_EQ(TundoCoders::decode<MarkReadEnvelope>(R"({"marked_count":3})").markedCount, 3);
}

// Rows here have names with spaces, which works because the suite below is given no name
// generator: googletest numbers the cases and the names do not become part of the test names.
class ChatBodies : public testing::TestWithParam<EncodeCase> {};

TEST_P(ChatBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// Optional fields set to std::nullopt leave no key, so a bare text body holds only "text". An
// empty attachments vector is a value and goes out as [], which is why the typed message and the
// bare text encode differently.
INSTANTIATE_TEST_SUITE_P(
    Bodies, ChatBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("start without task", ConversationBootstrapRequest{.otherUserId = "u2", .taskId = std::nullopt},
                R"({"other_user_id":"u2"})"),
        encodes("start about a task", ConversationBootstrapRequest{.otherUserId = "u2", .taskId = "t1"},
                R"({"other_user_id":"u2","task_id":"t1"})"),
        encodes("typed message",
                SendMessageRequest{.text = "On my way", .type = "text", .attachments = std::vector<std::string>{}},
                R"({"text":"On my way","type":"text","attachments":[]})"),
        encodes("photo",
                SendMessageRequest{
                    .text = "Photo", .type = "image", .attachments = std::vector<std::string>{"/uploads/chat/p1.jpg"}},
                R"({"text":"Photo","type":"image","attachments":["/uploads/chat/p1.jpg"]})"),
        encodes("bare text", SendMessageRequest{.text = "hi", .type = std::nullopt, .attachments = std::nullopt},
                R"({"text":"hi"})")}));

// Rows have the same shape as the decoding rows above but carry a round-trip function in place of
// the fault check, so a passing row also reports "ok".
class ChatAnswers : public testing::TestWithParam<DecodeCase> {};

TEST_P(ChatAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// These answers are filled in more fully than those in the decoding table, so a field lost on the
// way through the encoder would show up. The created_at of "t" shows that times are carried as
// plain text and not parsed. Empty, zero and false values, such as the preview's empty text, a
// count of 0 and has_more, have to survive as values and not turn into absent fields.
INSTANTIATE_TEST_SUITE_P(
    Answers, ChatAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<ConversationsEnvelope>,
         R"({"conversations":[{"_id":"c1","participants":["u1","u2"],"task_id":"t1",)"
         R"("last_message":{"text":"","from_user_id":"u2","created_at":"2025-03-14T10:00:00Z","attachments":["/a.jpg"]},)"
         R"("last_message_at":"2025-03-14T10:00:00Z","created_at":"2025-03-01","other_user":{"id":"u2",)"
         R"("display_name":"Kim","username":"kim","photo_url":"/k.jpg"},"task":{"id":"t1","title":"Lawn",)"
         R"("status":"open","category":"yard"},"unread_count":2}],"current_user_id":"u1","page":1,"has_more":false})",
         "ok"},
        {&roundTripOf<MessagesEnvelope>,
         R"({"conversation":{"id":"c1"},"current_user_id":"u1","messages":[{"id":"m1","conversation_id":"c1",)"
         R"("from_user_id":"u1","text":"hi","attachments":[],"created_at":"t","type":"system","is_removed":true}]})",
         "ok"},
        {&roundTripOf<ConversationBootstrapEnvelope>, R"({"conversation_id":"c1","conversation":{"id":"c1"}})", "ok"},
        {&roundTripOf<ConversationExistsEnvelope>, R"({"exists":true,"conversation_id":"c1"})", "ok"},
        {&roundTripOf<SendMessageEnvelope>, R"({"message_id":"m2","message":{"id":"m2","text":"ok"}})", "ok"},
        {&roundTripOf<UnreadCountResponse>, R"({"count":0})", "ok"},
        {&roundTripOf<MarkReadEnvelope>, R"({"marked_count":3})", "ok"}}));

}  // namespace
}  // namespace tundo
