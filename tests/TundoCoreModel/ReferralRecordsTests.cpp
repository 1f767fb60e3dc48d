// Referral codes, invitations, statistics, tiers, rewards, analytics and the
// referral leaderboard.
#include <gtest/gtest.h>

#include <deque>

#include "RecordCases.h"
#include "TundoCoreModel/ReferralRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// Rows here mix records that insist on a key, such as ReferralCodeResponse, with records that
// accept {}.
class ReferralDecoding : public testing::TestWithParam<DecodeCase> {};

// The expected text names one fault with its full path, so a row should hold a single bad value to
// stay unambiguous.
TEST_P(ReferralDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Tier names are map keys and appear in paths as sent, as in tiers.gold.minReferrals. Two rows
// expect "ok" from text that looks wrong: ReferralAnalyticsResponse reads tier and not tiers, and
// ReferralLeaderboardResponse reads leaderboard and not entries. Keys that are not read are
// skipped without looking at their type, so an array or a string there does no harm.
INSTANTIATE_TEST_SUITE_P(
    Referrals, ReferralDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<ReferralCodeResponse>, "{}", "key not found at referralCode"},
        {&faultOf<ReferralCodeResponse>, R"({"referral_code":null})", "value not found at referralCode"},
        {&faultOf<ReferralMeSummary>, "{}", "ok"},
        {&faultOf<ReferralStatsResponse>, R"({"total_invites":"3"})", "type mismatch at totalInvites"},
        {&faultOf<ReferralTiersResponse>, R"({"tiers":{"gold":{"min_referrals":"5"}}})",
         "type mismatch at tiers.gold.minReferrals"},
        {&faultOf<ReferralTiersResponse>, R"({"tiers":{"gold":[]}})", "type mismatch at tiers.gold"},
        {&faultOf<ReferralTiersResponse>, R"({"tiers":[]})", "type mismatch at tiers"},
        {&faultOf<ReferralInvitesEnvelope>, R"({"invites":[{},{"invitee":"Kim"}]})",
         "type mismatch at invites[1].invitee"},
        {&faultOf<ReferralRewardsEnvelope>, R"({"rewards":[{"amount":"5"}]})", "type mismatch at rewards[0].amount"},
        {&faultOf<ReferralInviteRequest>, R"({"invitee_contact":"a@b.ca"})", "key not found at channel"},
        {&faultOf<ReferralAnalyticsResponse>, "{}", "ok"},
        {&faultOf<ReferralAnalyticsResponse>, R"({"tier":[]})", "type mismatch at tier"},
        {&faultOf<ReferralAnalyticsResponse>, R"({"tiers":[]})", "ok"},
        {&faultOf<ReferralAnalyticsResponse>, R"({"stats":{"pending":1.5}})", "data corrupted at stats.pending"},
        {&faultOf<ReferralAnalyticsResponse>, R"({"recent_referrals":[{},3]})", "type mismatch at recentReferrals[1]"},
        {&faultOf<ReferralLeaderboardResponse>, R"({"leaderboard":[{"successful_referrals":"7"}]})",
         "type mismatch at leaderboard[0].successfulReferrals"},
        {&faultOf<ReferralLeaderboardResponse>, R"({"leaderboard":[{"tier":2}]})",
         "type mismatch at leaderboard[0].tier"},
        {&faultOf<ReferralLeaderboardResponse>, R"({"entries":"x"})", "ok"}}));

// A tier name is data, so gold_plus must not turn into goldPlus, nor Silver into silver. The
// fields inside each tier still accept both spellings.
TEST(ReferralTiersResponse, KeepsTierNamesAsSent) {
    auto tiers = TundoCoders::decode<ReferralTiersResponse>(
        R"({"tiers":{"gold_plus":{"minReferrals":10,"perks":["badge"]},"Silver":{"min_referrals":5}},"current_tier":"Silver"})");
    ASSERT_TRUE(tiers.tiers);
    EXPECT_EQ(tiers.tiers->size(), 2u);
    EXPECT_EQ(tiers.tiers->at("gold_plus").minReferrals, 10);
    EXPECT_EQ(tiers.tiers->at("Silver").minReferrals, 5);
    // Tiers are written in byte order of their names, where capitals come before small letters, so
    // Silver precedes gold_plus although it was sent second. The minReferrals sent in camelCase is
    // written as min_referrals.
    EXPECT_EQ(
        TundoCoders::encode(tiers),
        R"({"tiers":{"Silver":{"min_referrals":5},"gold_plus":{"min_referrals":10,"perks":["badge"]}},"current_tier":"Silver"})");
    // The same content in another order, with one key spelled differently. Neither may affect
    // equality or the hash.
    auto reordered = TundoCoders::decode<ReferralTiersResponse>(
        R"({"current_tier":"Silver","tiers":{"Silver":{"min_referrals":5},"gold_plus":{"minReferrals":10,"perks":["badge"]}}})");
    EXPECT_EQ(tiers, reordered);
    EXPECT_EQ(hashValue(tiers), hashValue(reordered));
    // An empty set of tiers is a present value and differs from a record that has none.
    EXPECT_NE(TundoCoders::decode<ReferralTiersResponse>(R"({"tiers":{}})"), ReferralTiersResponse{});
}

TEST(ReferralRecords, NumbersAndAbsenceAreKeptApart) {
    EXPECT_EQ(TundoCoders::decode<ReferralStatsResponse>(R"({"total_earned":12})").totalEarned, 12.0);
    // The total is taken from the answer alone. With a reward of 5 and no total sent, it stays
    // absent and is not summed from the list.
    EXPECT_FALSE(TundoCoders::decode<ReferralRewardsEnvelope>(R"({"rewards":[{"amount":5}]})").total);
    // A null invitee reads as absent, while {} in the next check gives a present invitee with
    // nothing set. Code that tests for an invitee sees a difference between the two.
    EXPECT_FALSE(TundoCoders::decode<ReferralInviteDoc>(R"({"invitee":null})").invitee);
    EXPECT_EQ(TundoCoders::decode<ReferralInviteDoc>(R"({"invitee":{}})").invitee, ReferralInvitee{});
    EXPECT_EQ(TundoCoders::decode<ReferralMeSummary>("{}"), ReferralMeSummary{});
}

// The four fields whose keys differ from their names are read and written
// under those keys only.
TEST(ReferralAnalytics, UseTheServersKeysAndNeverTheFieldNames) {
    // The field referralCount is filled from successful_referrals or its camelCase form, so
    // renaming the field must leave that key alone.
    auto row = TundoCoders::decode<ReferralLeaderboardEntry>(R"({"successful_referrals":7})");
    EXPECT_EQ(row.referralCount, 7);
    EXPECT_EQ(TundoCoders::decode<ReferralLeaderboardEntry>(R"({"successfulReferrals":7})"), row);
    // Both spellings of the field's own name are ignored, even together.
    EXPECT_FALSE(
        TundoCoders::decode<ReferralLeaderboardEntry>(R"({"referral_count":7,"referralCount":7})").referralCount);

    // An entries list is skipped and leaves the field absent. The same row under leaderboard is
    // read.
    EXPECT_FALSE(TundoCoders::decode<ReferralLeaderboardResponse>(R"({"entries":[{"rank":1}]})").entries);
    EXPECT_EQ(TundoCoders::decode<ReferralLeaderboardResponse>(R"({"leaderboard":[{"rank":1}]})").entries->size(), 1u);

    // The singular tier on the wire fills the plural field tiers. Sending tiers leaves it absent,
    // although its content would decode.
    EXPECT_FALSE(TundoCoders::decode<ReferralAnalyticsResponse>(R"({"tiers":{"current_tier":"gold"}})").tiers);
    EXPECT_EQ(TundoCoders::decode<ReferralAnalyticsResponse>(R"({"tier":{"current_tier":"gold"}})").tiers->currentTier,
              "gold");

    // Both keys are sent with different lengths to show which one wins: the empty recent_referrals
    // is stored, and the one-item recent_invites is ignored. Had the second been read, the list
    // would hold one entry.
    auto recent = TundoCoders::decode<ReferralAnalyticsResponse>(R"({"recent_referrals":[],"recent_invites":[{}]})");
    ASSERT_TRUE(recent.recentInvites);
    EXPECT_TRUE(recent.recentInvites->empty());
    EXPECT_NE(recent, ReferralAnalyticsResponse{});
    EXPECT_FALSE(TundoCoders::decode<ReferralAnalyticsResponse>(R"({"recentInvites":[{}]})").recentInvites);
    EXPECT_EQ(TundoCoders::decode<ReferralAnalyticsResponse>(R"({"recentReferrals":[{}]})").recentInvites->size(), 1u);
}

// The write side must use the same keys as the read side, or a record would not survive its own
// encoding.
TEST(ReferralLeaderboardResponse, WritesTheServersKeys) {
    // Fields left out of the initialisers stay unset and write no key, so the first entry has no
    // rank and the second no user_id. The timeframe is unset as well, and the text ends after
    // my_rank.
    ReferralLeaderboardResponse board{
        .entries = std::vector<ReferralLeaderboardEntry>{ReferralLeaderboardEntry{.userId = "u1", .referralCount = 9},
                                                         ReferralLeaderboardEntry{.referralCount = 4, .rank = 2}},
        .myRank = 4,
        .timeframe = std::nullopt};
    EXPECT_EQ(
        TundoCoders::encode(board),
        R"({"leaderboard":[{"user_id":"u1","successful_referrals":9},{"successful_referrals":4,"rank":2}],"my_rank":4})");
}

class ReferralBodies : public testing::TestWithParam<EncodeCase> {};

// The exact text matters because channel is required and invitee_contact is not: an absent contact
// must leave its key out.
TEST_P(ReferralBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// The contact is one text field for both channels, so an address and a phone number with a leading
// plus are written under the same key unchanged.
INSTANTIATE_TEST_SUITE_P(Bodies, ReferralBodies,
                         testing::ValuesIn(std::vector<EncodeCase>{
                             encodes("link", ReferralInviteRequest{.channel = "link", .inviteeContact = std::nullopt},
                                     R"({"channel":"link"})"),
                             encodes("e-mail",
                                     ReferralInviteRequest{.channel = "email", .inviteeContact = "sam@example.ca"},
                                     R"({"channel":"email","invitee_contact":"sam@example.ca"})"),
                             encodes("sms", ReferralInviteRequest{.channel = "sms", .inviteeContact = "+15145550100"},
                                     R"({"channel":"sms","invitee_contact":"+15145550100"})")}));

class ReferralAnswers : public testing::TestWithParam<DecodeCase> {};

// The outcome is "ok" when the second decode equals the first and hashes alike. Key order and
// spelling in the source text have no influence on it.
TEST_P(ReferralAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// These strings are used twice, alone and inside a larger answer. They have to live at namespace
// scope because the rows hold views of them for as long as the tests run.
const std::string kStats =
    R"({"total_invites":9,"completed_referrals":3,"total_earned":45.5,"successful":3,"current_tier":"silver",)"
    R"("total_signups":5,"pending":2,"completed":3,"flagged":0,"conversion_rate":0.33})";
const std::string kTiers =
    R"({"tiers":{"silver":{"name":"Silver","min_referrals":3,"max_referrals":9,"reward_per_referral":10,)"
    R"("bonus_reward":25,"perks":["badge","priority"]}},"current_tier":"silver","next_tier":"gold","referrals_to_next":7})";
// A single invitation without its list, so that the invites row and the recent_referrals row can
// each wrap it under their own key.
const std::string kInvite =
    R"({"id":"i1","channel":"email","invitee_contact":"a@b.ca","email":"a@b.ca","status":"accepted",)"
    R"("invitee":{"display_name":"Sam"},"created_at":"c","accepted_at":"a"})";

// Joining text with + makes a temporary string that dies at the end of the expression, so each
// joined text passes through keep before a row views it. Its deque does not move earlier strings
// when it grows, so the first view is still valid after the second call. The analytics row nests
// kTiers under tier, the key that is actually read. Under tiers it would be skipped, and the round
// trip would pass without testing it.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReferralAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<ReferralCodeResponse>, R"({"referral_code":"KIM42"})", "ok"},
        {&roundTripOf<ReferralMeSummary>,
         R"({"referral_code":"KIM42","referral_link":"l","profile_referral_link":"p","invites_sent":4,"invites_accepted":1})",
         "ok"},
        {&roundTripOf<ReferralStatsResponse>, kStats, "ok"},
        {&roundTripOf<ReferralTiersResponse>, kTiers, "ok"},
        {&roundTripOf<ReferralInvitesEnvelope>, keep("{\"invites\":[" + kInvite + "]}"), "ok"},
        {&roundTripOf<ReferralRewardsEnvelope>,
         R"({"rewards":[{"id":"r1","description":"d","amount":10,"amount_cash":5,"created_at":"c"}],"total":10})",
         "ok"},
        {&roundTripOf<ReferralAnalyticsResponse>,
         keep("{\"stats\":" + kStats + ",\"tier\":" + kTiers + ",\"recent_referrals\":[" + kInvite + "]}"), "ok"},
        {&roundTripOf<ReferralLeaderboardResponse>,
         R"({"leaderboard":[{"user_id":"u1","display_name":"Kim","successful_referrals":7,"tier":"gold","rank":1}],)"
         R"("my_rank":4,"timeframe":"month"})",
         "ok"}}));

}  // namespace
}  // namespace tundo
