// The transfer records declared beside the payments client: the payment
// configuration, intents and fees, the hourly check-in, check-out and charge
// records, and the billing view of an hourly agreement.
#include <gtest/gtest.h>

#include "TundoCoreNetwork/TundoPaymentsApi.h"
#include "tests/TundoCoreModel/RecordCases.h"

namespace tundo {
namespace {

using namespace record_cases;

// One fixture serves three tables: empty and null input, wrong types, and round trips. What is
// done with the JSON is part of the row, so the tables need no test bodies of their own.
class MoneyApiRecordDecoding : public ::testing::TestWithParam<DecodeCase> {};

// The row carries a function already bound to its record type, such as faultOf<CheckinResponse>,
// which lets one test body cover records of unrelated types. The outcome is compared as a whole
// text, so a row fixes the kind of fault and its place, not merely that decoding failed.
TEST_P(MoneyApiRecordDecoding, DecodesOrFailsTheWholeAnswer) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Every field of an answer is optional, a null is an absent field; every
// field of a body is required.
const DecodeCase emptyAndNullDecoding[] = {
    {faultOf<PaymentsConfigResponse>, "{}", "ok"},
    {faultOf<PaymentIntentResponse>, "{}", "ok"},
    {faultOf<FeeBreakdownPayload>, "{}", "ok"},
    {faultOf<SetupIntentResponse>, "{}", "ok"},
    {faultOf<SubscriptionIntentResponse>, "{}", "ok"},
    {faultOf<SubscriptionConfirmResponse>, "{}", "ok"},
    {faultOf<CheckinResponse>, "{}", "ok"},
    {faultOf<CheckoutResponse>, "{}", "ok"},
    {faultOf<HourlyChargeOutcome>, "{}", "ok"},
    {faultOf<HourlyQuoteResponse>, "{}", "ok"},
    {faultOf<RetryChargeResponse>, "{}", "ok"},
    {faultOf<AgreementBillingView>, "{}", "ok"},
    {faultOf<HelperSession>, "{}", "ok"},
    {faultOf<AgreementBillingViewEnvelope>, "{}", "ok"},
    {faultOf<AgreementBillingViewEnvelope>, R"({"agreement":{"unknown":1,"other":[true]}})", "ok"},
    {faultOf<PaymentIntentResponse>, R"({"fee_breakdown":null,"client_secret":null,"amount":null})", "ok"},
    {faultOf<CheckinResponse>, R"({"agreement":null})", "ok"},
    {faultOf<CheckoutResponse>, R"({"agreement":null,"charge":null})", "ok"},
    {faultOf<CheckoutResponse>, R"({"charge":{"breakdown":null}})", "ok"},
    {faultOf<HourlyQuoteResponse>, R"({"fee_breakdown":null})", "ok"},
    {faultOf<RetryChargeResponse>, R"({"fee_breakdown":null})", "ok"},
    {faultOf<TipIntentRequest>, R"({"amount":5,"currency":"CAD"})", "ok"},
    {faultOf<TipIntentRequest>, R"({"amount":5})", "key not found at currency"},
    {faultOf<SubscriptionIntentRequest>, R"({"tier_id":"pro","interval":"month"})", "key not found at requestKey"},
    {faultOf<SubscriptionConfirmRequest>, R"({"payment_intent_id":null})", "value not found at paymentIntentId"},
    {faultOf<CheckinRequest>, R"({"lat":1,"lng":2})", "ok"},
    {faultOf<CheckinRequest>, R"({"lng":2})", "key not found at lat"},
    {faultOf<CheckinRequest>, R"({"lat":1,"lng":null})", "value not found at lng"},
    {faultOf<CheckoutRequest>, R"({"lat":1,"lng":2,"final":false})", "ok"},
    {faultOf<CheckoutRequest>, R"({"lat":1,"lng":2})", "key not found at final"},
};
// The rows keep two faults apart: a required key that is missing gives "key not found", one that
// is present but null gives "value not found". For CheckinRequest, {"lng":2} fails at lat in the
// first way and {"lat":1,"lng":null} at lng in the second, while lat and lng alone are enough to
// pass. The place is named after the field of the record, so a missing request_key is reported as
// requestKey.
INSTANTIATE_TEST_SUITE_P(EmptyAndNull, MoneyApiRecordDecoding, ::testing::ValuesIn(emptyAndNullDecoding));

// A value of another JSON type fails the whole record, at any depth.
const DecodeCase wrongTypeDecoding[] = {
    {faultOf<PaymentsConfigResponse>, R"({"enabled":1})", "type mismatch at enabled"},
    {faultOf<PaymentsConfigResponse>, R"({"publishable_key":false})", "type mismatch at publishableKey"},
    {faultOf<PaymentIntentResponse>, R"({"amount":12.5})", "data corrupted at amount"},
    {faultOf<PaymentIntentResponse>, R"({"amount":"1250"})", "type mismatch at amount"},
    {faultOf<PaymentIntentResponse>, R"({"fee_breakdown":{"tax_cents":"3"}})",
     "type mismatch at feeBreakdown.taxCents"},
    {faultOf<PaymentIntentResponse>, R"({"fee_breakdown":[]})", "type mismatch at feeBreakdown"},
    {faultOf<FeeBreakdownPayload>, R"({"rates":{"platform_percent":"10"}})", "type mismatch at rates.platform_percent"},
    {faultOf<SubscriptionIntentResponse>, R"({"requires_payment":"false"})", "type mismatch at requiresPayment"},
    {faultOf<CheckinResponse>, R"({"distance_meters":"12"})", "type mismatch at distanceMeters"},
    {faultOf<CheckinResponse>, R"({"agreement":{"sessions":[{"duration_minutes":1.5}]}})",
     "data corrupted at agreement.sessions[0].durationMinutes"},
    {faultOf<CheckoutResponse>, R"({"final":"true"})", "type mismatch at final"},
    {faultOf<CheckoutResponse>, R"({"charge":{"breakdown":{"total_cents":1.5}}})",
     "data corrupted at charge.breakdown.totalCents"},
    {faultOf<HourlyQuoteResponse>, R"({"hourly_rate":"25"})", "type mismatch at hourlyRate"},
    {faultOf<RetryChargeResponse>, R"({"already_captured":0})", "type mismatch at alreadyCaptured"},
    {faultOf<AgreementBillingView>, R"({"min_billable_minutes":"60"})", "type mismatch at minBillableMinutes"},
    {faultOf<AgreementBillingView>, R"({"id":5})", "type mismatch at id"},
    {faultOf<AgreementBillingView>, R"({"sessions":{}})", "type mismatch at sessions"},
    {faultOf<AgreementBillingView>, R"({"sessions":[{"id":"s1"},{"checked_in_verified":"yes"}]})",
     "type mismatch at sessions[1].checkedInVerified"},
    {faultOf<AgreementBillingViewEnvelope>, R"({"agreement":{"fee_breakdown":{"rates":{"tax_percent":true}}}})",
     "type mismatch at agreement.feeBreakdown.rates.tax_percent"},
    {faultOf<AgreementBillingViewEnvelope>, R"({"agreement":"a1"})", "type mismatch at agreement"},
};
// Nothing is converted between JSON types: 1 is no flag and "1250" is no amount, and both are type
// mismatches. A number of the right type that does not fit a whole-number field, such as 12.5 for
// amount, is "data corrupted" instead. Paths count list elements from zero, so a fault in the
// second session reads sessions[1].checkedInVerified. Keys inside rates are data and appear as
// sent, as in rates.platform_percent.
INSTANTIATE_TEST_SUITE_P(WrongType, MoneyApiRecordDecoding, ::testing::ValuesIn(wrongTypeDecoding));

// Answers come back unchanged through an encoding and a second decoding.
const DecodeCase roundTrips[] = {
    {roundTripOf<PaymentIntentResponse>,
     R"({"client_secret":"pi_1_secret_x","amount":2600,"processing_fee_rate":0.029,"credits_applied":1.5,
         "fee_breakdown":{"subtotal_cents":2500,"rates":{"platform_percent":10,"Odd Key":0.5}},"paid_by_credits":false})",
     "ok"},
    {roundTripOf<CheckoutResponse>,
     R"({"checkout_id":"co1","final":true,"duration_minutes":95,
         "charge":{"outcome":"captured","billable_minutes":120,"breakdown":{"total_cents":6213}},
         "agreement":{"_id":"a1","hourly_rate":25,"max_billable_hours":7.5,"sessions":[],
                      "fee_breakdown":{"rates":{}}}})",
     "ok"},
    {roundTripOf<AgreementBillingViewEnvelope>,
     R"({"agreement":{"id":"a1","charge_status":"declined","last_decline_code":"insufficient_funds",
         "sessions":[{"id":"s1","checked_in_at":"2025-06-01T14:00:00Z","checked_out_at":null},
                     {"id":"s2","duration_minutes":30,"checked_in_verified":true}]}})",
     "ok"},
};
// The records must survive, not the text. The null checked_out_at of session s1 is read as absent
// and would be left out when written, and "_id" is read into id, yet the second decoding has to
// give the same record. The key "Odd Key" in rates checks that map keys are carried over
// untouched.
INSTANTIATE_TEST_SUITE_P(RoundTrip, MoneyApiRecordDecoding, ::testing::ValuesIn(roundTrips));

// Field names are converted between snake case and camel case, but the keys of rates are names
// chosen by the server. The sample mixes platform_percent and guaranteePercent to show that
// neither spelling is changed in either direction.
TEST(FeeBreakdownPayload, KeepsTheServersRateNamesBothWays) {
    const auto fees = TundoCoders::decode<FeeBreakdownPayload>(
        R"({"subtotal_cents":2500,"rates":{"platform_percent":10,"guaranteePercent":2.5},"fee_model_version":"v2"})");
    const std::map<std::string, double> rates{{"platform_percent", 10.0}, {"guaranteePercent", 2.5}};
    EXPECT_EQ(fees.rates, rates);
    EXPECT_EQ(fees.subtotalCents, 2500);
    EXPECT_EQ(fees.feeModelVersion, "v2");
    // The text differs from the input in one respect: rates is a std::map, which keeps its keys
    // sorted, so guaranteePercent is written before platform_percent. The whole rate is written as
    // 10, without a decimal point.
    EXPECT_EQ(TundoCoders::encode(fees),
              R"({"subtotal_cents":2500,"rates":{"guaranteePercent":2.5,"platform_percent":10},"fee_model_version":"v2"})");
}

// Both spellings fill the same field, so an answer may use either. The identifier of a billing
// view is also accepted as "_id".
TEST(PaymentRecords, ReadEitherSpellingOfATwoWordKey) {
    EXPECT_EQ(TundoCoders::decode<PaymentIntentResponse>(R"({"client_secret":"a"})").clientSecret, "a");
    EXPECT_EQ(TundoCoders::decode<PaymentIntentResponse>(R"({"clientSecret":"b"})").clientSecret, "b");
    EXPECT_EQ(TundoCoders::decode<RetryChargeResponse>(R"({"paymentIntentId":"pi"})").paymentIntentId, "pi");
    EXPECT_EQ(TundoCoders::decode<AgreementBillingView>(R"({"chargeStatus":"captured"})").chargeStatus, "captured");
    EXPECT_EQ(TundoCoders::decode<AgreementBillingView>(R"({"_id":"a1"})").id, "a1");

    // "checkin" is one word: only "checkin_id" and "checkinId" name the check-in.
    EXPECT_EQ(TundoCoders::decode<CheckinResponse>(R"({"checkin_id":"c1"})").checkinId, "c1");
    EXPECT_EQ(TundoCoders::decode<CheckinResponse>(R"({"checkinId":"c2"})").checkinId, "c2");
    // A third spelling is simply an unknown key. It raises no fault and the field stays absent, so
    // a misspelt key shows up as a missing value and not as an error.
    EXPECT_EQ(TundoCoders::decode<CheckinResponse>(R"({"check_in_id":"c3"})").checkinId, std::nullopt);
}

// The flags are optional booleans with three states. Code that reads them has to decide what an
// absent flag means, because decoding does not turn it into false.
TEST(PaymentRecords, KeepAnAbsentFlagApartFromFalse) {
    EXPECT_EQ(TundoCoders::decode<SubscriptionIntentResponse>("{}").requiresPayment, std::nullopt);
    EXPECT_EQ(TundoCoders::decode<SubscriptionIntentResponse>(R"({"requires_payment":false})").requiresPayment,
              false);
    // Equality has to see the difference as well: a record without the flag and one with false
    // must not compare equal.
    EXPECT_EQ(comparisonOf<PaymentsConfigResponse>("{}", R"({"enabled":false})"), "different");
    EXPECT_EQ(comparisonOf<CheckoutResponse>("{}", R"({"final":false})"), "different");
}

TEST(AgreementBillingView, ReadsWholeNumbersAsRatesAndTellsAnEmptySessionListFromNone) {
    const auto view = TundoCoders::decode<AgreementBillingView>(
        R"({"hourly_rate":25,"max_billable_hours":8,"sessions":[{"id":"s1","checked_in_at":"2025-06-01T14:00:00Z"},
            {"id":"s2","checked_out_at":null,"duration_minutes":45}]})");
    // A whole JSON number is accepted where the field is a double. The reverse is refused: a
    // duration_minutes of 1.5 fails as corrupted data.
    EXPECT_EQ(view.hourlyRate, 25.0);
    EXPECT_EQ(view.maxBillableHours, 8.0);
    // Both assertions guard the indexing below, first that the list is there and then that it has
    // two elements.
    ASSERT_TRUE(view.sessions.has_value());
    ASSERT_EQ(view.sessions->size(), 2u);
    // The first session has no checked_out_at key and the second has a null one; both must read as
    // absent.
    EXPECT_EQ((*view.sessions)[0].checkedOutAt, std::nullopt);
    EXPECT_EQ((*view.sessions)[1].checkedOutAt, std::nullopt);
    EXPECT_EQ((*view.sessions)[1].durationMinutes, 45);

    // An empty list says that there are no sessions, an absent one that nothing was said about
    // them, and equality keeps the two apart.
    EXPECT_EQ(comparisonOf<AgreementBillingView>(R"({"sessions":[]})", "{}"), "different");
    // The same two sessions in another order make a different view, so the list is compared by
    // position.
    EXPECT_EQ(comparisonOf<AgreementBillingView>(R"({"sessions":[{"id":"a"},{"id":"b"}]})",
                                                 R"({"sessions":[{"id":"b"},{"id":"a"}]})"),
              "different");
    // Records are compared after decoding, so the spelling of the key and the form of the number,
    // 25 or 25.0, make no difference.
    EXPECT_EQ(comparisonOf<AgreementBillingView>(R"({"hourly_rate":25})", R"({"hourlyRate":25.0})"), "equal");
}

// The order of arguments is not the order on the wire: make takes final before the photo and the
// notes, while the encoded body writes photo_url before final.
TEST(CheckoutRequest, TakesTheFinalFlagThirdAndTellsAPauseFromTheFinalCheckOut) {
    const CheckoutRequest made = CheckoutRequest::make(45.5, -73.6, true, "https://cdn.test/p.jpg", "done");
    EXPECT_EQ(made.lat, 45.5);
    EXPECT_EQ(made.lng, -73.6);
    EXPECT_EQ(made.final, true);
    EXPECT_EQ(made.photoUrl, "https://cdn.test/p.jpg");
    EXPECT_EQ(made.notes, "done");

    const CheckoutRequest pause = CheckoutRequest::make(45.5, -73.6, false, "https://cdn.test/p.jpg", "done");
    // The two requests differ in the final flag alone, so this fails if equality leaves that field
    // out.
    EXPECT_NE(made, pause);
    // Unequal values may share a hash in general, but this pair can differ only if final goes into
    // the hash.
    EXPECT_NE(hashValue(made), hashValue(pause));
}

// Encoding has a fixture of its own because its rows are of another type: they hold a value to
// write and the text expected, with no fault to report.
class MoneyApiRecordEncoding : public ::testing::TestWithParam<EncodeCase> {};

// The comparison is by exact text, so the order of keys, the form of numbers and the absence of
// spaces all count. Reordering the fields a record writes breaks these rows even though the JSON
// means the same.
TEST_P(MoneyApiRecordEncoding, WritesSnakeCaseKeysAndLeavesAbsentFieldsOut) {
    EXPECT_EQ(GetParam().encode(), GetParam().json);
}

// Each row wraps a value of its own record type into the common EncodeCase, with a name first.
// What is left out is the absent field and nothing else: the empty notes text, a latitude of 0, a
// final flag of false and an empty sessions list are all written. A record with no field set
// becomes {}. The answer records use designated initialisers, which must follow the order in which
// the fields are declared.
const EncodeCase moneyApiEncoding[] = {
    encodes("tip", TipIntentRequest{5, "CAD"}, R"({"amount":5,"currency":"CAD"})"),
    encodes("subscriptionIntent", SubscriptionIntentRequest{"pro", "month", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
            R"({"tier_id":"pro","interval":"month","request_key":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})"),
    encodes("subscriptionConfirm", SubscriptionConfirmRequest{"pi_1"}, R"({"payment_intent_id":"pi_1"})"),
    encodes("checkin", CheckinRequest{45.5017, -73.5673, std::nullopt, std::nullopt},
            R"({"lat":45.5017,"lng":-73.5673})"),
    encodes("checkinWithPhoto", CheckinRequest{0, 0, "https://cdn.test/p.jpg", ""},
            R"({"lat":0,"lng":0,"photo_url":"https://cdn.test/p.jpg","notes":""})"),
    encodes("pause", CheckoutRequest::make(1.5, 2.5, false, std::nullopt, std::nullopt),
            R"({"lat":1.5,"lng":2.5,"final":false})"),
    encodes("finalWithPhoto", CheckoutRequest::make(1.5, 2.5, true, "https://cdn.test/p.jpg", std::nullopt),
            R"({"lat":1.5,"lng":2.5,"photo_url":"https://cdn.test/p.jpg","final":true})"),
    encodes("intentAnswer", PaymentIntentResponse{.clientSecret = "cs", .total = 2600},
            R"({"client_secret":"cs","total":2600})"),
    encodes("emptySessions", AgreementBillingView{.id = "a1", .sessions = std::vector<HelperSession>{}},
            R"({"id":"a1","sessions":[]})"),
    encodes("charge",
            HourlyChargeOutcome{.outcome = "captured", .breakdown = FeeBreakdownPayload{.totalCents = 6213}},
            R"({"outcome":"captured","breakdown":{"total_cents":6213}})"),
    encodes("emptyEnvelope", AgreementBillingViewEnvelope{}, "{}"),
};
// The rows are read from the array, so a new body needs one more entry there and no change to the
// test.
INSTANTIATE_TEST_SUITE_P(Bodies, MoneyApiRecordEncoding, ::testing::ValuesIn(moneyApiEncoding));

}  // namespace
}  // namespace tundo
