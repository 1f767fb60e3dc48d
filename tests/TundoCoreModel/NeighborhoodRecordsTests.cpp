// Neighbourhoods and the resolution of a place into one.
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/NeighborhoodRecords.h"

namespace tundo {
namespace {

using namespace testing_support;

class NeighborhoodDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(NeighborhoodDecoding, FailsTheWholeAnswerOnOneBadValue) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Neighborhoods, NeighborhoodDecoding,
    testing::ValuesIn(std::vector<DecodeCase>{
        decodes<NeighborhoodEnvelope>("one", "{}", "key not found at neighborhood"),
        decodes<NeighborhoodEnvelope>("one", R"({"neighborhood":null})", "value not found at neighborhood"),
        decodes<NeighborhoodEnvelope>("one", R"({"neighborhood":"Plateau"})", "type mismatch at neighborhood"),
        decodes<NeighborhoodEnvelope>("one", R"({"neighborhood":{}})", "ok"),
        decodes<NeighborhoodsEnvelope>("list", R"({"neighborhoods":[{},null]})", "value not found at neighborhoods[1]"),
        decodes<NeighborhoodsEnvelope>("list", R"({"neighborhoods":[{"name":3}]})",
                                       "type mismatch at neighborhoods[0].name"),
        decodes<CitiesEnvelope>("cities", R"({"cities":["Montréal",7]})", "type mismatch at cities[1]"),
        decodes<NeighborhoodStatsDoc>("stats", R"({"open_tasks":3.5})", "data corrupted at openTasks"),
        decodes<NeighborhoodStatsDoc>("stats", R"({"openTasks":"3"})", "type mismatch at openTasks"),
        decodes<NeighborhoodLeadersEnvelope>("leaders", R"({"leaders":[{"jobs_completed":"4"}]})",
                                             "type mismatch at leaders[0].jobsCompleted"),
        decodes<GeoUpdateResponse>("geo", R"({"stored":1})", "type mismatch at stored"),
        decodes<GeoUpdateResponse>("geo", R"({"stored":true,"neighborhood":null})", "ok"),
        decodes<GeoUpdateResponse>("geo", R"({"neighborhood":[]})", "type mismatch at neighborhood"),
        decodes<GeoUpdateResponse>("geo", R"({"adjacent_codes":["H2T",1]})", "type mismatch at adjacentCodes[1]"),
        decodes<LocationResolveRequest>("resolve body", R"({"lat":"45.5"})", "type mismatch at lat"),
        decodes<LocationResolveResponse>("resolved", R"({"neighborhood":{"id":5}})",
                                         "type mismatch at neighborhood.id"),
        decodes<AdjacentCodesResponse>("adjacent", R"({"adjacent_codes":"H2T"})", "type mismatch at adjacentCodes")}));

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
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<NeighborhoodEnvelope>(R"({"neighborhood":{}})")),
              R"({"neighborhood":{}})");
}

TEST(NeighborhoodDocument, ReadsUnderscoreId) {
    EXPECT_EQ(TundoCoders::decode<NeighborhoodDocument>(R"({"_id":"n1","name":"Plateau","city":"Montréal"})"),
              (NeighborhoodDocument{
                  .id = "n1", .name = "Plateau", .city = "Montréal", .region = std::nullopt, .country = std::nullopt}));
}

TEST(NeighborhoodEnvelope, HashesAsItsNeighborhood) {
    auto envelope = TundoCoders::decode<NeighborhoodEnvelope>(R"({"neighborhood":{"id":"n1","city":"Laval"}})");
    EXPECT_EQ(hashValue(envelope), hashValue(envelope.neighborhood));
}

TEST(NeighborhoodRecords, ListsKeepOrderAndEmptinessApart) {
    auto ab = TundoCoders::decode<NeighborhoodsEnvelope>(R"({"neighborhoods":[{"id":"a"},{"id":"b"}]})");
    auto ba = TundoCoders::decode<NeighborhoodsEnvelope>(R"({"neighborhoods":[{"id":"b"},{"id":"a"}]})");
    EXPECT_NE(ab, ba);
    auto empty = TundoCoders::decode<AdjacentCodesResponse>(R"({"adjacent_codes":[]})");
    ASSERT_TRUE(empty.adjacentCodes);
    EXPECT_NE(empty, AdjacentCodesResponse{});
    EXPECT_EQ(TundoCoders::decode<NeighborhoodStatsDoc>(R"({"openTasks":3})"),
              TundoCoders::decode<NeighborhoodStatsDoc>(R"({"open_tasks":3})"));
}

class NeighborhoodBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(NeighborhoodBodies, EncodeExactlyAndReadBack) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
    EXPECT_TRUE(GetParam().readsBack(GetParam().json));
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, NeighborhoodBodies,
    testing::ValuesIn(std::vector<BodyCase>{
        body("postal code",
             LocationResolveRequest{.postalCode = "H2T 1S4", .country = "CA", .lat = std::nullopt, .lng = std::nullopt},
             R"({"postal_code":"H2T 1S4","country":"CA"})"),
        body("position",
             LocationResolveRequest{.postalCode = std::nullopt, .country = std::nullopt, .lat = 45.52, .lng = -73.58},
             R"({"lat":45.52,"lng":-73.58})"),
        body("nothing",
             LocationResolveRequest{
                 .postalCode = std::nullopt, .country = std::nullopt, .lat = std::nullopt, .lng = std::nullopt},
             "{}"),
        body("neighbourhood",
             NeighborhoodDocument{.id = "n1", .name = "Plateau", .city = "Montréal", .region = "QC", .country = "CA"},
             R"({"id":"n1","name":"Plateau","city":"Montréal","region":"QC","country":"CA"})")}));

class NeighborhoodAnswers : public testing::TestWithParam<RoundTripCase> {};

TEST_P(NeighborhoodAnswers, RoundTrip) { EXPECT_TRUE(GetParam().roundTrips(GetParam().json)); }

INSTANTIATE_TEST_SUITE_P(
    Answers, NeighborhoodAnswers,
    testing::ValuesIn(std::vector<RoundTripCase>{
        roundTrip<NeighborhoodsEnvelope>("list", R"({"neighborhoods":[{"id":"n1","name":"Plateau"},{}]})"),
        roundTrip<NeighborhoodEnvelope>("one", R"({"neighborhood":{"id":"n1"}})"),
        roundTrip<CitiesEnvelope>("cities", R"({"cities":["Laval","Montréal"]})"),
        roundTrip<NeighborhoodStatsDoc>("stats", R"({"members":120,"open_tasks":8,"completed_tasks":300})"),
        roundTrip<NeighborhoodLeadersEnvelope>(
            "leaders",
            R"({"leaders":[{"id":"u1","display_name":"Kim","username":"kim","photo_url":"/k.jpg","jobs_completed":40}]})"),
        roundTrip<GeoUpdateResponse>(
            "geo",
            R"({"stored":true,"neighborhood":{"id":"n1"},"postal_code":"H2T","city":"Montréal","adjacent_codes":["H2J"]})"),
        roundTrip<LocationResolveResponse>(
            "resolved",
            R"({"postal_code":"H2T","city":"Montréal","region":"QC","country":"CA","neighborhood_name":"Plateau",)"
            R"("adjacent_codes":[],"neighborhood_id":"n1","neighborhood":{"id":"n1","name":"Plateau"}})"),
        roundTrip<AdjacentCodesResponse>("adjacent", R"({"postal_code":"H2T","adjacent_codes":["H2J","H2W"]})")}));

}  // namespace
}  // namespace tundo
