// The transfer records declared beside the task requests and schedule
// clients: the request's update body and answer, and the check-in history.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

namespace tundo {
namespace {

using namespace record_cases;

class MarketplaceApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(MarketplaceApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

const DecodeCase taskRequestDecoding[] = {
    {faultOf<TaskRequestEnvelope>, R"({"request":{}})", "ok"},
    {faultOf<TaskRequestEnvelope>, R"({"request":{"id":"r1","requested_amount":45}})", "ok"},
    {faultOf<TaskRequestEnvelope>, "{}", "key not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"request":null})", "value not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"requests":[{}]})", "key not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"request":{"message":7}})", "type mismatch at request.message"},
};
INSTANTIATE_TEST_SUITE_P(TaskRequests, MarketplaceApiRecordDecoding, ::testing::ValuesIn(taskRequestDecoding));

const DecodeCase checkinHistoryDecoding[] = {
    {faultOf<CheckinHistoryResponse>, "{}", "ok"},
    {faultOf<CheckinHistoryResponse>, R"({"history":null})", "ok"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{}]})", "ok"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{"_id":"c1","location":null,"final":null}],"page":1})", "ok"},
    {faultOf<CheckinHistoryResponse>, R"({"history":{}})", "type mismatch at history"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[null]})", "value not found at history[0]"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{"id":"c1"},{"distance_meters":"40"}]})",
     "type mismatch at history[1].distanceMeters"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{"location":{"lat":"45.5"}}]})",
     "type mismatch at history[0].location.lat"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{"final":1}]})", "type mismatch at history[0].final"},
    {faultOf<CheckinHistoryResponse>, R"({"history":[{"location_verified":"yes"}]})",
     "type mismatch at history[0].locationVerified"},
    {roundTripOf<CheckinHistoryResponse>,
     R"({"history":[{"id":"c1","agreement_id":"a1","type":"checkout","role":"helper","location":{"lat":45.5,"lng":-73.6},
        "location_verified":true,"distance_meters":12.25,"duration_minutes":12.5,"session_id":"s1","final":false,
        "created_at":"2025-06-02T11:00:00Z"}]})",
     "ok"},
};
INSTANTIATE_TEST_SUITE_P(CheckinHistory, MarketplaceApiRecordDecoding, ::testing::ValuesIn(checkinHistoryDecoding));

TEST(CheckinHistoryRecord, ReadsEveryKeyIntoItsFieldAndTheIdFromEitherKey) {
    const auto record = TundoCoders::decode<CheckinHistoryRecord>(
        R"({"_id":"c1","agreement_id":"a1","type":"checkin","role":"helper","location":{"lat":45.5,"lng":-73},
            "location_verified":false,"distance_meters":40,"duration_minutes":12.5,"session_id":"s1","final":true,
            "created_at":"2025-06-02 09:00"})");
    const CheckinHistoryRecord expected{"c1",  "a1",          "checkin", "helper", CheckinHistoryLocation{45.5, -73.0},
                                        false, 40.0,          12.5,      "s1",     true,
                                        "2025-06-02 09:00"};
    EXPECT_EQ(record, expected);
    EXPECT_EQ(comparisonOf<CheckinHistoryRecord>(R"({"_id":"c1"})", R"({"id":"c1"})"), "equal");
    EXPECT_EQ(comparisonOf<CheckinHistoryRecord>(R"({"id":"c1"})", R"({"id":"c1","final":false})"), "different");
    EXPECT_EQ(comparisonOf<CheckinHistoryRecord>(R"({"distance_meters":0.0})", R"({"distance_meters":-0.0})"),
              "equal");
}

class MarketplaceApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(MarketplaceApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

const EncodeCase marketplaceApiEncoding[] = {
    {"noChange", [] { return TundoCoders::encode(UpdateTaskRequestBody{}); }, "{}"},
    {"messageOnly", [] { return TundoCoders::encode(UpdateTaskRequestBody{std::nullopt, "Sure"}); },
     R"({"message":"Sure"})"},
    {"amountAsNumber", [] { return TundoCoders::encode(UpdateTaskRequestBody{45.0, std::nullopt}); },
     R"({"amount":45})"},
    {"both", [] { return TundoCoders::encode(UpdateTaskRequestBody{12.75, ""}); },
     R"({"amount":12.75,"message":""})"},
    encodes("emptyRecord", CheckinHistoryRecord{}, "{}"),
    encodes("someFields",
            CheckinHistoryRecord{.agreementId = "a1", .location = CheckinHistoryLocation{std::nullopt, -73.5},
                                 .final = false},
            R"({"agreement_id":"a1","location":{"lng":-73.5},"final":false})"),
    encodes("emptyHistory", CheckinHistoryResponse{std::vector<CheckinHistoryRecord>{}}, R"({"history":[]})"),
};
INSTANTIATE_TEST_SUITE_P(Bodies, MarketplaceApiRecordEncoding, ::testing::ValuesIn(marketplaceApiEncoding));

}  // namespace
}  // namespace tundo
