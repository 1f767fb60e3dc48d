// Announcements.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/AnnouncementRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

class AnnouncementDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(AnnouncementDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Announcements, AnnouncementDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        decodes<AnnouncementsEnvelope>("list", R"({"announcements":null})", "ok"),
        decodes<AnnouncementsEnvelope>("list", R"({"announcements":[{"title":null}]})", "ok"),
        decodes<AnnouncementsEnvelope>("list", R"({"announcements":[{"title":3}]})",
                                       "type mismatch at announcements[0].title"),
        decodes<AnnouncementsEnvelope>("list", R"({"announcements":[{},null]})", "value not found at announcements[1]"),
        decodes<AnnouncementsEnvelope>("list", R"({"announcements":{}})", "type mismatch at announcements")}));

TEST(AnnouncementDoc, WritesBackOnlyWhatItRead) {
    auto a =
        TundoCoders::decode<AnnouncementDoc>(R"({"_id":"a1","createdAt":"2025-03-14T09:00:00Z","priority":"URGENT"})");
    EXPECT_EQ(a, (AnnouncementDoc{.id = "a1", .priority = "URGENT", .createdAt = "2025-03-14T09:00:00Z"}));
    EXPECT_EQ(TundoCoders::encode(AnnouncementDoc{.id = "a1", .createdAt = "c"}), R"({"id":"a1","created_at":"c"})");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AnnouncementDoc>("{}")), "{}");
}

TEST(AnnouncementsEnvelope, AnEmptyListIsNotAnAbsentOne) {
    auto absent = TundoCoders::decode<AnnouncementsEnvelope>("{}");
    auto empty = TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[]})");
    EXPECT_EQ(absent, TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":null})"));
    EXPECT_NE(absent, empty);
    EXPECT_NE(hashValue(absent), hashValue(empty));
    EXPECT_NE(TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[{"id":"a"},{"id":"b"}]})"),
              TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[{"id":"b"},{"id":"a"}]})"));
    EXPECT_TRUE(roundTrips<AnnouncementsEnvelope>(
        R"({"announcements":[{"id":"a1","title":"t","content":"c","type":"maintenance","priority":"high",)"
        R"("link":"https://tundo.ca/x","created_at":"2025-03-14"}]})"));
}

}  // namespace
}  // namespace tundo
