// Circles, their members and invite links.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/CircleRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// A case pairs a decoding function with a JSON text and the string it must return, so one test
// body serves several record types.
class CircleDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(CircleDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Paths use the record's member spelling, not the key that arrived: "12" for member_count in the
// second circle is reported at circles[1].memberCount. A null circles list passes, but circle must
// be present and not null, although its object may be empty. 2.5 for max_uses is a number without
// being an integer, so it counts as corrupted data and not as a type mismatch.
INSTANTIATE_TEST_SUITE_P(
    Circles, CircleDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<CirclesEnvelope>, R"({"circles":null})", "ok"},
        {&faultOf<CirclesEnvelope>, R"({"circles":[{},{"member_count":"12"}]})",
         "type mismatch at circles[1].memberCount"},
        {&faultOf<CirclesEnvelope>, R"({"circles":[{"is_member":"true"}]})", "type mismatch at circles[0].isMember"},
        {&faultOf<CirclesEnvelope>, R"({"circles":{}})", "type mismatch at circles"},
        {&faultOf<CircleEnvelope>, "{}", "key not found at circle"},
        {&faultOf<CircleEnvelope>, R"({"circle":null})", "value not found at circle"},
        {&faultOf<CircleEnvelope>, R"({"circle":{}})", "ok"},
        {&faultOf<CreateCircleResponse>, "{}", "key not found at circleId"},
        {&faultOf<CreateCircleRequest>, R"({"privacy":"private"})", "key not found at name"},
        {&faultOf<JoinCircleRequest>, R"({"token":5})", "type mismatch at token"},
        {&faultOf<CircleInviteLinkResponse>, R"({"expires_at":"e"})", "key not found at token"},
        {&faultOf<CircleInviteLinkResponse>, R"({"token":"t","max_uses":2.5})", "data corrupted at maxUses"},
        {&faultOf<CircleMembersEnvelope>, R"({"members":[{"role":1}]})", "type mismatch at members[0].role"}}));

TEST(CircleDocument, ReadsEitherKeySpellingAndTellsFalseFromAbsent) {
    // The envelope spells its keys _id and memberCount, the bare document below id and
    // member_count, and both must yield equal records.
    auto circle = TundoCoders::decode<CircleEnvelope>(R"({"circle":{"_id":"ci1","memberCount":4}})").circle;
    EXPECT_EQ(circle, (CircleDocument{.id = "ci1", .memberCount = 4}));
    EXPECT_EQ(circle, TundoCoders::decode<CircleDocument>(R"({"id":"ci1","member_count":4})"));
    // can_invite is false here and was absent above; callers can tell the two apart only if
    // equality and hash both take the difference in.
    auto cannotInvite = TundoCoders::decode<CircleDocument>(R"({"id":"ci1","member_count":4,"can_invite":false})");
    EXPECT_NE(circle, cannotInvite);
    EXPECT_NE(hashValue(circle), hashValue(cannotInvite));
    // An empty array gives a list that is present and has no elements, which the dereference
    // relies on.
    EXPECT_TRUE(TundoCoders::decode<CirclesEnvelope>(R"({"circles":[]})").circles->empty());
}

class CircleBodies : public testing::TestWithParam<EncodeCase> {};

// The comparison is on the written text, so member order and spacing count as well as the values.
TEST_P(CircleBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// An absent optional leaves its key out and is not written as null: with neither ttlDays nor
// maxUses set the body is {}, and with 7 and 10 it is {"ttl_days":7,"max_uses":10}.
INSTANTIATE_TEST_SUITE_P(
    Bodies, CircleBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("create without description",
                CreateCircleRequest{.name = "Dog walkers", .description = std::nullopt, .privacy = "private"},
                R"({"name":"Dog walkers","privacy":"private"})"),
        encodes("create",
                CreateCircleRequest{.name = "Gardeners", .description = "Seeds and tips", .privacy = "public"},
                R"({"name":"Gardeners","description":"Seeds and tips","privacy":"public"})"),
        encodes("join", JoinCircleRequest{.token = "abc123"}, R"({"token":"abc123"})"),
        encodes("invite link chosen by the server",
                CircleInviteLinkRequest{.ttlDays = std::nullopt, .maxUses = std::nullopt}, "{}"),
        encodes("invite link", CircleInviteLinkRequest{.ttlDays = 7, .maxUses = 10},
                R"({"ttl_days":7,"max_uses":10})")}));

class CircleAnswers : public testing::TestWithParam<DecodeCase> {};

TEST_P(CircleAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// The circles text is two adjacent raw literals that the compiler joins, so the JSON itself has no
// break after the role.
INSTANTIATE_TEST_SUITE_P(
    Answers, CircleAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<CirclesEnvelope>,
         R"({"circles":[{"id":"ci1","name":"n","description":"d","privacy":"private","icon":"🐕","role":"admin",)"
         R"("is_member":true,"can_invite":true,"member_count":4,"created_by":"u1","created_at":"c"}]})",
         "ok"},
        {&roundTripOf<CircleEnvelope>, R"({"circle":{"id":"ci1"}})", "ok"},
        {&roundTripOf<CreateCircleResponse>, R"({"circle_id":"ci1"})", "ok"},
        {&roundTripOf<CircleInviteLinkResponse>, R"({"token":"t","expires_at":"e","max_uses":5})", "ok"},
        {&roundTripOf<CircleMembersEnvelope>,
         R"({"members":[{"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg","role":"moderator"}]})",
         "ok"}}));

}  // namespace
}  // namespace tundo
