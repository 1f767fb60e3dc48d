/*
 * Pins down how records may depart from the default coding rules: custom keys, fallback keys,
 * flattened fields, per-field codecs, records that stand for one bare value, and one-way records.
 * The records declare their departures through TUNDO_RECORD, and one TUNDO_DEFINE_RECORDS call
 * names them all before the tests run them through TundoCoders. Written JSON is compared as exact
 * text, so field order and omitted fields count as much as values. Fault paths use the converted
 * field name, such as pairA, and not the key as it was sent.
 */
#include <gtest/gtest.h>

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreModel/Coding/TundoCoders.h"

namespace tundo {
namespace {

// ---- Records with departures, as the domain files declare them -------------

struct Renamed {
    std::optional<std::vector<std::string>> searches;
    std::optional<bool> isNew;

    // The given keys replace the field names but are still converted: savedSearches is written as
    // saved_searches. On reading, searches and is_new are then unknown keys and leave the fields
    // absent.
    TUNDO_RECORD(Renamed, (searches, key("savedSearches")), (isNew, key("new")))
};

struct Pair {
    std::optional<std::int64_t> a;
    std::optional<std::string> b;

    TUNDO_RECORD(Pair, a, b)
};

struct FirstPresent {
    std::int64_t value = 0;
    Pair pair;

    // Incoming keys are converted before matching, so keys are listed in camelCase: "pair_b"
    // arrives as pairB and matches, while "pair_c" arrives as pairC and cannot match the literal
    // pair_c. Only value names a key for writing; pair is written under its field name.
    TUNDO_RECORD(FirstPresent, (value, decodeFirstPresent("first", "second"), encodeKey("second")),
                 (pair, decodeFirstPresent("pairA", "pairB", "pair_c")))
};

struct Filter {
    std::optional<std::string> query;
    std::optional<double> minBudget;

    TUNDO_RECORD(Filter, query, minBudget)
};

struct FlatBody {
    std::string name;
    Filter params;
    std::optional<bool> alertEnabled;

    // The place of params in the field list decides where its fields land: between name and
    // alert_enabled.
    static constexpr auto codingDirection = coding::Direction::encodeOnly;
    TUNDO_RECORD(FlatBody, name, (params, flatten), alertEnabled)
};

// Reads a number of seconds or a text; anything else leaves the field absent.
struct LenientStamp {
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out) {
        switch (value.type()) {
            case coding::JsonValue::Type::string: out = std::string(value.getString()); break;
            case coding::JsonValue::Type::integer: out = "t+" + std::to_string(value.getInt64()); break;
            // A missing key ends here as well, because a field codec is called even when its key
            // is not in the object.
            default: out.reset();
        }
    }
};

// Keeps a member's JSON text as it came, and reads a JSON text held in a string.
struct RawText {
    static void decode(const coding::JsonValue& value, std::optional<std::string>& out) {
        if (!value.isMissing()) out = value.json();
    }
};
struct Embedded {
    // Runs a second decode while the outer document is still being read. A value that is not a
    // string leaves the field as it was.
    static void decode(const coding::JsonValue& value, std::optional<std::int64_t>& out) {
        if (value.type() == coding::JsonValue::Type::string)
            out = TundoCoders::decode<std::map<std::string, std::int64_t>>(value.getString()).at("n");
    }
};

// The plain field after has to stay behind embedded: it shows that the outer read carries on once
// the inner decode is done.
struct Captures {
    std::optional<std::string> raw;
    std::optional<std::int64_t> embedded;
    std::optional<std::string> after;

    TUNDO_RECORD(Captures, (raw, codec<RawText>()), (embedded, codec<Embedded>()), after)
};

struct Lenient {
    std::optional<std::string> status;
    std::optional<std::string> resumesAt;

    TUNDO_RECORD(Lenient, status, (resumesAt, codec<LenientStamp>()))
};

// A record that travels as one bare string, null when empty.
struct BareText {
    std::optional<std::string> text;
    std::optional<std::string> respondedAt;

    // CodingValue takes over from the field list in both directions, so respondedAt is neither
    // read nor written. Reading asks for a string whatever the value's type, which makes an object
    // fail.
    struct CodingValue {
        static void decode(const coding::JsonValue& value, BareText& out) { out.text = std::string(value.getString()); }
        static void encode(const BareText& in, coding::JsonWriter& writer) {
            if (in.text) writer.writeString(*in.text);
            else writer.writeNull();
        }
    };
    TUNDO_RECORD(BareText, text, respondedAt)
};

struct Review {
    std::optional<std::int64_t> rating;
    std::optional<BareText> response;

    TUNDO_RECORD(Review, rating, response)
};

struct DecodeOnly {
    std::optional<bool> ok;

    static constexpr auto codingDirection = coding::Direction::decodeOnly;
    TUNDO_RECORD(DecodeOnly, ok)
};

// Declaring such a holder is allowed. The refusal comes while encoding, and only if inner holds a
// value.
struct HoldsDecodeOnly {
    std::optional<DecodeOnly> inner;

    TUNDO_RECORD(HoldsDecodeOnly, inner)
};

TUNDO_DEFINE_RECORDS(Captures, Renamed, Pair, FirstPresent, Filter, FlatBody, Lenient, BareText, Review, DecodeOnly,
                     HoldsDecodeOnly)

// ---- Custom keys -----------------------------------------------------------

TEST(CustomKey, IsConvertedLikeEveryKeyAndReplacesTheFieldName) {
    auto r = TundoCoders::decode<Renamed>(R"({"saved_searches":["a"],"new":true})");
    EXPECT_EQ(r.searches, std::vector<std::string>{"a"});
    EXPECT_EQ(r.isNew, true);
    EXPECT_EQ(TundoCoders::decode<Renamed>(R"({"savedSearches":[]})").searches, std::vector<std::string>{});
    EXPECT_FALSE(TundoCoders::decode<Renamed>(R"({"searches":["a"],"is_new":true})").searches);
    EXPECT_EQ(TundoCoders::encode(r), R"({"saved_searches":["a"],"new":true})");
}

// ---- decodeFirstPresent ----------------------------------------------------

struct FirstPresentCase {
    std::string_view json;
    std::string_view outcome;
};

class FirstPresentKeys : public testing::TestWithParam<FirstPresentCase> {};

TEST_P(FirstPresentKeys, TakeTheFirstKeyThatDecodes) {
    // A decoded value and a fault are both turned into text, so that successes and failures fit in
    // one table.
    std::string outcome;
    try {
        outcome = "value " + std::to_string(TundoCoders::decode<FirstPresent>(GetParam().json).value);
    } catch (const DecodingError& e) {
        outcome = std::string(toString(e.kind())) + " at " + e.path();
    }
    EXPECT_EQ(outcome, GetParam().outcome) << GetParam().json;
}

// Adds the required pair and closes the object, so a case leaves its own brace open: {"first":1
// becomes {"first":1,"pair_a":{}}. Cases that vary the pair itself spell out the whole object.
#define PAIR R"(,"pair_a":{}})"
// A key that is absent, null or of the wrong type is passed over for the next one. If none
// decodes, the fault reported is the one met at the first key: {"second":"2"} gives "key not found
// at first", not a type mismatch at second.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstPresentKeys,
    testing::Values(FirstPresentCase{R"({"first":1,"second":2)" PAIR, "value 1"},
                    FirstPresentCase{R"({"second":2)" PAIR, "value 2"},
                    FirstPresentCase{R"({"first":null,"second":2)" PAIR, "value 2"},
                    FirstPresentCase{R"({"first":"1","second":2)" PAIR, "value 2"},
                    FirstPresentCase{R"({"first":1.5,"second":2)" PAIR, "value 2"},
                    FirstPresentCase{R"({"other":1)" PAIR, "key not found at first"},
                    FirstPresentCase{R"({"second":"2")" PAIR, "key not found at first"},
                    FirstPresentCase{R"({"first":"1")" PAIR, "type mismatch at first"},
                    FirstPresentCase{R"({"first":null,"second":null)" PAIR, "value not found at first"},
                    FirstPresentCase{R"({"first":1,"pair_b":{}})", "value 1"},
                    // Keys are matched after conversion: the key "pair_c" is never found.
                    FirstPresentCase{R"({"first":1,"pair_c":{}})", "key not found at pairA"}));
#undef PAIR

// Under pairA, a reads as 5 before b fails on the number 7. The retry under pairB must not keep
// that 5, so a ends up absent.
TEST(DecodeFirstPresent, ALaterKeyStartsFromAnEmptyValue) {
    auto r = TundoCoders::decode<FirstPresent>(R"({"first":1,"pairA":{"a":5,"b":7},"pair_b":{"b":"ok"}})");
    EXPECT_EQ(r.pair, (Pair{std::nullopt, "ok"}));
}

// An empty pair is still written as {} because the field itself is not optional.
TEST(DecodeFirstPresent, WritesUnderItsEncodingKey) {
    EXPECT_EQ(TundoCoders::encode(FirstPresent{.value = 3, .pair = {}}), R"({"second":3,"pair":{}})");
}

// ---- Flattened fields ------------------------------------------------------

TEST(Flatten, WritesTheNestedFieldsBesideTheRecordsOwn) {
    // The key params never appears, and min_budget is converted as usual. When both nested fields
    // are absent, nothing is written in their place.
    FlatBody body{.name = "n", .params = {.query = "q", .minBudget = 20}, .alertEnabled = std::nullopt};
    EXPECT_EQ(TundoCoders::encode(body), R"({"name":"n","query":"q","min_budget":20})");
    EXPECT_EQ(TundoCoders::encode(FlatBody{.name = "n", .params = {}, .alertEnabled = false}),
              R"({"name":"n","alert_enabled":false})");
}

// ---- Field codecs ----------------------------------------------------------

TEST(FieldCodec, SeesEveryValueIncludingMissing) {
    EXPECT_EQ(TundoCoders::decode<Lenient>(R"({"resumes_at":"soon"})").resumesAt, "soon");
    EXPECT_EQ(TundoCoders::decode<Lenient>(R"({"resumes_at":12})").resumesAt, "t+12");
    EXPECT_FALSE(TundoCoders::decode<Lenient>(R"({"resumes_at":true,"status":"s"})").resumesAt);
    EXPECT_FALSE(TundoCoders::decode<Lenient>(R"({"status":"s"})").resumesAt);
    // Leniency belongs to the one field with the codec: a number in status still fails the whole
    // record.
    EXPECT_THROW((void)TundoCoders::decode<Lenient>(R"({"status":1,"resumes_at":"x"})"), DecodingError);
    // Encoding follows the common rules.
    EXPECT_EQ(TundoCoders::encode(TundoCoders::decode<Lenient>(R"({"resumes_at":12})")), R"({"resumes_at":"t+12"})");
}

TEST(FieldCodec, CanKeepRawJsonAndDecodeNestedTextsSafely) {
    auto c = TundoCoders::decode<Captures>(
        R"({"raw": {"a": [1, 2.5, "x/y"], "b": null}, "embedded": "{\"n\": 7}", "after": "still here"})");
    // The spaces between tokens are gone, so the kept text is compact and not a byte-for-byte copy
    // of the input.
    EXPECT_EQ(c.raw, R"({"a":[1,2.5,"x/y"],"b":null})");
    EXPECT_EQ(c.embedded, 7);
    EXPECT_EQ(c.after, "still here");  // the outer document survived the inner decode
}

// ---- Whole-value records ---------------------------------------------------

TEST(WholeValue, TravelsAsOneBareValue) {
    auto review = TundoCoders::decode<Review>(R"({"rating":4,"response":"thanks"})");
    ASSERT_TRUE(review.response);
    EXPECT_EQ(review.response->text, "thanks");
    EXPECT_FALSE(review.response->respondedAt);
    EXPECT_EQ(TundoCoders::encode(review), R"({"rating":4,"response":"thanks"})");
    EXPECT_FALSE(TundoCoders::decode<Review>(R"({"response":null})").response);
    EXPECT_THROW((void)TundoCoders::decode<Review>(R"({"response":{"text":"x"}})"), DecodingError);
    // A response that is present but has no text is written as null, where an absent one would be
    // left out. Read back, that null gives an absent response, so the two do not stay distinct.
    EXPECT_EQ(TundoCoders::encode(Review{.rating = std::nullopt, .response = BareText{}}), R"({"response":null})");
}

// ---- Directions ------------------------------------------------------------

TEST(Directions, ADecodeOnlyRecordInsideAnotherCannotBeEncoded) {
    auto holder = TundoCoders::decode<HoldsDecodeOnly>(R"({"inner":{"ok":true}})");
    try {
        (void)TundoCoders::encode(holder);
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.kind(), EncodingError::Kind::notEncodable);
        EXPECT_EQ(e.path(), "inner");
    }
    EXPECT_EQ(TundoCoders::encode(HoldsDecodeOnly{}), "{}");
}

}  // namespace
}  // namespace tundo
