/*
 * Checks how agreements and the records nested in them, from expenses and schedules to trust
 * figures, are decoded, compared and, for several of them, encoded. Decoding tables feed JSON to a
 * whole answer or to one nested record and expect "ok" or the failure with its full path.
 * Standalone tests then look at individual fields, at keys accepted in two spellings and at the
 * text written back. Comparison rows take two JSON texts and state whether the records they
 * describe are equal.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/AgreementRecords.h"
#include "TundoCoreModel/TrustRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// One record that does not fit, however deep, fails the agreement and the
// whole list answer that carries it.
class AgreementDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(AgreementDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The path leads from the envelope down to the value that failed. In the third row agreements[0]
// fits, but 12.5 in the second element is not a whole number of credits, so the answer fails at
// agreements[1].finalCredits. The list itself may be missing or null, yet a null element inside it
// is an error. An expense must have an id, so {"amount":3} fails even though the expense before it
// was complete.
const DecodeCase agreementDecodingLists[] = {
    DecodeCase{faultOf<AgreementsEnvelope>, R"({})", "ok"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":null})", "ok"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"final_price":12},{"final_credits":12.5}]})",
               "data corrupted at agreements[1].finalCredits"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"expenses":[{"id":"x1"},{"amount":3}]}]})",
               "key not found at agreements[0].expenses[1].id"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"expenses":[{"id":null}]}]})",
               "value not found at agreements[0].expenses[0].id"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"claim":{"amount_cents":15.5}}]})",
               "data corrupted at agreements[0].claim.amountCents"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"tip":{"amount":"5"}}]})",
               "type mismatch at agreements[0].tip.amount"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"completion_requested":1}]})",
               "type mismatch at agreements[0].completionRequested"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"terms":{"location":{"exact_address":5}}}]})",
               "type mismatch at agreements[0].terms.location.exactAddress"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[{"helper":{"trust":{"vouch_yes":"3"}}}]})",
               "type mismatch at agreements[0].helper.trust.vouchYes"},
    DecodeCase{faultOf<AgreementsEnvelope>, R"({"agreements":[null]})", "value not found at agreements[0]"}};
INSTANTIATE_TEST_SUITE_P(Lists, AgreementDecoding, testing::ValuesIn(agreementDecodingLists));

// Unlike the list, the single agreement may not be null. Its own fields may all be missing, so {}
// is accepted, and so are a null task and a null comment inside a review.
const DecodeCase agreementDecodingSingle[] = {
    DecodeCase{faultOf<AgreementEnvelope>, R"({"agreement":{}})", "ok"},
    DecodeCase{faultOf<AgreementEnvelope>, R"({"agreement":null})", "value not found at agreement"},
    DecodeCase{faultOf<AgreementEnvelope>, R"({"agreement":{"task":null,"review":{"comment":null}}})", "ok"},
    DecodeCase{faultOf<AgreementEnvelope>, R"({"agreement":{"terms":"fixed"}})", "type mismatch at agreement.terms"}};
INSTANTIATE_TEST_SUITE_P(Single, AgreementDecoding, testing::ValuesIn(agreementDecodingSingle));

// These records are decoded on their own, so paths start at the record's own fields and not at an
// agreement. Worker counts must be whole, and required must be a real boolean, not the text
// "true". A null average rating is accepted beside a review count.
const DecodeCase agreementDecodingSchedule[] = {
    DecodeCase{faultOf<AgreementSchedule>, R"({"selected_slot_ids":null})", "ok"},
    DecodeCase{faultOf<AgreementSchedule>, R"({"proposals":[{"required_workers":2.5}]})",
               "data corrupted at proposals[0].requiredWorkers"},
    DecodeCase{faultOf<AgreementSchedule>, R"({"proposals":[{"required":"true"}]})",
               "type mismatch at proposals[0].required"},
    DecodeCase{faultOf<AgreementSchedule>, R"({"proposals":[{"claims":[{"helper_id":7}]}]})",
               "type mismatch at proposals[0].claims[0].helperId"},
    DecodeCase{faultOf<AgreementExtension>, R"({"added_minutes":"30"})", "type mismatch at addedMinutes"},
    DecodeCase{faultOf<TrustInfo>, R"({"vouch_yes":"3"})", "type mismatch at vouchYes"},
    DecodeCase{faultOf<TrustInfo>, R"({"avg_rating":null,"review_count":2})", "ok"}};
INSTANTIATE_TEST_SUITE_P(ScheduleAndTrust, AgreementDecoding, testing::ValuesIn(agreementDecodingSchedule));

TEST(AgreementEnvelope, AnEmptyAgreementHasEveryFieldAbsent) {
    auto envelope = TundoCoders::decode<AgreementEnvelope>(R"({"agreement":{}})");
    // A default-built document has no field set, so equality here shows that decoding {} fills in
    // no defaults.
    EXPECT_EQ(envelope.agreement, AgreementDocument{});
    auto withNulls = TundoCoders::decode<AgreementDocument>(R"({"task":null,"completion_requested":false})");
    EXPECT_FALSE(withNulls.task);
    // An empty optional never equals false, so this passes only if the false that was sent has
    // been kept as a value.
    EXPECT_EQ(withNulls.completionRequested, false);
    // The price is a floating-point field and takes 12 as 12.0, while fractional credits are
    // refused in the list table.
    EXPECT_EQ(TundoCoders::decode<AgreementDocument>(R"({"final_price":12})").finalPrice, 12.0);
}

TEST(AgreementLocation, IsReadUnderEitherSpelling) {
    // A missing key and an explicit null both leave the address absent.
    EXPECT_FALSE(TundoCoders::decode<AgreementLocation>("{}").exactAddress);
    EXPECT_FALSE(TundoCoders::decode<AgreementLocation>(R"({"exact_address":null})").exactAddress);
    EXPECT_EQ(TundoCoders::decode<AgreementLocation>(R"({"exactAddress":"12 Rue Rachel"})").exactAddress,
              "12 Rue Rachel");
}

TEST(AgreementFollowUps, EmptyObjectsDecodeToEmptyRecordsAndBack) {
    // Getting "{}" back shows that absent fields are left out and not written as null.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AgreementClaim>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AgreementDispute>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AgreementTip>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AgreementReview>("{}")), "{}");
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<TaskVouchDocument>("{}")), "{}");
    // The null comment is read as absent, so it is not written back and only the rating remains.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<AgreementReview>(R"({"rating":4,"comment":null})")),
              R"({"rating":4})");
}

TEST(AgreementExpense, KeepsItsIdentityAndLeavesApprovalAsSent) {
    // The id arrives as "_id" and the billing flag in camel case. Both are read, but the encoder
    // below writes "id" and "bill_to_client".
    auto expense = TundoCoders::decode<AgreementExpense>(R"({"_id":"x1","amount":12.5,"billToClient":true})");
    EXPECT_EQ(expense.id, "x1");
    EXPECT_EQ(expense.billToClient, true);
    EXPECT_FALSE(expense.approvalStatus);  // only the screens read an absent status as pending
    EXPECT_EQ(TundoCoders::encode(expense), R"({"id":"x1","amount":12.5,"bill_to_client":true})");
}

TEST(AgreementScheduleSlot, ReadsIdsAndClaimsUnderEitherSpelling) {
    // The two claims spell the helper's key differently within one list, so the spelling has to be
    // resolved for each object separately.
    auto schedule = TundoCoders::decode<AgreementSchedule>(
        R"({"proposals":[{"_id":"s1","remaining_workers":0,"required":false,"claims":[{"helper_id":"h1"},{"helperId":"h2"}]}]})");
    // This reference points into schedule, which must stay alive and unchanged while slot is used.
    const AgreementScheduleSlot& slot = schedule.proposals->front();
    EXPECT_EQ(slot.id, "s1");
    // Zero remaining workers is a value of its own; an absent count would not compare equal to 0.
    EXPECT_EQ(slot.remainingWorkers, 0);
    EXPECT_EQ(slot.required, false);
    EXPECT_EQ(slot.claims->at(0).helperId, "h1");
    EXPECT_EQ(slot.claims->at(1).helperId, "h2");
    // Only two fields are set on this slot, so the encoded text must hold exactly two keys and
    // nothing for the counts, flags or claims.
    AgreementScheduleSlot brief;
    brief.id = "s1";
    brief.startAt = "2025-05-01T14:00:00Z";
    EXPECT_EQ(TundoCoders::encode(brief), R"({"id":"s1","start_at":"2025-05-01T14:00:00Z"})");
}

TEST(AgreementExtension, CountsMinutesAndMoneyInUnits) {
    // The amount 10 is read as 10.0 and written back as 10, with no scaling in either direction.
    auto extension = TundoCoders::decode<AgreementExtension>(R"({"_id":"e1","added_minutes":30,"added_amount":10})");
    EXPECT_EQ(extension.id, "e1");
    EXPECT_EQ(extension.addedAmount, 10.0);
    EXPECT_EQ(TundoCoders::encode(extension), R"({"id":"e1","added_minutes":30,"added_amount":10})");
}

class AgreementComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(AgreementComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// An empty list differs from a missing one, but a null field equals a missing one, as the last row
// shows for vouch_no. Negative zero equals zero even inside a list element. Claims are compared in
// order, so the same two helpers swapped make a different slot.
const CompareCase agreementComparingPairs[] = {
    CompareCase{comparisonOf<AgreementsEnvelope>, R"({"agreements":[]})", R"({})", "different"},
    CompareCase{comparisonOf<AgreementsEnvelope>, R"({"agreements":[{"final_price":-0.0}]})",
                R"({"agreements":[{"final_price":0}]})", "equal"},
    CompareCase{comparisonOf<AgreementExpense>, R"({"id":"x1","amount":5})", R"({"id":"x1","amount":6})",
                "different"},
    CompareCase{comparisonOf<AgreementScheduleSlot>, R"({"claims":[{"helper_id":"a"},{"helper_id":"b"}]})",
                R"({"claims":[{"helper_id":"b"},{"helper_id":"a"}]})", "different"},
    CompareCase{comparisonOf<AgreementExtension>, R"({"added_amount":0.0})", R"({"added_amount":-0.0})", "equal"},
    CompareCase{comparisonOf<TrustInfo>, R"({})", R"({"vouch_no":null})", "equal"}};
INSTANTIATE_TEST_SUITE_P(Pairs, AgreementComparing, testing::ValuesIn(agreementComparingPairs));

}  // namespace
}  // namespace tundo
