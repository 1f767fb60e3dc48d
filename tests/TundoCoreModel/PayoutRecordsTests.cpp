/*
 * Checks payout history, saved payout methods and the requests that add one, from JSON to record
 * and back. The decoding table compares fault texts, the encoding table compares exact bodies and
 * re-reads them, and two plain tests look at stored fields, order and key spellings.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/PayoutRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

class PayoutDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(PayoutDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The type of a new payout method is required, and the other fields may be missing. A single
// object in place of the payouts array is a type mismatch and is not wrapped into a list of one.
const DecodeCase payoutDecodingAnswers[] = {
    DecodeCase{faultOf<PayoutsEnvelope>, R"({"payouts":[]})", "ok"},
    DecodeCase{faultOf<PayoutsEnvelope>, R"({"payouts":[{"id":"p1"},null]})", "value not found at payouts[1]"},
    DecodeCase{faultOf<PayoutsEnvelope>, R"({"payouts":[{"amount":"25"}]})", "type mismatch at payouts[0].amount"},
    DecodeCase{faultOf<PayoutsEnvelope>, R"({"payouts":{"id":"p1"}})", "type mismatch at payouts"},
    DecodeCase{faultOf<PayoutMethodsEnvelope>, R"({"payout_methods":[{"is_default":"yes"}]})",
               "type mismatch at payoutMethods[0].isDefault"},
    DecodeCase{faultOf<AddPayoutMethodRequest>, R"({"paypal_email":"a@b.ca"})", "key not found at type"},
    DecodeCase{faultOf<AddPayoutMethodRequest>, R"({"type":null})", "value not found at type"},
    DecodeCase{faultOf<PayoutMethodIdResponse>, R"({"payout_method_id":7})", "type mismatch at payoutMethodId"}};
INSTANTIATE_TEST_SUITE_P(Answers, PayoutDecoding, testing::ValuesIn(payoutDecodingAnswers));

// Amounts here are decimal units and not integer cents, so 12.5 is valid. Entry p2 stays ahead of
// p1 because the list is never sorted by id.
TEST(PayoutsEnvelope, KeepsAmountsInUnitsAndTheServersOrder) {
    auto page = TundoCoders::decode<PayoutsEnvelope>(
        R"({"payouts":[{"_id":"p2","amount":25,"currency":"CAD","status":"pending"},{"id":"p1","amount":12.5}]})");
    ASSERT_EQ(page.payouts->size(), 2u);
    EXPECT_EQ(page.payouts->at(0).id, "p2");
    EXPECT_EQ(page.payouts->at(0).amount, 25.0);
    EXPECT_EQ(page.payouts->at(1).id, "p1");
    EXPECT_EQ(TundoCoders::encode(page.payouts->at(1)), R"({"id":"p1","amount":12.5})");
}

TEST(PayoutMethod, ReadsEverySpellingOfItsKeys) {
    auto list = TundoCoders::decode<PayoutMethodsEnvelope>(
        R"({"payoutMethods":[{"_id":"po_1","detailsMasked":"****6789","isDefault":true},{"id":"po_2","details_masked":"a***@b.ca"}]})");
    EXPECT_EQ(list.payoutMethods->at(0).id, "po_1");
    EXPECT_EQ(list.payoutMethods->at(0).detailsMasked, "****6789");
    EXPECT_EQ(list.payoutMethods->at(0).isDefault, true);
    EXPECT_EQ(list.payoutMethods->at(1).detailsMasked, "a***@b.ca");
    // An empty list means the server reported no methods. It must not equal an answer that left
    // the list out.
    EXPECT_NE(TundoCoders::decode<PayoutMethodsEnvelope>(R"({"payout_methods":[]})"),
              TundoCoders::decode<PayoutMethodsEnvelope>("{}"));
}

class PayoutEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(PayoutEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// Values go by position: type, bank_name, account_number, account_holder_name, email,
// paypal_email. The last two are easy to swap, and the etransfer and paypal rows tell them apart.
// The account number is text, so the leading zeros of 0012345678 survive, which a numeric field
// would lose.
const EncodeCase payoutEncodingBodies[] = {
    encodes("paypal",
            AddPayoutMethodRequest{"paypal", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "ana@example.ca"},
            R"({"type":"paypal","paypal_email":"ana@example.ca"})"),
    encodes("bank", AddPayoutMethodRequest{"bank", "RBC", "0012345678", "Ana Silva", std::nullopt, std::nullopt},
            R"({"type":"bank","bank_name":"RBC","account_number":"0012345678","account_holder_name":"Ana Silva"})"),
    encodes(
        "etransfer",
        AddPayoutMethodRequest{"etransfer", std::nullopt, std::nullopt, std::nullopt, "ana@example.ca", std::nullopt},
        R"({"type":"etransfer","email":"ana@example.ca"})")};
// These names end up in test names, so a new row needs a unique one without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Bodies, PayoutEncoding, testing::ValuesIn(payoutEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tundo
