/*
 * Checks how vouch requests and vouches are read from JSON, written back and compared. The
 * parameterized suites are driven by tables whose rows carry a function for one record type next
 * to its texts, so one test body serves several types. The two plain tests cover what an outcome
 * word cannot show, namely which value lands in which field. Across the file, input keys are
 * accepted in more than one spelling, whereas output uses a single one.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/VouchRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// The record type is hidden behind the function held in each row, so a case for a further type
// needs a new row and no new test body.
class VouchDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(VouchDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The list itself and each request's id and status are required. "_id" serves as the id too, but
// when both are missing the fault names "id". from_user may be left out, yet a bare id such as
// "u1" is not accepted in place of the object.
const DecodeCase vouchDecodingRequests[] = {
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[]})", "ok"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({})", "key not found at requests"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":null})", "value not found at requests"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[{"id":"a","status":"pending"},{"status":"pending"}]})",
               "key not found at requests[1].id"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[{"id":"a","status":null}]})",
               "value not found at requests[0].status"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[{"_id":"a","status":"pending"}]})", "ok"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[{"id":"a","status":"pending","from_user":"u1"}]})",
               "type mismatch at requests[0].fromUser"},
    DecodeCase{faultOf<VouchRequestsEnvelope>, R"({"requests":[{"id":"a","status":"pending","from_user":7}]})",
               "type mismatch at requests[0].fromUser"}};
// The prefix becomes part of the test names. Each instantiation of this suite needs its own, which
// is why the second table uses another one.
INSTANTIATE_TEST_SUITE_P(Requests, VouchDecoding, testing::ValuesIn(vouchDecodingRequests));

// In CreateVouchRequest the user id is required and the note is optional. The fault path shows the
// member name userId, although the encoded body spells that key user_id.
const DecodeCase vouchDecodingVouches[] = {
    DecodeCase{faultOf<VouchesEnvelope>, R"({"received":[{"voucher_id":5}]})",
               "type mismatch at received[0].voucherId"},
    DecodeCase{faultOf<VouchesEnvelope>, R"({"given":{}})", "type mismatch at given"},
    DecodeCase{faultOf<VouchDocument>, R"({"note":false})", "type mismatch at note"},
    DecodeCase{faultOf<CreateVouchRequest>, R"({"note":"Reliable"})", "key not found at userId"},
    DecodeCase{faultOf<CreateVouchRequest>, R"({"userId":"u1"})", "ok"}};
INSTANTIATE_TEST_SUITE_P(Vouches, VouchDecoding, testing::ValuesIn(vouchDecodingVouches));

TEST(VouchRequestSummary, KeepsTheRequesterAsShown) {
    // The first request mixes both key styles on purpose, and its sender uses "_id". The second
    // has an empty sender and the third a null one, so a single answer covers all three states of
    // from_user.
    auto list = TundoCoders::decode<VouchRequestsEnvelope>(
        R"({"requests":[{"id":"vr1","status":"pending","requesterId":"u2","target_user_id":"u1",)"
        R"("from_user":{"_id":"u2","displayName":"Ana","photo_url":"https://cdn/a.jpg"}},)"
        R"({"id":"vr2","status":"pending","from_user":{}},{"id":"vr3","status":"pending","from_user":null}]})");
    // Ends the test on a wrong count, because the indexing below would otherwise read past the end
    // of the vector.
    ASSERT_EQ(list.requests.size(), 3u);
    const VouchRequestSummary& first = list.requests[0];
    EXPECT_EQ(first.requesterId, "u2");
    EXPECT_EQ(first.targetUserId, "u1");
    EXPECT_FALSE(first.message);
    // The three values fill the members in declaration order, so reordering members of the same
    // type would change what is compared without a compile error.
    EXPECT_EQ(first.fromUser, (VouchRequestFromUser{"u2", "Ana", "https://cdn/a.jpg"}));
    // An empty object is kept as a sender that is present with nothing set; the null in the third
    // request leaves no sender at all.
    EXPECT_EQ(list.requests[1].fromUser, VouchRequestFromUser{});
    EXPECT_FALSE(list.requests[2].fromUser);
    (void)encodedRoundTrip(list);
}

// Both spellings are mixed within one record, so they are matched key by key and not chosen once
// for the whole object.
TEST(VouchWithName, ReadsEitherSpellingOfItsKeys) {
    auto mine = TundoCoders::decode<VouchesEnvelope>(
        R"({"received":[{"_id":"v1","voucherId":"u2","other_user_name":"Ana"}],"given":[{"id":"v2","otherUserName":"Bo"}]})");
    EXPECT_EQ(mine.received->front().id, "v1");
    EXPECT_EQ(mine.received->front().voucherId, "u2");
    EXPECT_EQ(mine.received->front().otherUserName, "Ana");
    EXPECT_EQ(mine.given->front().otherUserName, "Bo");
    // Whatever spelling was read, the output uses "id" and snake case. Encoding therefore does not
    // reproduce the text that came in.
    EXPECT_EQ(TundoCoders::encode(mine.received->front()), R"({"id":"v1","voucher_id":"u2","other_user_name":"Ana"})");
}

class VouchEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(VouchEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// An absent note has to leave no key at all, not a null. The first argument names the case and
// ends up in the test's name.
const EncodeCase vouchEncodingBodies[] = {
    encodes("withoutNote", CreateVouchRequest{"u1", std::nullopt}, R"({"user_id":"u1"})"),
    encodes("withNote", CreateVouchRequest{"u1", "Reliable and kind"},
            R"({"user_id":"u1","note":"Reliable and kind"})")};
// GoogleTest accepts letters, digits and underscores in these names and requires them to be unique
// within the instantiation, so the names in the table must follow that.
INSTANTIATE_TEST_SUITE_P(Bodies, VouchEncoding, testing::ValuesIn(vouchEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row holds two JSON texts of the same record type and the word expected from comparing them.
class VouchComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(VouchComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// An empty list differs from an absent one, and the order of the vouches counts. A null note
// equals a missing one, since both decode to an empty optional.
const CompareCase vouchComparingPairs[] = {
    CompareCase{comparisonOf<VouchesEnvelope>, R"({"received":[]})", R"({})", "different"},
    CompareCase{comparisonOf<VouchesEnvelope>, R"({"received":[{"id":"a"},{"id":"b"}]})",
                R"({"received":[{"id":"b"},{"id":"a"}]})", "different"},
    CompareCase{comparisonOf<VouchWithName>, R"({"note":null})", R"({})", "equal"}};
INSTANTIATE_TEST_SUITE_P(Pairs, VouchComparing, testing::ValuesIn(vouchComparingPairs));

}  // namespace
}  // namespace tundo
