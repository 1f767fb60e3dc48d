/*
 * Checks that receipts keep their cents, signs, nested parties and absent fields when read from
 * JSON and written again. Fault rows decode single and listed receipts and compare the path of the
 * first bad value, while comparing rows decode two texts and check equality together with hashes.
 * The plain tests follow one full receipt and one sparse receipt field by field.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/ReceiptRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

class ReceiptDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(ReceiptDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// ReceiptDetailEnvelope needs its receipt, so a missing key and a null are separate faults.
// ReceiptsEnvelope accepts null for its list. A negative amount is valid: in the line_items row,
// -300 passes and the quoted "5" at index 1 is what fails.
const DecodeCase receiptDecodingAnswers[] = {
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({"receipt":{}})", "ok"},
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({})", "key not found at receipt"},
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({"receipt":null})", "value not found at receipt"},
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({"receipt":{"amount_cents":12.5}})",
               "data corrupted at receipt.amountCents"},
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({"receipt":{"voided":"true"}})", "type mismatch at receipt.voided"},
    DecodeCase{faultOf<ReceiptDetailEnvelope>, R"({"receipt":{"seller":"Ana"}})", "type mismatch at receipt.seller"},
    DecodeCase{faultOf<ReceiptsEnvelope>,
               R"({"receipts":[{"line_items":[{"amount_cents":-300},{"amount_cents":"5"}]}]})",
               "type mismatch at receipts[0].lineItems[1].amountCents"},
    DecodeCase{faultOf<ReceiptsEnvelope>, R"({"receipts":[{},{"total_cents":1.5}]})",
               "data corrupted at receipts[1].totalCents"},
    DecodeCase{faultOf<ReceiptsEnvelope>, R"({"receipts":null})", "ok"}};
INSTANTIATE_TEST_SUITE_P(Answers, ReceiptDecoding, testing::ValuesIn(receiptDecodingAnswers));

// The sample adds up: 1250 plus a fee of 125 minus credits of 300 gives 1075. The credit has to
// stay negative, since losing its sign would break that sum.
TEST(ReceiptDoc, CarriesCentsAndSignedLineItems) {
    auto detail = TundoCoders::decode<ReceiptDetailEnvelope>(
        R"({"receipt":{"_id":"r1","receiptNumber":"R-0001","kind":"payment","userId":"u1",)"
        R"("seller":{"user_id":"h1","displayName":"Ana"},"task_title_snapshot":"Lawn",)"
        R"("amount_cents":1250,"line_items":[{"label":"Platform fee","amount_cents":125},)"
        R"({"label":"Promo credits applied","amountCents":-300}],"total_cents":1075,"voided":false}})");
    const ReceiptDoc& receipt = detail.receipt;
    EXPECT_EQ(receipt.id, "r1");
    EXPECT_EQ(receipt.receiptNumber, "R-0001");
    EXPECT_EQ(receipt.userId, "u1");
    EXPECT_EQ(receipt.seller, (ReceiptOtherUser{"h1", "Ana"}));
    EXPECT_FALSE(receipt.otherUser);
    EXPECT_EQ(receipt.taskTitleSnapshot, "Lawn");
    EXPECT_EQ(receipt.amountCents, 1250);
    // The count is asserted first because the next check reads the second entry.
    ASSERT_EQ(receipt.lineItems->size(), 2u);
    EXPECT_EQ(receipt.lineItems->at(1).amountCents, -300);
    EXPECT_EQ(receipt.voided, false);
    (void)encodedRoundTrip(receipt);
}

// A null seller or voided is read as absent, so neither key returns in the output, not even as
// null.
TEST(ReceiptDoc, WritesOnlyWhatItHolds) {
    auto receipt = TundoCoders::decode<ReceiptDoc>(R"({"id":"r1","total_cents":1075,"seller":null,"voided":null})");
    EXPECT_EQ(TundoCoders::encode(receipt), R"({"id":"r1","total_cents":1075})");
    EXPECT_EQ(TundoCoders::decode<ReceiptDoc>(R"({"seller":{}})").seller, ReceiptOtherUser{});
}

class ReceiptComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(ReceiptComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// A voided of false is a statement by the server and differs from null. Line items compare by
// position. In the last pair, 100 and 100.0 are the same whole number, so both the spelling of the
// key and the decimal point must make no difference to equality or hash.
const CompareCase receiptComparingPairs[] = {
    CompareCase{comparisonOf<ReceiptDoc>, R"({"voided":false})", R"({"voided":null})", "different"},
    CompareCase{comparisonOf<ReceiptDoc>, R"({"line_items":[]})", R"({})", "different"},
    CompareCase{comparisonOf<ReceiptDoc>, R"({"line_items":[{"label":"a"},{"label":"b"}]})",
                R"({"line_items":[{"label":"b"},{"label":"a"}]})", "different"},
    CompareCase{comparisonOf<ReceiptsEnvelope>, R"({"receipts":[]})", R"({"receipts":null})", "different"},
    CompareCase{comparisonOf<ReceiptDetailEnvelope>, R"({"receipt":{"amount_cents":100}})",
                R"({"receipt":{"amountCents":100.0}})", "equal"}};
INSTANTIATE_TEST_SUITE_P(Pairs, ReceiptComparing, testing::ValuesIn(receiptComparingPairs));

}  // namespace
}  // namespace tundo
