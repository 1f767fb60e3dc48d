// The transfer records declared beside the social API clients: circle invite
// links and teams, and the caller's own body of a review edit.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/AnyEncodable.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"
#include "TundoCoreModel/ReviewRecords.h"
#include "tests/TundoCoreModel/RecordCases.h"

#include <cmath>
#include <limits>

namespace tundo {
namespace {

using namespace record_cases;
using std::nullopt;

// Each row pairs a decoding function for one record type with a JSON text and the outcome as text,
// so one test body serves records of different types.
class SocialApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The outcome is either "ok" or the kind of failure followed by the path to the value that caused
// it. Comparing the whole string pins both, so a failure reported at the wrong element does not
// pass.
TEST_P(SocialApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// No field of an invite or its envelope is required: a missing key, a null and an empty entry are
// all "ok". A value that is present must still have the right type, and one bad entry fails the
// whole answer, as "uses":"2" in the second invite does at invites[1].uses. Paths give the
// member's name and not the key sent, so max_uses is reported as maxUses. A fractional 2.5 there
// is a number that does not fit, hence "data corrupted", while a string in place of a number is a
// "type mismatch".
const DecodeCase circleInviteDecoding[] = {
    {faultOf<CircleInvitesEnvelope>, "{}", "ok"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":null,"count":null})", "ok"},
    {faultOf<CircleInvitesEnvelope>,
     R"({"invites":[{"_id":"i1","token":"tok","circle_id":"c1","circle":{"_id":"c1","name":"Garden"},"max_uses":5,)"
     R"("uses":2,"expires_at":"2025-07-01T00:00:00Z","created_at":"2025-06-01T00:00:00Z"}],"count":1})",
     "ok"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{}],"count":7})", "ok"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{"circle":{"name":"Garden"}},{"circle":null}]})", "ok"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{"token":"a"},{"uses":"2"}]})", "type mismatch at invites[1].uses"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{"circle":{"id":7}}]})", "type mismatch at invites[0].circle.id"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{"circle":"c1"}]})", "type mismatch at invites[0].circle"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":[{"max_uses":2.5}]})", "data corrupted at invites[0].maxUses"},
    {faultOf<CircleInvitesEnvelope>, R"({"invites":{}})", "type mismatch at invites"},
    {faultOf<CircleInvitesEnvelope>, R"({"count":"1"})", "type mismatch at count"},
};
// This suite is instantiated twice, here and for the teams, so the two prefixes must differ. The
// prefix and the row's index make up the test's name, which means that inserting a row renumbers
// those after it.
INSTANTIATE_TEST_SUITE_P(CircleInvites, SocialApiRecordDecoding, ::testing::ValuesIn(circleInviteDecoding));

// Unlike the invites, these envelopes require their content: a missing list gives "key not found"
// and a null one "value not found". A team needs its identifier, name and member count; the
// identifier is read from "_id" or "id", and the remaining fields may be null or absent. In the
// row with teams t1 and t2 only the second lacks a count, so the path is teams[1].memberCount and
// the valid first team is not returned. An invitation needs nothing but its identifier.
const DecodeCase teamDecoding[] = {
    {faultOf<TeamsEnvelope>, R"({"teams":[]})", "ok"},
    {faultOf<TeamsEnvelope>, "{}", "key not found at teams"},
    {faultOf<TeamsEnvelope>, R"({"teams":null})", "value not found at teams"},
    {faultOf<TeamsEnvelope>, R"({"teams":[{"_id":"t1","name":"Movers","member_count":3}]})", "ok"},
    {faultOf<TeamsEnvelope>,
     R"({"teams":[{"id":"t1","name":"Movers","description":null,"leader_id":"u1","photo_url":null,)"
     R"("member_count":0,"created_at":"2025-06-01T00:00:00Z"}]})",
     "ok"},
    {faultOf<TeamsEnvelope>, R"({"teams":[{"id":"t1","name":"M","member_count":1},{"id":"t2","name":"N"}]})",
     "key not found at teams[1].memberCount"},
    {faultOf<TeamsEnvelope>, R"({"teams":[{"id":"t1","member_count":1}]})", "key not found at teams[0].name"},
    {faultOf<TeamsEnvelope>, R"({"teams":[{"name":"M","member_count":1}]})", "key not found at teams[0].id"},
    {faultOf<TeamsEnvelope>, R"({"teams":[{"id":"t1","name":"M","member_count":"3"}]})",
     "type mismatch at teams[0].memberCount"},
    {faultOf<TeamEnvelope>, R"({"team":{"_id":"t1","name":"Movers","member_count":2}})", "ok"},
    {faultOf<TeamEnvelope>, "{}", "key not found at team"},
    {faultOf<TeamEnvelope>, R"({"team":null})", "value not found at team"},
    {faultOf<TeamInvitationsEnvelope>, R"({"invitations":[]})", "ok"},
    {faultOf<TeamInvitationsEnvelope>, "{}", "key not found at invitations"},
    {faultOf<TeamInvitationsEnvelope>,
     R"({"invitations":[{"invitation_id":"i1","team_id":"t1","team_name":"Movers","inviter_name":"Ann",)"
     R"("status":"pending","created_at":"2025-06-01T00:00:00Z"},{"invitationId":"i2"}]})",
     "ok"},
    // The identifier travels only as "invitation_id": one entry naming it
    // otherwise fails the whole list.
    {faultOf<TeamInvitationsEnvelope>, R"({"invitations":[{"invitation_id":"i1"},{"id":"i2"}]})",
     "key not found at invitations[1].invitationId"},
    {faultOf<TeamInvitationsEnvelope>, R"({"invitations":[{"_id":"i1"}]})",
     "key not found at invitations[0].invitationId"},
    {faultOf<TeamInvitationsEnvelope>, R"({"invitations":[{"invitation_id":"i1","inviter_name":5}]})",
     "type mismatch at invitations[0].inviterName"},
};
INSTANTIATE_TEST_SUITE_P(Teams, SocialApiRecordDecoding, ::testing::ValuesIn(teamDecoding));

// The table above shows only that decoding succeeds; this checks that each value lands in its own
// member.
TEST(CircleInviteDocument, ReadsEveryFieldAndTheCircleItNames) {
    const auto list = TundoCoders::decode<CircleInvitesEnvelope>(
        R"({"invites":[{"_id":"i1","token":"tok","circle_id":"c1","circle":{"name":"Garden"},"max_uses":5,"uses":2,)"
        R"("expires_at":"2025-07-01T00:00:00Z","created_at":"2025-06-01T00:00:00Z"}],"count":4})");
    // The fatal assertions come first because the code below dereferences the optional and takes
    // the front of the list, which is undefined when either is empty.
    ASSERT_TRUE(list.invites.has_value());
    ASSERT_EQ(list.invites->size(), 1u);
    const CircleInviteDocument& invite = list.invites->front();
    // The initialiser is positional, so it follows the declaration order of the members. The
    // circle in the JSON has a name but no identifier, which leaves the first member of CircleRef
    // empty.
    const CircleInviteDocument expected{"i1", "tok", "c1", CircleInviteDocument::CircleRef{nullopt, "Garden"},
                                        5, 2, "2025-07-01T00:00:00Z", "2025-06-01T00:00:00Z"};
    EXPECT_EQ(invite, expected);
    // The server's count stands, whatever the list holds.
    EXPECT_EQ(list.count, 4);

    // Absent keys stay distinguishable from an empty list and a count of zero.
    const auto empty = TundoCoders::decode<CircleInvitesEnvelope>("{}");
    EXPECT_EQ(empty.invites, nullopt);
    EXPECT_EQ(empty.count, nullopt);
}

// The entry carries a decoy "id" with the value "other", so reading the identifier from the wrong
// key would show up as a different value rather than as a failure.
TEST(TeamInvitation, ReadsItsRenamedFieldsFromTheirOwnKeys) {
    const auto list = TundoCoders::decode<TeamInvitationsEnvelope>(
        R"({"invitations":[{"invitation_id":"i1","team_name":"Movers","inviter_name":"Ann","id":"other"}]})");
    // Fatal, since indexing an empty list below would be undefined.
    ASSERT_EQ(list.invitations.size(), 1u);
    EXPECT_EQ(list.invitations[0].id, "i1");
    EXPECT_EQ(list.invitations[0].teamName, "Movers");
    // The member's name differs from both the key "inviter_name" and the name inviterName that
    // failure paths use.
    EXPECT_EQ(list.invitations[0].invitedByName, "Ann");
    EXPECT_EQ(list.invitations[0].teamId, nullopt);
    EXPECT_EQ(list.invitations[0].status, nullopt);
}

// Both sides of a comparison are given as JSON, so a row also covers spellings and nulls that
// should lead to the same record.
class SocialApiRecordComparison : public ::testing::TestWithParam<CompareCase> {};

TEST_P(SocialApiRecordComparison, ComparesAndHashesEveryField) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// What counts is the decoded value, not the text: "_id" against "id" and a null leader against a
// missing one are "equal". An empty value is not the same as an absent one, so a description of
// "", an empty circle object, a uses of 0 and an empty invites list each make the records
// "different". The order of a list matters too: invites a, b differ from b, a.
const CompareCase socialApiComparison[] = {
    {comparisonOf<Team>, R"({"_id":"t","name":"M","member_count":1})", R"({"id":"t","name":"M","member_count":1})",
     "equal"},
    {comparisonOf<Team>, R"({"id":"t","name":"M","member_count":1})",
     R"({"id":"t","name":"M","member_count":1,"description":""})", "different"},
    {comparisonOf<Team>, R"({"id":"t","name":"M","member_count":1})", R"({"id":"t","name":"M","member_count":2})",
     "different"},
    {comparisonOf<Team>, R"({"id":"t","name":"M","member_count":1,"leader_id":null})",
     R"({"id":"t","name":"M","member_count":1})", "equal"},
    {comparisonOf<TeamInvitation>, R"({"invitation_id":"i","inviter_name":"Ann"})",
     R"({"invitation_id":"i","inviter_name":"Bo"})", "different"},
    {comparisonOf<TeamInvitation>, R"({"invitation_id":"i","status":"pending"})",
     R"({"invitationId":"i","status":"pending"})", "equal"},
    {comparisonOf<CircleInviteDocument>, R"({"token":"t"})", R"({"token":"t","circle":{}})", "different"},
    {comparisonOf<CircleInviteDocument>, R"({"token":"t","uses":0})", R"({"token":"t"})", "different"},
    {comparisonOf<CircleInviteDocument>, R"({"circle":{"_id":"c"}})", R"({"circle":{"id":"c"}})", "equal"},
    {comparisonOf<CircleInvitesEnvelope>, R"({"invites":[]})", "{}", "different"},
    {comparisonOf<CircleInvitesEnvelope>, R"({"invites":[{"token":"a"},{"token":"b"}]})",
     R"({"invites":[{"token":"b"},{"token":"a"}]})", "different"},
};
// The prefix "Records" is used again for the encoding suite below, which is allowed because the
// suites themselves have different names.
INSTANTIATE_TEST_SUITE_P(Records, SocialApiRecordComparison, ::testing::ValuesIn(socialApiComparison));

// Each row carries a name, a record built in place and the JSON expected from it.
class SocialApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(SocialApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// Empty optionals drop their key, while zeros and empty lists are written: a team with 0 members
// still has "member_count":0. The identifier goes out as "id", although decoding also takes "_id".
// Records are initialised by position, and the expected keys stand in that same order, so a
// reordered member shows up here. In TeamsEnvelope{{}} the inner braces are the empty list.
const EncodeCase socialApiEncoding[] = {
    encodes("teamRequiredOnly", Team{"t1", "Movers", nullopt, nullopt, nullopt, 0, nullopt},
            R"({"id":"t1","name":"Movers","member_count":0})"),
    encodes("team", Team{"t1", "Movers", "We lift", "u1", "https://cdn.test/t.jpg", 3, "2025-06-01T00:00:00Z"},
            R"({"id":"t1","name":"Movers","description":"We lift","leader_id":"u1","photo_url":"https://cdn.test/t.jpg",)"
            R"("member_count":3,"created_at":"2025-06-01T00:00:00Z"})"),
    encodes("invitation", TeamInvitation{"i1", "t1", "Movers", "Ann", nullopt, nullopt},
            R"({"invitation_id":"i1","team_id":"t1","team_name":"Movers","inviter_name":"Ann"})"),
    encodes("teams", TeamsEnvelope{{}}, R"({"teams":[]})"),
    encodes("teamEnvelope", TeamEnvelope{Team{"t", "M", nullopt, nullopt, nullopt, 1, nullopt}},
            R"({"team":{"id":"t","name":"M","member_count":1}})"),
    encodes("emptyInvite", CircleInviteDocument{}, "{}"),
    encodes("invite",
            CircleInviteDocument{nullopt, "tok", nullopt, CircleInviteDocument::CircleRef{nullopt, "Garden"}, 5,
                                 nullopt, nullopt, nullopt},
            R"({"token":"tok","circle":{"name":"Garden"},"max_uses":5})"),
    encodes("invites", CircleInvitesEnvelope{std::vector<CircleInviteDocument>{}, 0}, R"({"invites":[],"count":0})"),
};
INSTANTIATE_TEST_SUITE_P(Records, SocialApiRecordEncoding, ::testing::ValuesIn(socialApiEncoding));

// The caller's own edit body: written exactly as the value it holds.
TEST(AnyEncodable, WritesTheValueItHoldsAsThatValueWouldBeWritten) {
    // The second attribute alone is set, so the wrapped record contains a nested record as well as
    // empty fields.
    const CreateReviewRequest edit{4, "Tidy", ReviewAttributes{nullopt, 5, nullopt, nullopt}, nullopt};
    // Compared with the direct encoding and not a fixed text, so this holds even if the record's
    // own format changes.
    EXPECT_EQ(TundoCoders::encode(AnyEncodable(edit)), TundoCoders::encode(edit));
    // A map entry with an empty value is written as null, whereas an empty field of a record is
    // left out. This is how a body can name a key and send null for it.
    EXPECT_EQ(TundoCoders::encode(AnyEncodable(std::map<std::string, std::optional<std::string>>{{"comment", nullopt}})),
              R"({"comment":null})");
    EXPECT_EQ(TundoCoders::encode(AnyEncodable(std::string("plain"))), R"("plain")");

    // A copy shares the value; the original going away leaves it intact.
    std::optional<AnyEncodable> original(AnyEncodable(std::vector<std::int64_t>{1, 2}));
    // The original sits in an optional so that it can be destroyed before the copy is encoded; a
    // copy that merely referred to it would then be reading a dead object.
    const AnyEncodable copy = *original;
    original.reset();
    EXPECT_EQ(TundoCoders::encode(copy), "[1,2]");
}

// JSON has no way to write NaN, which makes it a simple value whose encoding fails.
TEST(AnyEncodable, PassesOnTheEncodingFailureOfTheValueItHolds) {
    // Wrapping the value stands outside the expectation below, so it must not throw: the failure
    // belongs to the encoding step.
    const AnyEncodable body(std::map<std::string, double>{{"rating", std::numeric_limits<double>::quiet_NaN()}});
    EXPECT_THROW(TundoCoders::encode(body), EncodingError);
}

}  // namespace
}  // namespace tundo
