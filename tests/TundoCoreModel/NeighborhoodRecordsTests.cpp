// Neighbourhoods and the resolution of a place into one.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

namespace tundo {
namespace {

using namespace testing_support;
using namespace record_cases;

// The rows use faultOf, so an outcome is either "ok" or the fault's kind, the word "at" and the
// coding path to the value that stopped the decode.
class NeighborhoodDecoding : public testing::TestWithParam<DecodeCase> {};

// The comparison is on the whole string, so rewording a fault kind or changing how a path is
// spelled breaks these rows just as a wrong verdict would.
TEST_P(NeighborhoodDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Four faults are told apart here: a required key that is missing, a null where a value is
// required, a value of the wrong JSON type, and a number that does not fit, such as 3.5 for the
// integer openTasks. Paths use the camelCase spelling even when the text has snake_case, so
// open_tasks is reported as openTasks. List positions count from zero: in [{},null] the null is at
// [1]. A null neighborhood fails NeighborhoodEnvelope but passes in GeoUpdateResponse, where the
// field may be absent.
INSTANTIATE_TEST_SUITE_P(
    Neighborhoods, NeighborhoodDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&faultOf<NeighborhoodEnvelope>, "{}", "key not found at neighborhood"},
        {&faultOf<NeighborhoodEnvelope>, R"({"neighborhood":null})", "value not found at neighborhood"},
        {&faultOf<NeighborhoodEnvelope>, R"({"neighborhood":"Plateau"})", "type mismatch at neighborhood"},
        {&faultOf<NeighborhoodEnvelope>, R"({"neighborhood":{}})", "ok"},
        {&faultOf<NeighborhoodsEnvelope>, R"({"neighborhoods":[{},null]})", "value not found at neighborhoods[1]"},
        {&faultOf<NeighborhoodsEnvelope>, R"({"neighborhoods":[{"name":3}]})",
         "type mismatch at neighborhoods[0].name"},
        {&faultOf<CitiesEnvelope>, R"({"cities":["Montréal",7]})", "type mismatch at cities[1]"},
        {&faultOf<NeighborhoodStatsDoc>, R"({"open_tasks":3.5})", "data corrupted at openTasks"},
        {&faultOf<NeighborhoodStatsDoc>, R"({"openTasks":"3"})", "type mismatch at openTasks"},
        {&faultOf<NeighborhoodLeadersEnvelope>, R"({"leaders":[{"jobs_completed":"4"}]})",
         "type mismatch at leaders[0].jobsCompleted"},
        {&faultOf<GeoUpdateResponse>, R"({"stored":1})", "type mismatch at stored"},
        {&faultOf<GeoUpdateResponse>, R"({"stored":true,"neighborhood":null})", "ok"},
        {&faultOf<GeoUpdateResponse>, R"({"neighborhood":[]})", "type mismatch at neighborhood"},
        {&faultOf<GeoUpdateResponse>, R"({"adjacent_codes":["H2T",1]})", "type mismatch at adjacentCodes[1]"},
        {&faultOf<LocationResolveRequest>, R"({"lat":"45.5"})", "type mismatch at lat"},
        {&faultOf<LocationResolveResponse>, R"({"neighborhood":{"id":5}})", "type mismatch at neighborhood.id"},
        {&faultOf<AdjacentCodesResponse>, R"({"adjacent_codes":"H2T"})", "type mismatch at adjacentCodes"}}));

// Absent fields must stay absent through a decode and an encode. Writing them as null, or giving
// them defaults such as 0 or an empty list, would make the output differ from {}.
TEST(NeighborhoodRecords, EmptyObjectsDecodeToAbsentFieldsAndEncodeBack) {
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodDocument>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodsEnvelope>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<CitiesEnvelope>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodStatsDoc>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodLeaderDoc>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodLeadersEnvelope>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<GeoUpdateResponse>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<LocationResolveRequest>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<LocationResolveResponse>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AdjacentCodesResponse>("{}")), "{}");
    // This envelope cannot start from {} because its key is required. The inner record is empty
    // but present, so it is written as {} and not dropped.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodEnvelope>(R"({"neighborhood":{}})")),
              R"({"neighborhood":{}})");
}

// The key _id fills the same field as id. The expected record sits in extra parentheses because
// the preprocessor would otherwise split the macro's arguments at the commas inside the braces.
TEST(NeighborhoodDocument, ReadsUnderscoreId) {
    EXPECT_EQ(TundoCoders::decode<NeighborhoodDocument>(R"({"_id":"n1","name":"Plateau","city":"Montréal"})"),
              (NeighborhoodDocument{
                  .id = "n1", .name = "Plateau", .city = "Montréal", .region = std::nullopt, .country = std::nullopt}));
}

// The envelope's hash is exactly that of its one member, with no seed or mixing step added.
// Changing how the envelope hashes breaks this even if equal envelopes still hash alike.
TEST(NeighborhoodEnvelope, HashesAsItsNeighborhood) {
    auto envelope = TundoCoders::decode<NeighborhoodEnvelope>(R"({"neighborhood":{"id":"n1","city":"Laval"}})");
    EXPECT_EQ(hashValue(envelope), hashValue(envelope.neighborhood));
}

// Equality of lists depends on position, so a then b is not the same answer as b then a.
TEST(NeighborhoodRecords, ListsKeepOrderAndEmptinessApart) {
    auto ab = TundoCoders::decode<NeighborhoodsEnvelope>(R"({"neighborhoods":[{"id":"a"},{"id":"b"}]})");
    auto ba = TundoCoders::decode<NeighborhoodsEnvelope>(R"({"neighborhoods":[{"id":"b"},{"id":"a"}]})");
    EXPECT_NE(ab, ba);
    // An empty list is a value the server sent, while a default record holds no list at all.
    // Treating the two as equal would lose that difference.
    auto empty = TundoCoders::decode<AdjacentCodesResponse>(R"({"adjacent_codes":[]})");
    ASSERT_TRUE(empty.adjacentCodes);
    EXPECT_NE(empty, AdjacentCodesResponse{});
    // Both spellings of a key must land in the same field and give equal records.
    EXPECT_EQ(TundoCoders::decode<NeighborhoodStatsDoc>(R"({"openTasks":3})"),
              TundoCoders::decode<NeighborhoodStatsDoc>(R"({"open_tasks":3})"));
}

// The names in these rows may contain spaces, as "postal code" does, because no name generator
// turns them into test names. They appear just in the printed parameter.
class NeighborhoodBodies : public testing::TestWithParam<EncodeCase> {};

// Calling encode() runs encodedRoundTrip, which adds its own expectations on equality and hash.
// One row can therefore fail for its text, for the record read back from it, or for both.
TEST_P(NeighborhoodBodies, EncodeExactlyAndReadBack) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// The expected texts pin the key order, the lack of spaces and the number format as well as the
// values. For the position row, 45.52 and -73.58 must come out with the same digits, and the two
// unset fields leave no key behind.
INSTANTIATE_TEST_SUITE_P(
    Bodies, NeighborhoodBodies,
    testing::ValuesIn(std::vector<EncodeCase>{
        encodes("postal code",
                LocationResolveRequest{
                    .postalCode = "H2T 1S4", .country = "CA", .lat = std::nullopt, .lng = std::nullopt},
                R"({"postal_code":"H2T 1S4","country":"CA"})"),
        encodes("position",
                LocationResolveRequest{
                    .postalCode = std::nullopt, .country = std::nullopt, .lat = 45.52, .lng = -73.58},
                R"({"lat":45.52,"lng":-73.58})"),
        encodes("nothing",
                LocationResolveRequest{
                    .postalCode = std::nullopt, .country = std::nullopt, .lat = std::nullopt, .lng = std::nullopt},
                "{}"),
        encodes("neighbourhood",
                NeighborhoodDocument{
                    .id = "n1", .name = "Plateau", .city = "Montréal", .region = "QC", .country = "CA"},
                R"({"id":"n1","name":"Plateau","city":"Montréal","region":"QC","country":"CA"})")}));

// These rows use roundTripOf, so a mismatch shows as "changed by a round trip" with no path. A
// DecodingError is not caught there and would end the test by itself.
class NeighborhoodAnswers : public testing::TestWithParam<DecodeCase> {};

// Two decoded records are compared here, not the text. Exact output is the concern of
// NeighborhoodBodies.
TEST_P(NeighborhoodAnswers, RoundTrip) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// Adjacent raw literals join into one JSON text, so a break between them must not drop a comma or
// brace. The empty adjacent_codes in the LocationResolveResponse row has to survive as a present,
// empty list.
INSTANTIATE_TEST_SUITE_P(
    Answers, NeighborhoodAnswers,
    testing::ValuesIn(std::vector<DecodeCase>{
        {&roundTripOf<NeighborhoodsEnvelope>, R"({"neighborhoods":[{"id":"n1","name":"Plateau"},{}]})", "ok"},
        {&roundTripOf<NeighborhoodEnvelope>, R"({"neighborhood":{"id":"n1"}})", "ok"},
        {&roundTripOf<CitiesEnvelope>, R"({"cities":["Laval","Montréal"]})", "ok"},
        {&roundTripOf<NeighborhoodStatsDoc>, R"({"members":120,"open_tasks":8,"completed_tasks":300})", "ok"},
        {&roundTripOf<NeighborhoodLeadersEnvelope>,
         R"({"leaders":[{"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg","jobs_completed":40}]})",
         "ok"},
        {&roundTripOf<GeoUpdateResponse>,
         R"({"stored":true,"neighborhood":{"id":"n1"},"postal_code":"H2T","city":"Montréal","adjacent_codes":["H2J"]})",
         "ok"},
        {&roundTripOf<LocationResolveResponse>,
         R"({"postal_code":"H2T","city":"Montréal","region":"QC","country":"CA","neighborhood_name":"Plateau",)"
         R"("adjacent_codes":[],"neighborhood_id":"n1","neighborhood":{"id":"n1","name":"Plateau"}})",
         "ok"},
        {&roundTripOf<AdjacentCodesResponse>, R"({"postal_code":"H2T","adjacent_codes":["H2J","H2W"]})", "ok"}}));

}  // namespace
}  // namespace tundo
