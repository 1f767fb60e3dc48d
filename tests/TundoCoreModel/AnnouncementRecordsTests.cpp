// Announcements and the user's local context.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/AnnouncementRecords.h"
#include "TundoCoreModel/UserRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// The fixture holds no state; it exists to give the parameterised test its suite name and row
// type.
class AnnouncementDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(AnnouncementDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// ValuesIn copies the rows, so the temporary vector need not outlive this statement. A null list
// or a null title is accepted, but a null element fails at its index, here announcements[1], and
// an object in place of the list fails at announcements itself.
INSTANTIATE_TEST_SUITE_P(
    Announcements, AnnouncementDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<AnnouncementsEnvelope>, R"({"announcements":null})", "ok"},
        {&faultOf<AnnouncementsEnvelope>, R"({"announcements":[{"title":null}]})", "ok"},
        {&faultOf<AnnouncementsEnvelope>, R"({"announcements":[{"title":3}]})",
         "type mismatch at announcements[0].title"},
        {&faultOf<AnnouncementsEnvelope>, R"({"announcements":[{},null]})", "value not found at announcements[1]"},
        {&faultOf<AnnouncementsEnvelope>, R"({"announcements":{}})", "type mismatch at announcements"}}));

TEST(AnnouncementDoc, WritesBackOnlyWhatItRead) {
    auto a =
        TundoCoders::decode<AnnouncementDoc>(R"({"_id":"a1","createdAt":"2025-03-14T09:00:00Z","priority":"URGENT"})");
    // The priority is kept exactly as sent, in capitals. Fields not named in the initialiser stay
    // absent and must be absent in the decoded record too. The outer parentheses keep the macro
    // from splitting its argument at the commas inside the braces.
    EXPECT_EQ(a, (AnnouncementDoc{.id = "a1", .priority = "URGENT", .createdAt = "2025-03-14T09:00:00Z"}));
    EXPECT_EQ(TundoCoders::encode(AnnouncementDoc{.id = "a1", .createdAt = "c"}), R"({"id":"a1","created_at":"c"})");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AnnouncementDoc>("{}")), "{}");
}

TEST(AnnouncementsEnvelope, AnEmptyListIsNotAnAbsentOne) {
    auto absent = TundoCoders::decode<AnnouncementsEnvelope>("{}");
    auto empty = TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[]})");
    // An explicit null list reads the same as a missing one.
    EXPECT_EQ(absent, TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":null})"));
    EXPECT_NE(absent, empty);
    // Unequal values may share a hash in general, so this asks for more: the hash must reflect
    // whether the list is present, not just its elements.
    EXPECT_NE(hashValue(absent), hashValue(empty));
    // The same two announcements in another order make a different answer.
    EXPECT_NE(TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[{"id":"a"},{"id":"b"}]})"),
              TundoCoders::decode<AnnouncementsEnvelope>(R"({"announcements":[{"id":"b"},{"id":"a"}]})"));
    // Every key is already in the form the encoder writes, "id" and "created_at". The adjacent raw
    // strings join into one JSON text.
    EXPECT_TRUE(roundTrips<AnnouncementsEnvelope>(
        R"({"announcements":[{"id":"a1","title":"t","content":"c","type":"maintenance","priority":"high",)"
        R"("link":"https://tundo.ca/x","created_at":"2025-03-14"}]})"));
}

// ---- The local context, as the user record carries it ------------------------

TEST(UserLocalContext, DecodesWhatIsSentAndEncodesBack) {
    auto context = TundoCoders::decode<UserLocalContext>(R"({"neighborhood_id":"n1","label":"Plateau"})");
    EXPECT_EQ(context, (UserLocalContext{.neighborhoodId = "n1", .label = "Plateau"}));
    EXPECT_EQ(TundoCoders::encode(context), R"({"neighborhood_id":"n1","label":"Plateau"})");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<UserLocalContext>("{}")), "{}");
}

TEST(UserLocalContext, TravelsInsideTheUserRecord) {
    // A null context leaves the field absent, whereas an empty object gives a context that is
    // present with no fields set.
    EXPECT_FALSE(TundoCoders::decode<UserDocument>(R"({"local_context":null})").localContext);
    EXPECT_EQ(TundoCoders::decode<UserDocument>(R"({"localContext":{"city":"Laval"}})").localContext,
              (UserLocalContext{.city = "Laval"}));
    // A fault inside the context fails the whole user record, and the path names both levels.
    EXPECT_EQ(faultOf<UserDocument>(R"({"local_context":{"label":3}})"), "type mismatch at localContext.label");
    EXPECT_EQ(faultOf<UserDocument>(R"({"local_context":"Plateau"})"), "type mismatch at localContext");
}

// The helpers client re-encodes the users of a mentors answer and reads them
// back as its helpers envelope: every user, local context included, must
// come back equal.
TEST(UserLocalContext, SurvivesTheMentorsListsReEncoding) {
    // The text is a bare array, so the users are decoded without an envelope. The first has a full
    // context beside rates and availability; the second has an empty one.
    auto mentors = TundoCoders::decode<std::vector<UserDocument>>(
        R"([{"_id":"u1","display_name":"Kim","local_context":{"neighborhood_id":"n1","neighborhood_name":"Plateau",)"
        R"("city":"Montréal","region":"QC","country":"CA","label":"Plateau","source":"home"},"is_helper":true,)"
        R"("rates":{"hourly":40},"availability":{"weekly_hours":{"Mon":[9,10]}}},{"user_id":"u2","local_context":{}}])");
    HelpersEnvelope rewritten{.helpers = mentors};
    auto back = TundoCoders::decode<HelpersEnvelope>(TundoCoders::encode(rewritten));
    // ASSERT stops the test here if the list is missing, because the next lines dereference it.
    ASSERT_TRUE(back.helpers);
    EXPECT_EQ(*back.helpers, mentors);
    // The empty context must come back as present and empty. Had the encoder dropped it, the
    // optional would be empty and not equal to a default context.
    EXPECT_EQ(back.helpers->at(1).localContext, UserLocalContext{});
}

}  // namespace
}  // namespace tundo
