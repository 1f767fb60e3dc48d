// Friendships, friend requests, the relationship lookup and the friend bodies.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/FriendRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

class FriendDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(FriendDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Friends, FriendDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{},"is_family":false})", "ok"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{}})", "key not found at isFamily"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{},"is_family":null})", "value not found at isFamily"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{},"is_family":"true"})", "type mismatch at isFamily"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{},"is_family":1})", "type mismatch at isFamily"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","is_family":false})", "key not found at user"},
        {&faultOf<FriendRow>, R"({"friendship_id":"f1","user":{"id":42},"is_family":false})",
         "type mismatch at user.id"},
        {&faultOf<FriendListEnvelope>, R"({"friends":[]})", "key not found at count"},
        {&faultOf<FriendListEnvelope>,
         R"({"friends":[{"friendship_id":"f1","user":{},"is_family":false},)"
         R"({"friendship_id":"f2","user":{},"is_family":0}],"count":2})",
         "type mismatch at friends[1].isFamily"},
        {&faultOf<FriendRequestsEnvelope>, R"({"incoming":[],"outgoing":[],"incoming_count":0,"outgoing_count":0})",
         "ok"},
        {&faultOf<FriendRequestsEnvelope>, R"({"incoming":[],"outgoing":[],"incoming_count":0})",
         "key not found at outgoingCount"},
        {&faultOf<FriendRequestsEnvelope>,
         R"({"incoming":[{"id":"r1","status":null}],"outgoing":[],"incoming_count":1,"outgoing_count":0})",
         "value not found at incoming[0].status"},
        {&faultOf<FriendRequestsEnvelope>,
         R"({"incoming":[],"outgoing":[{"status":"pending"}],"incoming_count":0,"outgoing_count":1})",
         "key not found at outgoing[0].id"},
        {&faultOf<FriendRequestCreated>, R"({"request_id":"r1"})", "key not found at status"},
        {&faultOf<FriendStatusEnvelope>, R"({"is_family":true})", "key not found at status"},
        {&faultOf<FriendStatusEnvelope>, R"({"status":"friend","request_id":9})", "type mismatch at requestId"},
        {&faultOf<FriendRequestCreate>, R"({"message":"hi"})", "key not found at targetUserId"},
        {&faultOf<FriendRequestAction>, "{}", "key not found at action"},
        {&faultOf<FriendFlagsUpdate>, R"({"is_family":"false"})", "type mismatch at isFamily"}}));

TEST(FriendRow, IsIdentifiedByItsFriendshipNotItsFriend) {
    auto a = TundoCoders::decode<FriendRow>(R"({"friendshipId":"f1","user":{"_id":"u1"},"is_family":false})");
    auto b = TundoCoders::decode<FriendRow>(R"({"friendship_id":"f2","user":{"id":"u1"},"is_family":false})");
    EXPECT_EQ(a.id(), "f1");
    EXPECT_EQ(a.user.id, b.user.id);
    EXPECT_NE(a.id(), b.id());
    auto empty = TundoCoders::decode<FriendRow>(R"({"friendship_id":"f1","user":{},"is_family":true})");
    EXPECT_EQ(empty.user, FriendUserCard{});
    EXPECT_FALSE(empty.user.id);
}

TEST(FriendRow, ComparesTheCardFieldByField) {
    auto a = TundoCoders::decode<FriendRow>(
        R"({"friendship_id":"f1","user":{"id":"u1","photo_url":"/a.jpg"},"is_family":false})");
    auto b = TundoCoders::decode<FriendRow>(
        R"({"friendship_id":"f1","user":{"id":"u1","photo_url":"/b.jpg"},"is_family":false})");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, TundoCoders::decode<FriendRow>(
                     R"({"friendship_id":"f1","user":{"id":"u1","photo_url":"/a.jpg"},"is_family":false,"extra":1})"));
}

TEST(FriendRequestRow, ReadsUnderscoreIdAndANullCard) {
    auto row = TundoCoders::decode<FriendRequestRow>(
        R"({"_id":"r1","targetUserId":"u2","status":"pending","from_user":null})");
    EXPECT_EQ(row.id, "r1");
    EXPECT_EQ(row.targetUserId, "u2");
    EXPECT_FALSE(row.fromUser);
    EXPECT_NE(row, TundoCoders::decode<FriendRequestRow>(
                       R"({"id":"r1","target_user_id":"u2","status":"pending","from_user":{}})"));
}

TEST(FriendRequestsEnvelope, TakesTheCountsAsSent) {
    auto lists = TundoCoders::decode<FriendRequestsEnvelope>(
        R"({"incoming":[],"outgoing":[],"incoming_count":3,"outgoing_count":0})");
    EXPECT_TRUE(lists.incoming.empty());
    EXPECT_EQ(lists.incomingCount, 3);
    FriendRequestsEnvelope start{};
    EXPECT_TRUE(start.incoming.empty() && start.outgoing.empty() && start.incomingCount == 0 &&
                start.outgoingCount == 0);
}

TEST(FriendStatusEnvelope, NeedsOnlyTheStatus) {
    auto status = TundoCoders::decode<FriendStatusEnvelope>(R"({"status":"pending_incoming"})");
    EXPECT_EQ(status.status, "pending_incoming");
    EXPECT_FALSE(status.isFamily || status.requestId);
}

class FriendBodies : public testing::TestWithParam<EncodeCase> {};

TEST_P(FriendBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(
    Bodies, FriendBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("request", FriendRequestCreate{.targetUserId = "u2", .message = std::nullopt},
                R"({"target_user_id":"u2"})"),
        encodes("request with a note", FriendRequestCreate{.targetUserId = "u2", .message = "Hi neighbour"},
                R"({"target_user_id":"u2","message":"Hi neighbour"})"),
        encodes("accept", FriendRequestAction{.action = "accept"}, R"({"action":"accept"})"),
        encodes("decline", FriendRequestAction{.action = "decline"}, R"({"action":"decline"})"),
        encodes("family", FriendFlagsUpdate{.isFamily = true}, R"({"is_family":true})"),
        encodes("not family", FriendFlagsUpdate{.isFamily = false}, R"({"is_family":false})"),
        encodes("card", FriendUserCard{.id = "u1", .displayName = "Kim", .username = "kim", .photoUrl = "/k.jpg"},
                R"({"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg"})"),
        encodes("list", FriendListEnvelope{.friends = {}, .count = 0}, R"({"friends":[],"count":0})")}));

class FriendAnswers : public testing::TestWithParam<DecodeCase> {};

TEST_P(FriendAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

INSTANTIATE_TEST_SUITE_P(
    Answers, FriendAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<FriendListEnvelope>,
         R"({"friends":[{"friendship_id":"f1","user":{"id":"u1","display_name":"Kim"},"is_family":true,"created_at":"c"}],"count":5})",
         "ok"},
        {&roundTripOf<FriendRequestsEnvelope>,
         R"({"incoming":[{"id":"r1","requester_id":"u2","target_user_id":"u1","status":"pending","message":"hi",)"
         R"("from_user":{"id":"u2"},"created_at":"c"}],"outgoing":[],"incoming_count":1,"outgoing_count":0})",
         "ok"},
        {&roundTripOf<FriendRequestCreated>, R"({"request_id":"r1","status":"pending"})", "ok"},
        {&roundTripOf<FriendStatusEnvelope>, R"({"status":"friend","is_family":false,"request_id":"r1"})", "ok"}}));

}  // namespace
}  // namespace tundo
