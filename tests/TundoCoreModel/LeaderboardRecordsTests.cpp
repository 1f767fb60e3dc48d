// The leaderboards and the badges.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/LeaderboardRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

class RecognitionDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(RecognitionDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Badges, RecognitionDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        decodes<BadgesEnvelope>("my badges", "{}", "ok"), decodes<AllBadgesEnvelope>("all badges", "{}", "ok"),
        decodes<BadgesEnvelope>("my badges", R"({"badges":[{"earned":true},{"earned":1}]})",
                                "type mismatch at badges[1].earned"),
        decodes<BadgesEnvelope>("my badges", R"({"badges":[{"earned":"true"}]})", "type mismatch at badges[0].earned"),
        decodes<BadgesEnvelope>("my badges", R"({"badges":[{"name":7}]})", "type mismatch at badges[0].name"),
        decodes<BadgesEnvelope>("my badges", R"({"progress":[{"percent":"40"}]})",
                                "type mismatch at progress[0].percent"),
        decodes<BadgesEnvelope>("my badges", R"({"progress":[{"percent":40.5}]})",
                                "data corrupted at progress[0].percent"),
        decodes<AllBadgesEnvelope>("all badges", R"({"badges":["first_task"]})", "type mismatch at badges[0]"),
        decodes<AllBadgesEnvelope>("all badges", R"({"badges":[null]})", "value not found at badges[0]")}));

TEST(BadgeDoc, ReadsUnderscoreIdAndWritesId) {
    auto badge = TundoCoders::decode<BadgeDoc>(R"({"_id":"b1","earnedAt":"2025-01-02T00:00:00Z"})");
    EXPECT_EQ(badge.id, "b1");
    EXPECT_EQ(badge, TundoCoders::decode<BadgeDoc>(R"({"id":"b1","earned_at":"2025-01-02T00:00:00Z"})"));
    EXPECT_EQ(TundoCoders::encode(badge), R"({"id":"b1","earned_at":"2025-01-02T00:00:00Z"})");
}

TEST(BadgeDoc, AFalseEarnedIsNotAnAbsentOne) {
    auto notEarned = TundoCoders::decode<BadgeDoc>(R"({"earned":false})");
    EXPECT_EQ(notEarned.earned, false);
    EXPECT_NE(notEarned, BadgeDoc{});
    EXPECT_NE(hashValue(notEarned), hashValue(BadgeDoc{}));
}

TEST(BadgeProgressDoc, WritesOnlyThePresentCounts) {
    EXPECT_EQ(TundoCoders::encode(BadgeProgressDoc{.current = 2, .threshold = 5}), R"({"current":2,"threshold":5})");
}

class RecognitionAnswers : public testing::TestWithParam<RoundTripCase> {};

TEST_P(RecognitionAnswers, RoundTrip) { EXPECT_TRUE(GetParam().roundTrips(GetParam().json)); }

INSTANTIATE_TEST_SUITE_P(
    Badges, RecognitionAnswers,
    testing::ValuesIn(std::vector<RoundTripCase>{
        roundTrip<BadgesEnvelope>(
            "my badges",
            R"({"badges":[{"_id":"b1","name":"First task","description":"d","icon":"🏅","category":"tasks",)"
            R"("threshold":1,"earned":true,"earned_at":"2025-01-02"}],)"
            R"("progress":[{"id":"b2","name":"n","description":"d","icon":"⭐","category":"reviews","current":2,)"
            R"("threshold":5,"percent":40}]})"),
        roundTrip<AllBadgesEnvelope>("all badges", R"({"badges":[{},{"category":"tenure","earned":false}]})")}));

}  // namespace
}  // namespace tundo
