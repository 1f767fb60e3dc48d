/*
 * Pins the JSON form of the invoice records: which texts decode, which fault a bad one reports,
 * and what text a record is written back as. Each decoding row pairs an instance of a template
 * helper with JSON and an expected outcome string, so one parameterised body can serve several
 * record types. Encoding rows run the other way, from a built record to its text, and comparison
 * rows decode two texts and compare the results. Expected JSON is matched as a whole string, so
 * key order and spacing count as part of the result.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/InvoiceRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// Stateless fixture; it exists so that the Answers and Bodies tables both run through the single
// test body below.
class InvoiceDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(InvoiceDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// Fault paths use the C++ field names, so a bad amount_cents is reported as amountCents. A string
// where a number belongs is a type mismatch, while a number that does not fit whole cents is
// corrupted data: 25.5 has a fraction, and 1e19 lies above the signed 64-bit maximum of about
// 9.22e18. The invoice and its id must be present and non-null, whereas a null invoices list is
// accepted.
const DecodeCase invoiceDecodingAnswers[] = {
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":"inv_1"}})", "ok"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"pay_url":"https://pay"})", "key not found at invoice"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":null})", "value not found at invoice"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"amount_cents":2500}})", "key not found at invoice.id"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":null}})", "value not found at invoice.id"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":"i","amount_cents":25.5}})",
               "data corrupted at invoice.amountCents"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":"i","amount_cents":"2500"}})",
               "type mismatch at invoice.amountCents"},
    DecodeCase{faultOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":"i","platform_fee_cents":1e19}})",
               "data corrupted at invoice.platformFeeCents"},
    DecodeCase{faultOf<DirectInvoicesListEnvelope>, R"({"invoices":[{"id":"a"},{"status":"paid"}]})",
               "key not found at invoices[1].id"},
    DecodeCase{faultOf<DirectInvoicesListEnvelope>, R"({"invoices":null})", "ok"}};
INSTANTIATE_TEST_SUITE_P(Answers, InvoiceDecoding, testing::ValuesIn(invoiceDecodingAnswers));

// The long negative amount is one below the smallest signed 64-bit integer, so it tests the lower
// limit as 1e19 tests the upper one above. The string "true" is refused instead of being converted
// to a boolean.
const DecodeCase invoiceDecodingBodies[] = {
    DecodeCase{faultOf<CreateDirectInvoiceRequest>, R"({"description":"Lawn"})", "key not found at amountCents"},
    DecodeCase{faultOf<CreateDirectInvoiceRequest>, R"({"description":"Lawn","amount_cents":25.5})",
               "data corrupted at amountCents"},
    DecodeCase{faultOf<CreateDirectInvoiceRequest>, R"({"description":"Lawn","amount_cents":-9223372036854775809})",
               "data corrupted at amountCents"},
    DecodeCase{faultOf<ConfirmDirectInvoiceCancellationRequest>, R"({})", "key not found at confirmed"},
    DecodeCase{faultOf<ConfirmDirectInvoiceCancellationRequest>, R"({"confirmed":"true"})",
               "type mismatch at confirmed"}};
INSTANTIATE_TEST_SUITE_P(Bodies, InvoiceDecoding, testing::ValuesIn(invoiceDecodingBodies));

// The input mixes key spellings on purpose: _id, platformFeeCents and customerEmail sit beside
// snake_case keys. All of them must be read, and the encoded text must come out in snake_case with
// plain id.
TEST(DirectInvoice, KeepsCentsAndTheStatusAsSent) {
    auto envelope = TundoCoders::decode<DirectInvoiceEnvelope>(
        R"({"invoice":{"_id":"inv_1","amount_cents":2500,"platformFeeCents":125,"helper_payout_cents":2375,)"
        R"("status":"PAID_PENDING_ACCOUNTING","customerEmail":"c@example.ca"}})");
    const DirectInvoice& invoice = envelope.invoice;
    EXPECT_EQ(invoice.id, "inv_1");
    EXPECT_EQ(invoice.amountCents, 2500);
    EXPECT_EQ(invoice.platformFeeCents, 125);
    EXPECT_EQ(invoice.helperPayoutCents, 2375);
    EXPECT_EQ(invoice.status, "PAID_PENDING_ACCOUNTING");
    EXPECT_EQ(invoice.customerEmail, "c@example.ca");
    // No pay_url was sent, so the field stays empty and the encoded text below has no such key,
    // not even as null.
    EXPECT_FALSE(envelope.payUrl);
    EXPECT_EQ(TundoCoders::encode(envelope),
              R"({"invoice":{"id":"inv_1","amount_cents":2500,"platform_fee_cents":125,"helper_payout_cents":2375,)"
              R"("status":"PAID_PENDING_ACCOUNTING","customer_email":"c@example.ca"}})");
}

class InvoiceEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(InvoiceEncoding, WritesExactlyThePresentFields) { EXPECT_EQ(GetParam().encode(), GetParam().json); }

// 9007199254740993 is 2^53 + 1, which a double cannot hold; an encoder that passed cents through
// floating point would write a neighbouring value. The same row shows that an empty description is
// still written, while an absent currency is left out.
const EncodeCase invoiceEncodingBodies[] = {
    encodes("withoutCurrency", CreateDirectInvoiceRequest{"Lawn mowing", 2500, std::nullopt},
            R"({"description":"Lawn mowing","amount_cents":2500})"),
    encodes("withCurrency", CreateDirectInvoiceRequest{"Lawn mowing", 2500, "CAD"},
            R"({"description":"Lawn mowing","amount_cents":2500,"currency":"CAD"})"),
    encodes("largeAmount", CreateDirectInvoiceRequest{"", 9007199254740993, std::nullopt},
            R"({"description":"","amount_cents":9007199254740993})"),
    encodes("confirmation", ConfirmDirectInvoiceCancellationRequest{true}, R"({"confirmed":true})")};
// The generator replaces the default numeric suffixes with the row names. GoogleTest needs these
// to be unique within the suite and free of spaces and punctuation, so new rows must follow that.
INSTANTIATE_TEST_SUITE_P(Bodies, InvoiceEncoding, testing::ValuesIn(invoiceEncodingBodies),
                         [](const auto& info) { return std::string(info.param.name); });

class InvoiceComparing : public testing::TestWithParam<CompareCase> {};

TEST_P(InvoiceComparing, EqualRecordsHashAlike) {
    EXPECT_EQ(GetParam().compare(GetParam().a, GetParam().b), GetParam().outcome);
}

// Status comparison is case-sensitive, so paid and PAID differ. An empty list differs from a
// missing one, but null and a missing key decode to the same record, as do id and _id.
const CompareCase invoiceComparingPairs[] = {
    CompareCase{comparisonOf<DirectInvoice>, R"({"id":"i","status":"paid"})", R"({"id":"i","status":"PAID"})",
                "different"},
    CompareCase{comparisonOf<DirectInvoicesListEnvelope>, R"({"invoices":[]})", R"({})", "different"},
    CompareCase{comparisonOf<DirectInvoicesListEnvelope>, R"({"invoices":null})", R"({})", "equal"},
    CompareCase{comparisonOf<DirectInvoiceEnvelope>, R"({"invoice":{"id":"i"},"pay_url":null})",
                R"({"invoice":{"_id":"i"}})", "equal"}};
INSTANTIATE_TEST_SUITE_P(Pairs, InvoiceComparing, testing::ValuesIn(invoiceComparingPairs));

}  // namespace
}  // namespace tundo
