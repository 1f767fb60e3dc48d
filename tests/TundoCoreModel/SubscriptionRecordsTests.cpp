/*
 * Checks how subscription answers are read, written and compared, and where they are lenient. The
 * instant at which a pause ends may arrive as seconds or as text, and a value of another kind
 * leaves it absent instead of failing the decode; other fields keep the strict rules, with a fault
 * kind and a path as the outcome. The schema records at the end need their fields and accept two
 * spellings of the two-word keys. Tables of JSON texts feed the parameterized tests, and macros
 * supply the parts that their rows share.
 */
#include <gtest/gtest.h>

#include "RecordCases.h"
#include "TundoCoreModel/SubscriptionRecords.h"

namespace tundo {
namespace {

using namespace record_cases;

// ---- The lenient resume instant ---------------------------------------------

struct ResumeCase {
    // Views and not copies: they must point at text that outlives the tests, as the string
    // literals in the tables do.
    std::string_view json;
    // std::nullopt expects the field to be absent, while "" expects it present and empty.
    std::optional<std::string_view> resumesAt;
};

// Google Test prints a parameter through this operator when a case fails, so the report shows the
// JSON text and not raw bytes. It has to stay in the namespace of ResumeCase to be found.
std::ostream& operator<<(std::ostream& out, const ResumeCase& c) { return out << c.json; }

class PauseResumesAt : public testing::TestWithParam<ResumeCase> {};

TEST_P(PauseResumesAt, IsReadFromSecondsOrTextAndNeverFailsTheAnswer) {
    auto status = TundoCoders::decode<SubscriptionStatusEnvelope>(GetParam().json);
    EXPECT_EQ(status.status, "active");
    EXPECT_EQ(status.pauseBehavior, "keep_as_draft");  // decoded after it
    // Compares an optional string with an optional view: two empty ones are equal, and an empty
    // one differs from "".
    EXPECT_EQ(status.pauseResumesAt, GetParam().resumesAt);
}

// Places the member under test between two ordinary fields by joining adjacent string literals.
// The field after it shows that decoding carries on past a value that was dropped. The raw literal
// passed in is one token, so commas inside it would not split the argument.
#define STATUS(member) R"({"status":"active",)" member R"(,"pause_behavior":"keep_as_draft"})"
// Seconds are rounded down, not toward zero: 1700000000.75 loses its fraction, but -0.25 becomes
// -1 and so the last second of 1969. Text is kept as it stands, even when it holds only digits or
// no date at all. A boolean, an object, a list or null counts as no value.
const ResumeCase pauseResumesAtValues[] = {
    ResumeCase{STATUS(R"("pause_resumes_at":0)"), "1970-01-01T00:00:00Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":1700000000)"), "2023-11-14T22:13:20Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":1700000000.75)"), "2023-11-14T22:13:20Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":1.7e9)"), "2023-11-14T22:13:20Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":-1)"), "1969-12-31T23:59:59Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":-0.25)"), "1969-12-31T23:59:59Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":951782400)"), "2000-02-29T00:00:00Z"},
    ResumeCase{STATUS(R"("pauseResumesAt":86399)"), "1970-01-01T23:59:59Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":"1700000000")"), "1700000000"},
    ResumeCase{STATUS(R"("pause_resumes_at":"next Tuesday")"), "next Tuesday"},
    ResumeCase{STATUS(R"("pause_resumes_at":"")"), ""},
    ResumeCase{STATUS(R"("pause_resumes_at":true)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":{"seconds":0})"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":[0])"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":null)"), std::nullopt},
    ResumeCase{STATUS(R"("other":0)"), std::nullopt}};
INSTANTIATE_TEST_SUITE_P(Values, PauseResumesAt, testing::ValuesIn(pauseResumesAtValues));

// Four-digit years hold 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z; a count
// of seconds beyond them (or beyond what a 64-bit integer holds) is no instant
// that can be written, and leaves the field absent.
const ResumeCase pauseResumesAtRange[] = {
    ResumeCase{STATUS(R"("pause_resumes_at":253402300799)"), "9999-12-31T23:59:59Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":253402300799.9)"), "9999-12-31T23:59:59Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":253402300800)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":-62135596800)"), "0001-01-01T00:00:00Z"},
    ResumeCase{STATUS(R"("pause_resumes_at":-62135596800.5)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":9223372036854775807)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":18446744073709551615)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":1e300)"), std::nullopt},
    ResumeCase{STATUS(R"("pause_resumes_at":-1e300)"), std::nullopt}};
// Rounding comes before the range check. 253402300799.9 falls to the last second that can be
// written and is kept, while -62135596800.5 falls one second below the first and is dropped.
INSTANTIATE_TEST_SUITE_P(Range, PauseResumesAt, testing::ValuesIn(pauseResumesAtRange));
#undef STATUS

// Seconds become text while decoding, so the record doesn't remember which form was sent. Equality
// and hash agree for both forms, and writing gives text even where a number was read.
TEST(SubscriptionStatusEnvelope, SecondsAndTheirTextAreOneRecordAndEncodeAsText) {
    auto fromSeconds = TundoCoders::decode<SubscriptionStatusEnvelope>(R"({"pause_resumes_at":1700000000})");
    auto fromText = TundoCoders::decode<SubscriptionStatusEnvelope>(R"({"pause_resumes_at":"2023-11-14T22:13:20Z"})");
    EXPECT_EQ(fromSeconds, fromText);
    EXPECT_EQ(hashValue(fromSeconds), hashValue(fromText));
    EXPECT_EQ(TundoCoders::encode(fromSeconds), R"({"pause_resumes_at":"2023-11-14T22:13:20Z"})");
}

// ---- Tiers, status and upgrade follow the common rules -----------------------

class SubscriptionDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(SubscriptionDecoding, FailsTheWholeAnswerOrNothing) {
    EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome);
}

// The leniency covers one field only. In the row with pause_resumes_at true, that value is
// skipped, yet the number in requires_action_url still fails the answer. Prices are not parsed
// from text, so "9.99" in quotes is a mismatch.
const DecodeCase subscriptionDecodingAnswers[] = {
    DecodeCase{faultOf<SubscriptionStatusEnvelope>, R"({"tier_id":3,"pause_resumes_at":0})",
               "type mismatch at tierId"},
    DecodeCase{faultOf<SubscriptionStatusEnvelope>, R"({"billing_paused":"true"})", "type mismatch at billingPaused"},
    DecodeCase{faultOf<SubscriptionStatusEnvelope>, R"({"subscription":"sub_1"})", "type mismatch at subscription"},
    DecodeCase{faultOf<SubscriptionStatusEnvelope>, R"({"pause_resumes_at":true,"requires_action_url":1})",
               "type mismatch at requiresActionUrl"},
    DecodeCase{faultOf<SubscriptionTiersEnvelope>, R"({"tiers":[{"slug":"free","is_default":1}]})",
               "type mismatch at tiers[0].isDefault"},
    DecodeCase{faultOf<SubscriptionTiersEnvelope>, R"({"tiers":[{"features":["a",null]}]})",
               "value not found at tiers[0].features[1]"},
    DecodeCase{faultOf<SubscriptionTiersEnvelope>, R"({"tiers":[{"price":"9.99"}]})",
               "type mismatch at tiers[0].price"},
    DecodeCase{faultOf<SubscriptionUpgradeResponse>, R"({"checkout_url":false})", "type mismatch at checkoutUrl"},
    DecodeCase{faultOf<LiveStats>, R"({"open_tasks":2.5})", "data corrupted at openTasks"},
    DecodeCase{faultOf<LiveStats>, R"({"localHelpers":"4"})", "type mismatch at localHelpers"}};
INSTANTIATE_TEST_SUITE_P(Answers, SubscriptionDecoding, testing::ValuesIn(subscriptionDecodingAnswers));

TEST(SubscriptionStatusEnvelope, ANestedSubscriptionIsPresentOnlyWhenSent) {
    EXPECT_FALSE(TundoCoders::decode<SubscriptionStatusEnvelope>(R"({"subscription":null})").subscription);
    // An empty object still counts as a subscription that was sent, so the result is a present
    // record with no fields set, unlike null above.
    auto empty = TundoCoders::decode<SubscriptionStatusEnvelope>(R"({"subscription":{}})");
    EXPECT_EQ(empty.subscription, SubscriptionDoc{});
    auto yearly = TundoCoders::decode<SubscriptionStatusEnvelope>(
        R"({"tierId":"plus","subscription":{"billingInterval":"year"},"scheduled_tier_id":"free"})");
    EXPECT_EQ(yearly.tierId, "plus");
    EXPECT_EQ(yearly.subscription->billingInterval, "year");
    // Keys read in camelCase are written in snake case, in the record's own order and with absent
    // fields left out.
    EXPECT_EQ(TundoCoders::encode(yearly),
              R"({"tier_id":"plus","subscription":{"billing_interval":"year"},"scheduled_tier_id":"free"})");
}

TEST(SubscriptionTier, PricesAreUnitsAndListsKeepTheirOrder) {
    auto tiers = TundoCoders::decode<SubscriptionTiersEnvelope>(
        R"({"tiers":[{"slug":"plus","price":5,"yearly_price":50.5,"bullets":["b","a"],"accent_color":"#FF8800"}]})");
    // A reference into the decoded list, valid only as long as tiers lives and its list is not
    // changed.
    const SubscriptionTier& plus = tiers.tiers->front();
    // The number is taken as sent, with no scaling: 5 reads as 5.0 and is written as 5 again, and
    // 50.5 keeps its fraction.
    EXPECT_EQ(plus.price, 5.0);
    EXPECT_EQ(plus.yearlyPrice, 50.5);
    EXPECT_EQ(plus.bullets, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(plus.features);
    EXPECT_EQ(TundoCoders::encode(plus),
              R"({"slug":"plus","price":5,"yearly_price":50.5,"bullets":["b","a"],"accent_color":"#FF8800"})");
}

// An empty object and a record with nothing set are the same in both directions. A count of zero
// or an empty list was sent, though, and makes the record differ from the empty one.
TEST(SubscriptionRecords, EmptyObjectsAndEmptyRecordsMeet) {
    EXPECT_EQ(TundoCoders::encode(SubscriptionStatusEnvelope{}), "{}");
    EXPECT_EQ(TundoCoders::decode<SubscriptionStatusEnvelope>("{}"), SubscriptionStatusEnvelope{});
    EXPECT_EQ(TundoCoders::encode(LiveStats{}), "{}");
    EXPECT_EQ(TundoCoders::decode<LiveStats>(R"({"open_tasks":0})").openTasks, 0);
    EXPECT_NE(TundoCoders::decode<LiveStats>(R"({"open_tasks":0})"), LiveStats{});
    EXPECT_NE(TundoCoders::decode<SubscriptionTiersEnvelope>(R"({"tiers":[]})"), SubscriptionTiersEnvelope{});
}

// ---- The schema: required fields, two spellings, keys written in snake case --

class SchemaDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(SchemaDecoding, NeedsEveryField) { EXPECT_EQ(GetParam().decode(GetParam().json), GetParam().outcome); }

// Members without the enclosing braces, so a row opens and closes the object itself and can leave
// out or replace what follows.
#define TIER R"("version":"3","tier":{"fields":{"slug":"string"}})"
// Only the value, without its key, so that rows can put it under either spelling of the key.
#define STATUS_SECTION R"({"fields":{},"status_values":["active"]})"
#define INTENT R"("intent_response":{"fields":{"client_secret":"string"}})"
// Faults name statusResponse and intentResponse whichever spelling was used. A section that is
// missing, null or of the wrong type gives three different faults, and the version has to be text,
// so the number 3 fails.
const DecodeCase schemaDecodingEnvelope[] = {
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER R"(,"status_response":)" STATUS_SECTION "," INTENT "}",
               "ok"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER R"(,"statusResponse":)" STATUS_SECTION "," INTENT "}",
               "ok"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER "," INTENT "}", "key not found at statusResponse"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER R"(,"status_response":)" STATUS_SECTION "}",
               "key not found at intentResponse"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER R"(,"status_response":null,)" INTENT "}",
               "value not found at statusResponse"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>, "{" TIER R"(,"status_response":"active",)" INTENT "}",
               "type mismatch at statusResponse"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>,
               R"({"tier":{"fields":{}},"status_response":)" STATUS_SECTION "," INTENT "}", "key not found at version"},
    DecodeCase{faultOf<SubscriptionSchemaEnvelope>,
               R"({"version":3,"tier":{"fields":{}},"status_response":)" STATUS_SECTION "," INTENT "}",
               "type mismatch at version"}};
INSTANTIATE_TEST_SUITE_P(Envelope, SchemaDecoding, testing::ValuesIn(schemaDecodingEnvelope));
#undef TIER
#undef STATUS_SECTION
#undef INTENT

// An empty map or list satisfies a required field; leaving it out does not. Inside the map a null
// value is a fault and not an entry to skip, and the path ends with the map key, as in
// fields.price.
const DecodeCase schemaDecodingSections[] = {
    DecodeCase{faultOf<SubscriptionSchemaStatusSection>, R"({"fields":{},"statusValues":[]})", "ok"},
    DecodeCase{faultOf<SubscriptionSchemaStatusSection>, R"({"fields":{}})", "key not found at statusValues"},
    DecodeCase{faultOf<SubscriptionSchemaStatusSection>, R"({"fields":{},"status_values":["active",1]})",
               "type mismatch at statusValues[1]"},
    DecodeCase{faultOf<SubscriptionSchemaStatusSection>, R"({"status_values":[]})", "key not found at fields"},
    DecodeCase{faultOf<SubscriptionSchemaSection>, R"({"fields":{}})", "ok"},
    DecodeCase{faultOf<SubscriptionSchemaSection>, R"({})", "key not found at fields"},
    DecodeCase{faultOf<SubscriptionSchemaSection>, R"({"fields":{"price":1}})", "type mismatch at fields.price"},
    DecodeCase{faultOf<SubscriptionSchemaSection>, R"({"fields":{"price":null}})",
               "value not found at fields.price"}};
INSTANTIATE_TEST_SUITE_P(Sections, SchemaDecoding, testing::ValuesIn(schemaDecodingSections));

// The two texts differ only in the spelling of the two-word record keys. The keys inside "fields"
// are data, so both texts must use the same ones to give equal records.
TEST(SubscriptionSchemaEnvelope, EitherSpellingGivesOneRecord) {
    auto snake = TundoCoders::decode<SubscriptionSchemaEnvelope>(
        R"({"version":"3","tier":{"fields":{"yearly_price":"number"}},)"
        R"("status_response":{"fields":{"tier_id":"string"},"status_values":["active","paused"]},)"
        R"("intent_response":{"fields":{}}})");
    auto camel = TundoCoders::decode<SubscriptionSchemaEnvelope>(
        R"({"version":"3","tier":{"fields":{"yearly_price":"number"}},)"
        R"("statusResponse":{"fields":{"tier_id":"string"},"statusValues":["active","paused"]},)"
        R"("intentResponse":{"fields":{}}})");
    EXPECT_EQ(snake, camel);
    EXPECT_EQ(hashValue(snake), hashValue(camel));
    // Map keys stay as the server wrote them.
    EXPECT_EQ(snake.tier.fields.count("yearly_price"), 1u);
    EXPECT_EQ(snake.statusResponse.statusValues, (std::vector<std::string>{"active", "paused"}));
}

TEST(SubscriptionSchemaEnvelope, WritesTheTwoWordKeysInSnakeCase) {
    // The braces nest as section, map, then entry. The third argument is the status section with
    // an empty map and an empty list, both of which are still written because the fields are
    // required.
    SubscriptionSchemaEnvelope schema{"3", {{{"tierId", "string"}}}, {{}, {}}, {{{"client_secret", "string"}}}};
    // The map key tierId stays in camelCase although the record keys around it become snake case.
    EXPECT_EQ(encodedRoundTrip(schema), R"({"version":"3","tier":{"fields":{"tierId":"string"}},)"
                                        R"("status_response":{"fields":{},"status_values":[]},)"
                                        R"("intent_response":{"fields":{"client_secret":"string"}}})");
}

TEST(SubscriptionSchemaSection, EntriesInAnyOrderAreEqualAndHashAlike) {
    // Entries are compared by key, so their order in the JSON has no effect, unlike the order of a
    // list. The values are compared exactly, and "x" differs from "X".
    EXPECT_EQ(
        comparisonOf<SubscriptionSchemaSection>(R"({"fields":{"a":"x","b":"y"}})", R"({"fields":{"b":"y","a":"x"}})"),
        "equal");
    EXPECT_EQ(comparisonOf<SubscriptionSchemaSection>(R"({"fields":{"a":"x"}})", R"({"fields":{"a":"X"}})"),
              "different");
}

}  // namespace
}  // namespace tundo
