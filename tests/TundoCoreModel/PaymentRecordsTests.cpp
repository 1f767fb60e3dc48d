/*
 * Checks how payment records are read from JSON, written back and compared, covering fees,
 * guarantee claims, payment methods and settings. Most cases are table rows: a row pairs JSON or a
 * built record with the helper for its type, and a parameterised test compares the helper's text
 * with the expected outcome. Decoding rows go through faultOf, encoding rows through
 * encodedRoundTrip, and comparing rows through comparisonOf, which also checks hashes. The plain
 * tests look at single fields where the outcome text would not show what was stored.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/PaymentRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// Two tables feed this one suite, so their instantiations need different prefixes to give distinct
// test names.
class PaymentDecoding : public testing::TestWithParam<DecodeCase> {};

// A fault deep inside an answer yields no record at all. The test sees the fault text and never a
// half-filled value.
TEST_P(PaymentDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Names under rates are map keys, so a fault path repeats them as sent: rates.platform_percent. A
// declared field is reported in camelCase instead, as task_amount becomes taskAmount. An empty
// rates object is accepted, but a null inside it is not, because a rate that is named must have a
// number. For cents, 12.5 is a number that does not fit an integer, hence data corrupted, while
// "1250" has the wrong type.
const DecodeCase paymentDecodingFeesAndGuarantee[] = {
    DecodeCase{faultOf<FeeBreakdownResponse>, R"({"rates":{}})", "ok"},
    DecodeCase{faultOf<FeeBreakdownResponse>, R"({"rates":{"platform_percent":5,"tax":null}})",
               "value not found at rates.tax"},
    DecodeCase{faultOf<FeeBreakdownResponse>, R"({"rates":{"platform_percent":"5"}})",
               "type mismatch at rates.platform_percent"},
    DecodeCase{faultOf<FeeBreakdownResponse>, R"({"rates":[5]})", "type mismatch at rates"},
    DecodeCase{faultOf<FeeBreakdownResponse>, R"({"task_amount":"40"})", "type mismatch at taskAmount"},
    DecodeCase{faultOf<GuaranteeBalanceResponse>, R"({"balance":12,"rate":"0.025"})", "type mismatch at rate"},
    DecodeCase{faultOf<GuaranteeClaimEnvelope>, R"({"claim":null})", "ok"},
    DecodeCase{faultOf<GuaranteeClaimEnvelope>, R"({"claim":{"amount_cents":12.5}})",
               "data corrupted at claim.amountCents"},
    DecodeCase{faultOf<GuaranteeClaimEnvelope>, R"({"claim":{"amount_cents":"1250"}})",
               "type mismatch at claim.amountCents"},
    DecodeCase{faultOf<GuaranteeClaimEnvelope>, R"({"claim":"gc_1"})", "type mismatch at claim"},
    DecodeCase{faultOf<GuaranteePoolEnvelope>, R"({"pool":{"balance":"100"}})", "type mismatch at pool.balance"}};
// ValuesIn copies the rows. Their string_view members still point at string literals, which last
// for the whole program.
INSTANTIATE_TEST_SUITE_P(FeesAndGuarantee, PaymentDecoding, testing::ValuesIn(paymentDecodingFeesAndGuarantee));

// One bad entry rejects the whole list: the first exp_month of 3 is fine, yet 3.5 in the second
// fails the answer at index 1. Flags are not converted, so 1, 0 and "true" are all refused as
// booleans. In AddPaymentMethodRequest the type must be present and not null, but its content is
// not checked, so an empty string passes.
const DecodeCase paymentDecodingMethodsAndSettings[] = {
    DecodeCase{faultOf<PaymentMethodsEnvelope>, R"({"payment_methods":[{"exp_month":3},{"exp_month":3.5}]})",
               "data corrupted at paymentMethods[1].expMonth"},
    DecodeCase{faultOf<PaymentMethodsEnvelope>, R"({"payment_methods":[{"exp_month":"03"}]})",
               "type mismatch at paymentMethods[0].expMonth"},
    DecodeCase{faultOf<PaymentMethodsEnvelope>, R"({"payment_methods":[{"is_default":1}]})",
               "type mismatch at paymentMethods[0].isDefault"},
    DecodeCase{faultOf<PaymentMethodsEnvelope>, R"({"payment_methods":[null]})",
               "value not found at paymentMethods[0]"},
    DecodeCase{faultOf<AddPaymentMethodRequest>, R"({"bank_name":"Desjardins"})", "key not found at type"},
    DecodeCase{faultOf<AddPaymentMethodRequest>, R"({"type":null})", "value not found at type"},
    DecodeCase{faultOf<AddPaymentMethodRequest>, R"({"type":""})", "ok"},
    DecodeCase{faultOf<PaymentMethodIdResponse>, R"({"saved":"true"})", "type mismatch at saved"},
    DecodeCase{faultOf<PaymentSettingsDoc>, R"({"min_task_amount":"1"})", "type mismatch at minTaskAmount"},
    DecodeCase{faultOf<PaymentSettingsDoc>, R"({"cancellation_fee_enabled":0})",
               "type mismatch at cancellationFeeEnabled"},
    DecodeCase{faultOf<BlockedUsersEnvelope>, R"({"blocked":[{"id":"u1"},{"photo_url":5}]})",
               "type mismatch at blocked[1].photoUrl"}};
INSTANTIATE_TEST_SUITE_P(MethodsAndSettings, PaymentDecoding, testing::ValuesIn(paymentDecodingMethodsAndSettings));

// Declared keys are matched in either spelling, but the keys of rates must not be. Converting them
// would turn platform_percent into platformPercent and rename the server's data.
TEST(FeeBreakdownResponse, RateNamesAreDataAndTravelUnconverted) {
    auto fees = TundoCoders::decode<FeeBreakdownResponse>(
        R"({"taskAmount":40,"buyerTotal":45.1,"rates":{"platform_percent":5,"guaranteePercent":2.5}})");
    EXPECT_EQ(fees.taskAmount, 40.0);
    // An exact comparison of doubles works here because nothing is computed: the text and the
    // literal hold the same decimal.
    EXPECT_EQ(fees.buyerTotal, 45.1);
    const std::map<std::string, double> rates{{"platform_percent", 5.0}, {"guaranteePercent", 2.5}};
    EXPECT_EQ(fees.rates, rates);
    // The rates come out in std::map order, so guaranteePercent precedes platform_percent although
    // it was sent second. Its camelCase stays, while taskAmount is written as task_amount.
    EXPECT_EQ(TundoCoders::encode(fees),
              R"({"task_amount":40,"buyer_total":45.1,"rates":{"guaranteePercent":2.5,"platform_percent":5}})");
}

// The input mixes spellings on purpose, and the output settles on one: _id becomes id and
// amountCents becomes amount_cents. Whole values are written without a decimal point, so
// credits_awarded is 3 even though the field compares with 3.0.
TEST(GuaranteeClaim, IsCountedInCents) {
    auto envelope = TundoCoders::decode<GuaranteeClaimEnvelope>(
        R"({"claim":{"_id":"gc_1","amountCents":1250,"credits_awarded":3,"currency":"CAD"}})");
    ASSERT_TRUE(envelope.claim);
    EXPECT_EQ(envelope.claim->id, "gc_1");
    EXPECT_EQ(envelope.claim->amountCents, 1250);
    EXPECT_EQ(envelope.claim->creditsAwarded, 3.0);
    EXPECT_EQ(TundoCoders::encode(envelope),
              R"({"claim":{"id":"gc_1","amount_cents":1250,"credits_awarded":3,"currency":"CAD"}})");
    // A claim sent as {} is present with nothing set. Comparing the optional with a GuaranteeClaim
    // also proves presence, since an empty optional never equals a value.
    auto empty = TundoCoders::decode<GuaranteeClaimEnvelope>(R"({"claim":{}})");
    EXPECT_EQ(empty.claim, GuaranteeClaim{});
    EXPECT_EQ(TundoCoders::decode<GuaranteePoolEnvelope>(R"({"pool":{}})").pool, GuaranteePool{});
}

// Each entry uses its own mix of spellings, so matching is done key by key and not once per
// answer. The first entry has no type, which a listed method may lack but AddPaymentMethodRequest
// may not.
TEST(PaymentMethod, ReadsEverySpellingOfItsKeys) {
    auto list = TundoCoders::decode<PaymentMethodsEnvelope>(
        R"({"paymentMethods":[{"_id":"pm_1","last4":"4242","exp_month":3,"isDefault":true},
                              {"id":"pm_2","type":"etransfer","email":"a@b.ca","is_default":false}]})");
    // A wrong count has to stop the test here, before the entries are accessed by index. The
    // reference below points into list and is valid as long as list is.
    ASSERT_EQ(list.paymentMethods->size(), 2u);
    const PaymentMethod& card = list.paymentMethods->at(0);
    EXPECT_EQ(card.id, "pm_1");
    EXPECT_EQ(card.last4, "4242");
    EXPECT_EQ(card.expMonth, 3);
    EXPECT_EQ(card.isDefault, true);
    EXPECT_EQ(list.paymentMethods->at(1).isDefault, false);
}

// A missing id is no fault, so a caller has to test paymentMethodId before using it, even when
// saved is true.
TEST(PaymentMethodIdResponse, AnAnswerWithoutIdKeepsTheFlag) {
    auto answer = TundoCoders::decode<PaymentMethodIdResponse>(R"({"saved":true})");
    EXPECT_FALSE(answer.paymentMethodId);
    EXPECT_EQ(answer.saved, true);
}

// Decoding {} and building a record by hand must give the same value and the same hash. Otherwise
// an empty answer would not match a stored record with nothing set.
TEST(PaymentSettingsDoc, AnEmptyAnswerEqualsTheBuiltRecordWithNothingSet) {
    PaymentSettingsDoc nothing{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    auto decoded = TundoCoders::decode<PaymentSettingsDoc>("{}");
    EXPECT_EQ(decoded, nothing);
    EXPECT_EQ(hashValue(decoded), hashValue(nothing));
    EXPECT_EQ(TundoCoders::decode<PaymentSettingsDoc>(R"({"poster_fee_percent":5})").posterFeePercent, 5.0);
}

class PaymentEncoding : public testing::TestWithParam<EncodeCase> {};

// Absent optionals leave out their key instead of writing null, so a null in the output fails the
// exact match.
TEST_P(PaymentEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// AddPaymentMethodRequest is filled by position: type, brand, last4, exp_month, exp_year,
// bank_name, email. Reordering its fields could still compile where types agree, but these texts
// would then show the value under the wrong key. In fallbackSettings the last value is unset, so
// ten of the eleven values are written.
const EncodeCase paymentEncodingBodies[] = {
    encodes(
        "bank",
        AddPaymentMethodRequest{"bank", std::nullopt, "6789", std::nullopt, std::nullopt, "Desjardins", std::nullopt},
        R"({"type":"bank","last4":"6789","bank_name":"Desjardins"})"),
    encodes("etransfer",
            AddPaymentMethodRequest{"etransfer", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                    "ana@example.ca"},
            R"({"type":"etransfer","email":"ana@example.ca"})"),
    encodes("card", AddPaymentMethodRequest{"card", "visa", "4242", 12, 2030, std::nullopt, std::nullopt},
            R"({"type":"card","brand":"visa","last4":"4242","exp_month":12,"exp_year":2030})"),
    encodes("fallbackSettings",
            PaymentSettingsDoc{5, 10, 5, 5000, "48 hours", "7 days", "2-3 business days", "12 months", true, 10,
                               std::nullopt},
            R"({"poster_fee_percent":5,"helper_fee_percent":10,"min_task_amount":5,"max_task_amount":5000,)"
            R"("auto_release_display":"48 hours","dispute_window_display":"7 days",)"
            R"("payout_display":"2-3 business days","credit_expiry_display":"12 months",)"
            R"("cancellation_fee_enabled":true,"cancellation_fee_percent":10})")};
// The row's name becomes part of the test name, so it must be unique in this table and contain
// just letters, digits or underscores. That is why fallbackSettings is a single word.
INSTANTIATE_TEST_SUITE_P(Bodies, PaymentEncoding, testing::ValuesIn(paymentEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

class PaymentComparing : public testing::TestWithParam<CompareCase> {};

// The outcome "equal" also requires matching hashes. Equal records with different hashes give a
// third text, which no row expects.
TEST_P(PaymentComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// The order of rate names does not count, but their spelling does: a_b and aB would collide if map
// keys were converted. Zero and minus zero compare equal as doubles though their bits differ, so
// the hash has to treat them alike. An empty rates, list or claim remains different from one that
// is absent, and null counts as absent.
const CompareCase paymentComparingPairs[] = {
    CompareCase{comparisonOf<FeeBreakdownResponse>, R"({"rates":{"a":1,"b":2}})", R"({"rates":{"b":2,"a":1}})",
                "equal"},
    CompareCase{comparisonOf<FeeBreakdownResponse>, R"({"rates":{}})", R"({})", "different"},
    CompareCase{comparisonOf<FeeBreakdownResponse>, R"({"rates":{"a_b":1}})", R"({"rates":{"aB":1}})", "different"},
    CompareCase{comparisonOf<PaymentSettingsDoc>, R"({"helper_fee_percent":0.0})", R"({"helper_fee_percent":-0.0})",
                "equal"},
    CompareCase{comparisonOf<PaymentMethodsEnvelope>, R"({"payment_methods":[]})", R"({"payment_methods":null})",
                "different"},
    CompareCase{comparisonOf<BlockedUsersEnvelope>, R"({"blocked":[]})", R"({})", "different"},
    CompareCase{comparisonOf<GuaranteeClaimEnvelope>, R"({"claim":{}})", R"({})", "different"}};
INSTANTIATE_TEST_SUITE_P(Pairs, PaymentComparing, testing::ValuesIn(paymentComparingPairs));

}  // namespace
}  // namespace tundo
