/*
 * Checks how the request bodies and answers around an agreement are read from JSON, written back
 * and compared. Most checks are table rows: each pairs a function chosen for one record type with
 * its JSON and the expected text, so records of unrelated types share one parameterised test body.
 * Decoding rows expect "ok" or a failure with its path, encoding rows the exact JSON, comparing
 * rows "equal" or "different". The standalone tests cover what a row cannot show, such as single
 * field values after decoding or a throw while encoding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordCases.h"
#include "TundoCoreModel/AgreementActionRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// ---- Decoding: required fields, types and the keys they are read from ------

class AgreementActionDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(AgreementActionDecoding, FailsOnlyWhereAFieldDoesNotFit) {
    // The outcome names both the kind of failure and the path where it happened, so a row fails if
    // decoding stops for another reason or at another field.
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Paths use the field's camel-case name even where the JSON key is snake case:
// {"exact_address":null} is reported at exactAddress. A missing key gives "key not found", an
// explicit null "value not found" and a quoted number "type mismatch". Minutes are whole: 30.5 has
// a fraction and 9223372036854775808 is one above the largest signed 64-bit integer, so both are
// "data corrupted". List elements count from zero, so the null in ["a",null] is at slotIds[1]. An
// optional field such as note may be missing but must still have the right type.
const DecodeCase agreementActionDecodingBodies[] = {
    DecodeCase{faultOf<ShareAddressRequest>, R"({})", "key not found at exactAddress"},
    DecodeCase{faultOf<ShareAddressRequest>, R"({"exact_address":null})", "value not found at exactAddress"},
    DecodeCase{faultOf<ShareAddressRequest>, R"({"exactAddress":"12 Rue Rachel"})", "ok"},
    DecodeCase{faultOf<GeoUpdateRequest>, R"({"lat":45})", "key not found at lng"},
    DecodeCase{faultOf<GeoUpdateRequest>, R"({"lat":null,"lng":-73})", "value not found at lat"},
    DecodeCase{faultOf<GeoUpdateRequest>, R"({"lat":"45","lng":-73})", "type mismatch at lat"},
    DecodeCase{faultOf<AgreementCapEditRequest>, R"({"maxSpend":"40"})", "type mismatch at maxSpend"},
    DecodeCase{faultOf<ExtensionRequest>, R"({"added_minutes":30.5,"added_amount":1})",
               "data corrupted at addedMinutes"},
    DecodeCase{faultOf<ExtensionRequest>, R"({"added_minutes":9223372036854775808,"added_amount":1})",
               "data corrupted at addedMinutes"},
    DecodeCase{faultOf<ExtensionRequest>, R"({"added_amount":40})", "key not found at addedMinutes"},
    DecodeCase{faultOf<ExtensionRequest>, R"({"added_minutes":30,"added_amount":40,"note":7})",
               "type mismatch at note"},
    DecodeCase{faultOf<ExtensionIdRequest>, R"({"extension":"e1"})", "key not found at extensionId"},
    DecodeCase{faultOf<ScheduleAddRequest>, R"({"start_at":"2025-05-01T14:00:00Z"})", "key not found at endAt"},
    DecodeCase{faultOf<SlotIdRequest>, R"({"slotId":"s1"})", "ok"},
    DecodeCase{faultOf<ScheduleSelectRequest>, R"({})", "key not found at slotIds"},
    DecodeCase{faultOf<ScheduleSelectRequest>, R"({"slot_ids":[]})", "ok"},
    DecodeCase{faultOf<ScheduleSelectRequest>, R"({"slot_ids":["a",null]})", "value not found at slotIds[1]"},
    DecodeCase{faultOf<ScheduleSelectRequest>, R"({"slot_ids":["a",2]})", "type mismatch at slotIds[1]"},
    DecodeCase{faultOf<NoShowRequest>, R"({})", "key not found at who"},
    DecodeCase{faultOf<RefundRequest>, R"({})", "key not found at reason"},
    DecodeCase{faultOf<model::CheckoutRequest>, R"({"success_url":"tundo://ok"})", "key not found at cancelUrl"},
    DecodeCase{faultOf<ExtensionCheckoutRequest>, R"({"success_url":"a","cancel_url":"b"})",
               "key not found at extensionId"},
    DecodeCase{faultOf<ExtensionVerifyRequest>, R"({"session_id":"cs_1"})", "key not found at extensionId"}};
// Without a name generator googletest numbers the rows by position, so a row inserted in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Bodies, AgreementActionDecoding, testing::ValuesIn(agreementActionDecodingBodies));

// Answers are more lenient than bodies: a missing or null field is accepted. A value that is
// present must still fit, with no conversion, so the text "true" and the number 1 are both refused
// as booleans.
const DecodeCase agreementActionDecodingAnswers[] = {
    DecodeCase{faultOf<LiveLocationEnvelope>, R"({"available":false,"reason":"stale"})", "ok"},
    DecodeCase{faultOf<LiveLocationEnvelope>, R"({"available":"true","lat":45})", "type mismatch at available"},
    DecodeCase{faultOf<LiveLocationEnvelope>, R"({"available":true,"lat":"45.5"})", "type mismatch at lat"},
    DecodeCase{faultOf<RefundEnvelope>, R"({})", "ok"},
    DecodeCase{faultOf<RefundEnvelope>, R"({"dispute_status":null})", "ok"},
    DecodeCase{faultOf<RefundEnvelope>, R"({"dispute_status":5})", "type mismatch at disputeStatus"},
    DecodeCase{faultOf<CheckoutEnvelope>, R"({"paid_with_credits":1})", "type mismatch at paidWithCredits"}};
INSTANTIATE_TEST_SUITE_P(Answers, AgreementActionDecoding, testing::ValuesIn(agreementActionDecodingAnswers));

TEST(LiveLocationEnvelope, KeepsWhatArrivedAndNothingElse) {
    // The key "extra" matches no field and is ignored instead of failing the answer.
    auto stale = TundoCoders::decode<LiveLocationEnvelope>(R"({"available":false,"reason":"stale","extra":1})");
    EXPECT_EQ(stale.available, false);
    EXPECT_EQ(stale.reason, "stale");
    // These are optionals, so the chain tests presence and not value: a latitude of 0 would count
    // as present.
    EXPECT_FALSE(stale.lat || stale.lng || stale.updatedAt || stale.displayName);

    auto live = TundoCoders::decode<LiveLocationEnvelope>(
        R"({"available":true,"lat":45,"lng":-73.58,"updated_at":"2025-05-01T14:00:00Z","displayName":"Ana"})");
    // The whole number 45 in the JSON is accepted for a floating-point field.
    EXPECT_EQ(live.lat, 45.0);
    EXPECT_EQ(live.lng, -73.58);
    EXPECT_EQ(live.displayName, "Ana");
    // The text is compared character by character, so key order and number format count. The name
    // was read from displayName but goes out as display_name, 45 is written without a decimal
    // part, and the absent reason gets no key.
    EXPECT_EQ(TundoCoders::encode(live),
              R"({"available":true,"lat":45,"lng":-73.58,"updated_at":"2025-05-01T14:00:00Z","display_name":"Ana"})");
}

TEST(RefundEnvelope, ReadsEitherSpellingOfItsKeys) {
    // The camel-case spelling is tried here and the snake-case one just below; both must fill the
    // same field.
    EXPECT_EQ(TundoCoders::decode<RefundEnvelope>(R"({"disputeStatus":"open"})").disputeStatus, "open");
    auto refused = TundoCoders::decode<RefundEnvelope>(R"({"dispute_status":"none","error":"Too late"})");
    EXPECT_EQ(refused.disputeStatus, "none");
    EXPECT_EQ(refused.error, "Too late");
}

// ---- Every request body goes out as its fields and comes back equal --------

class AgreementActionEncoding : public testing::TestWithParam<EncodeCase> {};

// Comparing whole strings also catches an extra key, a changed key order or a null written for an
// absent field.
TEST_P(AgreementActionEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// An absent optional leaves its key out, while an empty or zero value is still written: a note of
// std::nullopt gives no "note", but "" gives "note":"". An empty slot list is written as [], slots
// keep the order they were given in, and quotes inside a reason are escaped.
const EncodeCase agreementActionEncodingBodies[] = {
    encodes("emptyAddress", ShareAddressRequest{""}, R"({"exact_address":""})"),
    encodes("position", GeoUpdateRequest{45.5017, -73.5673}, R"({"lat":45.5017,"lng":-73.5673})"),
    encodes("zeroPosition", GeoUpdateRequest{0, 0}, R"({"lat":0,"lng":0})"),
    encodes("cap", AgreementCapEditRequest{150.25}, R"({"max_spend":150.25})"),
    encodes("extensionWithoutNote", ExtensionRequest{30, 25.5, std::nullopt},
            R"({"added_minutes":30,"added_amount":25.5})"),
    encodes("extensionWithEmptyNote", ExtensionRequest{30, 0, ""},
            R"({"added_minutes":30,"added_amount":0,"note":""})"),
    encodes("extensionId", ExtensionIdRequest{"ext_1"}, R"({"extension_id":"ext_1"})"),
    encodes("slot", ScheduleAddRequest{"2025-05-01T14:00:00Z", "2025-05-01T16:00:00Z", std::nullopt},
            R"({"start_at":"2025-05-01T14:00:00Z","end_at":"2025-05-01T16:00:00Z"})"),
    encodes("slotId", SlotIdRequest{"s1"}, R"({"slot_id":"s1"})"),
    encodes("noSlots", ScheduleSelectRequest{{}}, R"({"slot_ids":[]})"),
    encodes("slotsInOrder", ScheduleSelectRequest{{"s2", "s1"}}, R"({"slot_ids":["s2","s1"]})"),
    encodes("noShow", NoShowRequest{"helper"}, R"({"who":"helper"})"),
    encodes("refund", RefundRequest{"Nobody came \"at all\""}, R"({"reason":"Nobody came \"at all\""})"),
    encodes("checkoutWithoutCredits",
            model::CheckoutRequest{"https://tundo.ca/ok", "tundo://stripe-return", std::nullopt},
            R"({"success_url":"https://tundo.ca/ok","cancel_url":"tundo://stripe-return"})"),
    encodes("checkoutWithCredits", model::CheckoutRequest{"a", "b", 2.5},
            R"({"success_url":"a","cancel_url":"b","credits_to_apply":2.5})"),
    encodes("extensionCheckout", ExtensionCheckoutRequest{"ext_1", "a", "b"},
            R"({"extension_id":"ext_1","success_url":"a","cancel_url":"b"})"),
    encodes("extensionVerify", ExtensionVerifyRequest{"cs_1", "ext_1"},
            R"({"session_id":"cs_1","extension_id":"ext_1"})")};
// The row's name becomes the last part of the test name. Googletest needs these to be unique and
// made of letters, digits or underscores, hence names without spaces.
INSTANTIATE_TEST_SUITE_P(Bodies, AgreementActionEncoding, testing::ValuesIn(agreementActionEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GeoUpdateRequest, APositionThatIsNoNumberIsNeverSent) {
    // JSON has no way to write NaN or an infinity, so encoding has to throw instead of producing
    // text.
    for (double bad :
         {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // One coordinate is bad at a time and the other is valid, so a check on just one of the
        // two fields would not pass.
        EXPECT_THROW((void)TundoCoders::encode(GeoUpdateRequest{45, bad}), EncodingError);
        EXPECT_THROW((void)TundoCoders::encode(GeoUpdateRequest{bad, -73}), EncodingError);
    }
}

// ---- Equality and hashing ---------------------------------------------------

class AgreementActionComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(AgreementActionComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// 0.0 and -0.0 compare equal although their bits differ, so a hash taken from the raw bits would
// separate equal records. Minutes written as 30.0 read as the whole number 30. An empty note
// differs from no note, false differs from absent or null, and slot ids in another order make a
// different request.
const CompareCase agreementActionComparingPairs[] = {
    CompareCase{comparisonOf<GeoUpdateRequest>, R"({"lat":0.0,"lng":1})", R"({"lat":-0.0,"lng":1})", "equal"},
    CompareCase{comparisonOf<AgreementCapEditRequest>, R"({"max_spend":0.0})", R"({"max_spend":-0.0})", "equal"},
    CompareCase{comparisonOf<ExtensionRequest>, R"({"added_minutes":30,"added_amount":40})",
                R"({"added_minutes":30.0,"added_amount":40.0})", "equal"},
    CompareCase{comparisonOf<ExtensionRequest>, R"({"added_minutes":30,"added_amount":40})",
                R"({"added_minutes":30,"added_amount":40,"note":""})", "different"},
    CompareCase{comparisonOf<ScheduleSelectRequest>, R"({"slot_ids":["a","b"]})", R"({"slot_ids":["b","a"]})",
                "different"},
    CompareCase{comparisonOf<CheckoutEnvelope>, R"({"paid_with_credits":false})", R"({})", "different"},
    CompareCase{comparisonOf<LiveLocationEnvelope>, R"({"available":false})", R"({"available":null})", "different"}};
INSTANTIATE_TEST_SUITE_P(Pairs, AgreementActionComparing, testing::ValuesIn(agreementActionComparingPairs));

}  // namespace
}  // namespace tundo
