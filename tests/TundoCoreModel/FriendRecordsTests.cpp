// Friendships, friend requests, the relationship lookup and the friend bodies.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/FriendRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

class FriendDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(FriendDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Friends, FriendDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{},"is_family":false})", "ok"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{}})", "key not found at isFamily"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{},"is_family":null})",
                           "value not found at isFamily"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{},"is_family":"true"})",
                           "type mismatch at isFamily"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{},"is_family":1})", "type mismatch at isFamily"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","is_family":false})", "key not found at user"),
        decodes<FriendRow>("row", R"({"friendship_id":"f1","user":{"id":42},"is_family":false})",
                           "type mismatch at user.id"),
        decodes<FriendListEnvelope>("list", R"({"friends":[]})", "key not found at count"),
        decodes<FriendListEnvelope>("list",
                                    R"({"friends":[{"friendship_id":"f1","user":{},"is_family":false},)"
                                    R"({"friendship_id":"f2","user":{},"is_family":0}],"count":2})",
                                    "type mismatch at friends[1].isFamily"),
        decodes<FriendRequestsEnvelope>("requests",
                                        R"({"incoming":[],"outgoing":[],"incoming_count":0,"outgoing_count":0})", "ok"),
        decodes<FriendRequestsEnvelope>("requests", R"({"incoming":[],"outgoing":[],"incoming_count":0})",
                                        "key not found at outgoingCount"),
        decodes<FriendRequestsEnvelope>(
            "requests",
            R"({"incoming":[{"id":"r1","status":null}],"outgoing":[],"incoming_count":1,"outgoing_count":0})",
            "value not found at incoming[0].status"),
        decodes<FriendRequestsEnvelope>(
            "requests", R"({"incoming":[],"outgoing":[{"status":"pending"}],"incoming_count":0,"outgoing_count":1})",
            "key not found at outgoing[0].id"),
        decodes<FriendRequestCreated>("created", R"({"request_id":"r1"})", "key not found at status"),
        decodes<FriendStatusEnvelope>("status", R"({"is_family":true})", "key not found at status"),
        decodes<FriendStatusEnvelope>("status", R"({"status":"friend","request_id":9})", "type mismatch at requestId"),
        decodes<FriendRequestCreate>("request body", R"({"message":"hi"})", "key not found at targetUserId"),
        decodes<FriendRequestAction>("action body", "{}", "key not found at action"),
        decodes<FriendFlagsUpdate>("family body", R"({"is_family":"false"})", "type mismatch at isFamily")}));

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

class FriendBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(FriendBodies, EncodeExactlyAndReadBack) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
    EXPECT_TRUE(GetParam().readsBack(GetParam().json));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, FriendBodies,
    testing::ValuesIn(std::vector<BodyCase>{
        body("request", FriendRequestCreate{.targetUserId = "u2", .message = std::nullopt},
             R"({"target_user_id":"u2"})"),
        body("request with a note", FriendRequestCreate{.targetUserId = "u2", .message = "Hi neighbour"},
             R"({"target_user_id":"u2","message":"Hi neighbour"})"),
        body("accept", FriendRequestAction{.action = "accept"}, R"({"action":"accept"})"),
        body("decline", FriendRequestAction{.action = "decline"}, R"({"action":"decline"})"),
        body("family", FriendFlagsUpdate{.isFamily = true}, R"({"is_family":true})"),
        body("not family", FriendFlagsUpdate{.isFamily = false}, R"({"is_family":false})"),
        body("card", FriendUserCard{.id = "u1", .displayName = "Kim", .username = "kim", .photoUrl = "/k.jpg"},
             R"({"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg"})"),
        body("list", FriendListEnvelope{.friends = {}, .count = 0}, R"({"friends":[],"count":0})")}));

class FriendAnswers : public testing::TestWithParam<RoundTripCase> {};

TEST_P(FriendAnswers, RoundTrip) { EXPECT_TRUE(GetParam().roundTrips(GetParam().json)); }

INSTANTIATE_TEST_SUITE_P(
    Answers, FriendAnswers,
    testing::ValuesIn(std::vector<RoundTripCase>{
        roundTrip<FriendListEnvelope>(
            "list",
            R"({"friends":[{"friendship_id":"f1","user":{"id":"u1","display_name":"Kim"},"is_family":true,"created_at":"c"}],"count":5})"),
        roundTrip<FriendRequestsEnvelope>(
            "requests",
            R"({"incoming":[{"id":"r1","requester_id":"u2","target_user_id":"u1","status":"pending","message":"hi",)"
            R"("from_user":{"id":"u2"},"created_at":"c"}],"outgoing":[],"incoming_count":1,"outgoing_count":0})"),
        roundTrip<FriendRequestCreated>("created", R"({"request_id":"r1","status":"pending"})"),
        roundTrip<FriendStatusEnvelope>("status", R"({"status":"friend","is_family":false,"request_id":"r1"})")}));

}  // namespace
}  // namespace tundo
