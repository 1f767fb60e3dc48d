// The leaderboards and the badges.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/LeaderboardRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// Shared by the leaderboard and badge tables, which are instantiated separately so that a failing
// test's name tells which group it belongs to.
class RecognitionDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(RecognitionDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Nearly everything here is optional, so an empty object decodes; a value that is present must
// still have the right type. One bad element fails the entire list, and its zero-based index
// appears in the path: the second leader gives leaders[1]. When the root itself has the wrong
// type, the path is empty, which is why that expected text ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Leaderboards, RecognitionDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<LeaderboardEnvelope>, "{}", "ok"},
        {&faultOf<MyRankEnvelope>, "{}", "ok"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":null,"neighborhood_leaders":[]})", "ok"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":[{"user":null}]})", "ok"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":[{"user":"u1"}]})", "type mismatch at leaders[0].user"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":[{},{"user":{"jobs_completed":"4"}}]})",
         "type mismatch at leaders[1].user.jobsCompleted"},
        {&faultOf<LeaderboardEnvelope>, R"({"neighborhood_leaders":[{"rank":"1"}]})",
         "type mismatch at neighborhoodLeaders[0].rank"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":[{"display_name":7}]})",
         "type mismatch at leaders[0].displayName"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":[{"badges":{}}]})", "type mismatch at leaders[0].badges"},
        {&faultOf<LeaderboardEnvelope>, R"({"leaders":["u1"]})", "type mismatch at leaders[0]"},
        {&faultOf<LeaderboardEnvelope>, "[]", "type mismatch at "},
        {&faultOf<MyRankEnvelope>, R"({"global_rank":2.5})", "data corrupted at globalRank"},
        {&faultOf<MyRankEnvelope>, R"({"total_earned":"120"})", "type mismatch at totalEarned"}}));

// Booleans are strict: neither 1 nor "true" counts as earned. The percentage is a whole number, so
// 40.5 is corrupted data while "40" is a type mismatch. Null is tolerated for some optional
// fields, but not as a list element, as the last row shows.
INSTANTIATE_TEST_SUITE_P(
    Badges, RecognitionDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<BadgesEnvelope>, "{}", "ok"},
        {&faultOf<AllBadgesEnvelope>, "{}", "ok"},
        {&faultOf<BadgesEnvelope>, R"({"badges":[{"earned":true},{"earned":1}]})", "type mismatch at badges[1].earned"},
        {&faultOf<BadgesEnvelope>, R"({"badges":[{"earned":"true"}]})", "type mismatch at badges[0].earned"},
        {&faultOf<BadgesEnvelope>, R"({"badges":[{"name":7}]})", "type mismatch at badges[0].name"},
        {&faultOf<BadgesEnvelope>, R"({"progress":[{"percent":"40"}]})", "type mismatch at progress[0].percent"},
        {&faultOf<BadgesEnvelope>, R"({"progress":[{"percent":40.5}]})", "data corrupted at progress[0].percent"},
        {&faultOf<AllBadgesEnvelope>, R"({"badges":["first_task"]})", "type mismatch at badges[0]"},
        {&faultOf<AllBadgesEnvelope>, R"({"badges":[null]})", "value not found at badges[0]"}}));

// Covers two separate rules: both key spellings give equal records, and encoding leaves out every
// field that was not set.
TEST(LeaderEntry, ReadsEitherKeySpellingAndWritesOnlyWhatIsPresent) {
    EXPECT_EQ(TundoCoders::decode<LeaderEntry>(R"({"completed_count":4})"),
              TundoCoders::decode<LeaderEntry>(R"({"completedCount":4})"));
    EXPECT_EQ(TundoCoders::encode(LeaderEntry{.rank = 3}), R"({"rank":3})");
    // A list that was sent empty must stay distinguishable from one that was never sent, so the
    // decoded envelope may not equal a default one.
    auto empty = TundoCoders::decode<LeaderboardEnvelope>(R"({"leaders":[]})");
    ASSERT_TRUE(empty.leaders);
    EXPECT_NE(empty, LeaderboardEnvelope{});
}

// The four entries differ in one respect at a time. The second has the same content with reordered
// keys and other spellings, the third changes only the user's display name under the same id, and
// the fourth only swaps two badges.
TEST(LeaderEntry, ComparesTheEmbeddedUserAndTheBadgesInOrder) {
    auto a =
        TundoCoders::decode<LeaderEntry>(R"({"rank":1,"user":{"_id":"u1","display_name":"Kim"},"badges":["a","b"]})");
    auto same =
        TundoCoders::decode<LeaderEntry>(R"({"badges":["a","b"],"user":{"id":"u1","displayName":"Kim"},"rank":1})");
    auto otherUser = TundoCoders::decode<LeaderEntry>(
        R"({"rank":1,"user":{"_id":"u1","display_name":"Kim L."},"badges":["a","b"]})");
    auto otherOrder =
        TundoCoders::decode<LeaderEntry>(R"({"rank":1,"user":{"_id":"u1","display_name":"Kim"},"badges":["b","a"]})");
    EXPECT_EQ(a, same);
    // Equal records must hash equally, or unordered containers would fail to find them.
    EXPECT_EQ(hashValue(a), hashValue(same));
    // The user ids match here, so the inequality proves that the embedded user is compared by
    // content and not just by identity.
    EXPECT_NE(a, otherUser);
    EXPECT_NE(a, otherOrder);
}

// Reading accepts more than writing produces: _id and earnedAt are understood, but the output uses
// id and earned_at.
TEST(BadgeDoc, ReadsUnderscoreIdAndWritesId) {
    auto badge = TundoCoders::decode<BadgeDoc>(R"({"_id":"b1","earnedAt":"2025-01-02T00:00:00Z"})");
    EXPECT_EQ(badge.id, "b1");
    EXPECT_EQ(badge, TundoCoders::decode<BadgeDoc>(R"({"id":"b1","earned_at":"2025-01-02T00:00:00Z"})"));
    EXPECT_EQ(TundoCoders::encode(badge), R"({"id":"b1","earned_at":"2025-01-02T00:00:00Z"})");
}

TEST(BadgeDoc, AFalseEarnedIsNotAnAbsentOne) {
    auto notEarned = TundoCoders::decode<BadgeDoc>(R"({"earned":false})");
    // Comparing the optional with false holds only when a value is present, so an empty field
    // would fail here instead of passing as false.
    EXPECT_EQ(notEarned.earned, false);
    EXPECT_NE(notEarned, BadgeDoc{});
    // Unequal records may in general share a hash, so this goes beyond what containers require: it
    // pins that a present false contributes differently from an absent value.
    EXPECT_NE(hashValue(notEarned), hashValue(BadgeDoc{}));
}

// Only two counts are set through designated initialisers; the remaining fields stay empty and
// must leave no trace in the text.
TEST(BadgeProgressDoc, WritesOnlyThePresentCounts) {
    EXPECT_EQ(TundoCoders::encode(BadgeProgressDoc{.current = 2, .threshold = 5}), R"({"current":2,"threshold":5})");
}

// Reuses DecodeCase with a different helper, so the outcome string now reports on a decode and
// encode cycle instead of a decoding fault.
class RecognitionAnswers : public testing::TestWithParam<DecodeCase> {};

// An outcome of ok should not be read as identical text: some inputs spell the id as _id, whereas
// BadgeDoc writes id.
TEST_P(RecognitionAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// The first row fills a leader's flat fields, the second nests a user with its own context and
// trust data, and the third includes a completed_count of 0, which is a value and not an absence.
// Long inputs are adjacent raw literals that the compiler joins without a separator, so each piece
// must carry its own commas.
INSTANTIATE_TEST_SUITE_P(
    Leaderboards, RecognitionAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<LeaderboardEnvelope>,
         R"({"leaders":[{"rank":1,"jobs_completed":40,"total_earned":1250.5,"completed_count":38,)"
         R"("display_name":"Kim","username":"kim","photo_url":"/k.jpg","neighborhood":"Plateau",)"
         R"("average_rating":4.9,"review_count":31,"badges":["top_helper"]}],)"
         R"("neighborhood_leaders":[{"rank":2}],"neighborhood_name":"Plateau","period":"month"})",
         "ok"},
        {&roundTripOf<LeaderboardEnvelope>,
         R"({"leaders":[{"rank":1,"user":{"_id":"u1","display_name":"Kim","photo_url":"/k.jpg",)"
         R"("local_context":{"neighborhood_id":"n1","label":"Plateau"},"trust":{"vouch_count":3}}}]})",
         "ok"},
        {&roundTripOf<MyRankEnvelope>,
         R"({"rank":12,"global_rank":12,"neighborhood_rank":2,"jobs_completed":5,"completed_count":0,"total_earned":80})",
         "ok"}}));

// The icons put non-ASCII characters through the cycle. The final row combines a badge with no
// fields and one whose earned flag is false, the two states that are easiest to confuse.
INSTANTIATE_TEST_SUITE_P(
    Badges, RecognitionAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<BadgesEnvelope>,
         R"({"badges":[{"_id":"b1","name":"First task","description":"d","icon":"🏅","category":"tasks",)"
         R"("threshold":1,"earned":true,"earned_at":"2025-01-02"}],)"
         R"("progress":[{"id":"b2","name":"n","description":"d","icon":"⭐","category":"reviews","current":2,)"
         R"("threshold":5,"percent":40}]})",
         "ok"},
        {&roundTripOf<AllBadgesEnvelope>, R"({"badges":[{},{"category":"tenure","earned":false}]})", "ok"}}));

}  // namespace
}  // namespace tundo
