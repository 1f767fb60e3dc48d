// Support tickets and their replies.
#include <gtest/gtest.h>

#include <deque>

#include "RecordCases.h"
#include "TundoCoreModel/SupportRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// The test class holds no state. Each DecodeCase brings its own decode function along with the
// JSON and the expected outcome, so a single table can mix cases for different record types.
class SupportDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(SupportDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Faults name the record's field, not the JSON key: a bad per_page is reported at perPage. A value
// of the wrong kind is a type mismatch, while a fraction such as 2.5 in a whole-number field is
// data corrupted. Null is accepted for an optional member like unread but not as a list element,
// so [{},null] fails at index 1.
INSTANTIATE_TEST_SUITE_P(
    Support, SupportDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<SupportTicketsEnvelope>, R"({"per_page":"20"})", "type mismatch at perPage"},
        {&faultOf<SupportTicketsEnvelope>, R"({"total":2.5})", "data corrupted at total"},
        {&faultOf<SupportTicketsEnvelope>, R"({"tickets":[{"unread":1}]})", "type mismatch at tickets[0].unread"},
        {&faultOf<SupportTicketsEnvelope>, R"({"tickets":[{},null]})", "value not found at tickets[1]"},
        {&faultOf<SupportTicketsEnvelope>, R"({"tickets":{}})", "type mismatch at tickets"},
        {&faultOf<SupportTicketsEnvelope>, R"({"tickets":[{"unread":null}]})", "ok"},
        {&faultOf<SupportTicketThread>, R"({"ticket":"t1"})", "type mismatch at ticket"},
        {&faultOf<SupportTicketThread>, R"({"replies":[{"message":3}]})", "type mismatch at replies[0].message"},
        {&faultOf<SupportTicketThread>, R"({"replies":["hi"]})", "type mismatch at replies[0]"}}));

TEST(SupportTicket, ReadsWhatIsSentAndNothingElse) {
    auto ticket =
        TundoCoders::decode<SupportTicket>(R"({"_id":"t1","subject":"Refund","last_reply_at":"r","unread":true})");
    // Comparing the whole record also checks the fields that are not named here: a decoder that
    // filled in a default for one of them would break the equality. The _id key has to land in id.
    EXPECT_EQ(ticket, (SupportTicket{.id = "t1", .subject = "Refund", .lastReplyAt = "r", .unread = true}));
    // Both spellings of the key must reach the same field, so the two envelopes compare equal.
    EXPECT_EQ(TundoCoders::decode<SupportTicketsEnvelope>(R"({"perPage":20})"),
              TundoCoders::decode<SupportTicketsEnvelope>(R"({"per_page":20})"));
}

// An absent field is left out on encoding instead of being written as null or as a default, so {}
// comes back as {}.
TEST(SupportRecords, EmptyObjectsDecodeAndEncodeBack) {
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<SupportTicket>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<SupportReply>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<SupportTicketsEnvelope>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<SupportTicketThread>("{}")), "{}");
}

TEST(SupportRecords, ListsKeepOrderAndEmptinessApart) {
    // A list that arrived empty is a present value, while the default thread has no list at all.
    EXPECT_NE(TundoCoders::decode<SupportTicketThread>(R"({"replies":[]})"), SupportTicketThread{});
    EXPECT_NE(TundoCoders::decode<SupportTicketsEnvelope>(R"({"tickets":[{"id":"a"},{"id":"b"}]})"),
              TundoCoders::decode<SupportTicketsEnvelope>(R"({"tickets":[{"id":"b"},{"id":"a"}]})"));
}

class SupportAnswers : public testing::TestWithParam<DecodeCase> {};

// Rows choose a roundTripOf function here, where the decoding table above chooses faultOf; the
// check itself is the same.
TEST_P(SupportAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// One ticket text serves both rows below, first as a list element and then as the thread's single
// ticket object.
const std::string kTicket =
    R"({"id":"t1","subject":"s","type":"billing issue","status":"open","message":"m","resolution":"r",)"
    R"("created_at":"c","updated_at":"u","last_reply_at":"l","unread":false})";

INSTANTIATE_TEST_SUITE_P(
    Answers, SupportAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<SupportTicketsEnvelope>,
         keep("{\"tickets\":[" + kTicket + "],\"page\":1,\"per_page\":20,\"total\":1}"), "ok"},
        {&roundTripOf<SupportTicketThread>,
         keep("{\"ticket\":" + kTicket +
              R"(,"replies":[{"id":"r1","author":"SUPPORT","message":"Hello","created_at":"c"}]})"),
         "ok"}}));

}  // namespace
}  // namespace tundo
