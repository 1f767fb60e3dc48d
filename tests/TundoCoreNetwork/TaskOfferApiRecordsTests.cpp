// The transfer records declared beside the task requests client: the
// request's update body and answer.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

namespace tundo {
namespace {

using namespace record_cases;

// Checks the JSON form of the task request update in both directions, from tables of cases.
// Decoding turns an answer into a text, "ok" or the fault with its path, and encoding turns a body
// into the exact JSON expected. A new case is a new row in one of the arrays, and the
// parameterised tests pick it up.
class TaskOfferApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(TaskOfferApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// An empty request object decodes, so its members are optional, while the request itself is
// required. A missing key and an explicit null give different faults, and a wrong type inside is
// reported with its full path, request.message.
const DecodeCase taskRequestDecoding[] = {
    {faultOf<TaskRequestEnvelope>, R"({"request":{}})", "ok"},
    {faultOf<TaskRequestEnvelope>, R"({"request":{"id":"r1","requested_amount":45}})", "ok"},
    {faultOf<TaskRequestEnvelope>, "{}", "key not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"request":null})", "value not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"requests":[{}]})", "key not found at request"},
    {faultOf<TaskRequestEnvelope>, R"({"request":{"message":7}})", "type mismatch at request.message"},
};
INSTANTIATE_TEST_SUITE_P(TaskRequests, TaskOfferApiRecordDecoding, ::testing::ValuesIn(taskRequestDecoding));

class TaskOfferApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(TaskOfferApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// Absent and empty differ: nullopt drops the key, while "" is written as "message":"". A whole
// amount loses its fraction, so 45.0 becomes 45, and 12.75 stays as it is.
const EncodeCase taskOfferApiEncoding[] = {
    {"noChange", [] { return TundoCoders::encode(UpdateTaskRequestBody{}); }, "{}"},
    {"messageOnly", [] { return TundoCoders::encode(UpdateTaskRequestBody{std::nullopt, "Sure"}); },
     R"({"message":"Sure"})"},
    {"amountAsNumber", [] { return TundoCoders::encode(UpdateTaskRequestBody{45.0, std::nullopt}); },
     R"({"amount":45})"},
    {"both", [] { return TundoCoders::encode(UpdateTaskRequestBody{12.75, ""}); },
     R"({"amount":12.75,"message":""})"},
};
INSTANTIATE_TEST_SUITE_P(Bodies, TaskOfferApiRecordEncoding, ::testing::ValuesIn(taskOfferApiEncoding));

}  // namespace
}  // namespace tundo
