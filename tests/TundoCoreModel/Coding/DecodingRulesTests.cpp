/*
 * Feeds small JSON texts to the decoder and pins down its rules for types, presence, key spelling,
 * repeated members and broken text. Most tables go through faultOf, which turns a decode into one
 * string, so a single comparison checks the kind of a failure together with its path. An "ok"
 * there says nothing about the values read, so tests with "Keep" in their names, among others,
 * decode similar texts and look at the fields. The expected paths name fields as the records spell
 * them, while map keys appear as they arrived.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestRecords.h"

namespace tundo {
namespace {

using namespace testing_records;
using Kind = DecodingError::Kind;

// The outcome of decoding one text: a value, or a fault of some kind at some path.
template <class T> std::string faultOf(std::string_view json) {
    // Only a DecodingError becomes an outcome; another exception leaves the function and fails the
    // running test.
    try {
        (void)TundoCoders::decode<T>(json);
        // The value is dropped, so "ok" means no more than that decoding did not throw.
        return "ok";
    } catch (const DecodingError& e) {
        // A fault of the answer as a whole has an empty path, which is why some expected strings
        // end in "at " with a trailing space.
        return std::string(toString(e.kind())) + " at " + e.path();
    }
}

// The views point into string literals, which outlive the copies that the test framework keeps of
// each case.
struct ScalarCase {
    std::string_view json;
    std::string_view outcome;
};

class ScalarValues : public testing::TestWithParam<ScalarCase> {};

TEST_P(ScalarValues, AcceptOnlyTheirOwnJsonType) {
    EXPECT_EQ(faultOf<Scalars>(GetParam().json), GetParam().outcome) << GetParam().json;
}

// A wrong JSON type is a mismatch, while a number that an integer can't hold is corrupted data:
// "3" fails the first way, 3.5 the second. 1e19 is an ordinary double but exceeds 2^63 - 1, about
// 9.22e18, so count is blamed. 1e400 is too large for a double and is reported without a field,
// even though it stands under amount.
INSTANTIATE_TEST_SUITE_P(
    TypeRules, ScalarValues,
    testing::Values(
        ScalarCase{R"({"text":"a","count":3,"amount":1.5,"flag":false})", "ok"},
        ScalarCase{R"({"text":3})", "type mismatch at text"},
        ScalarCase{R"({"text":{}})", "type mismatch at text"},
        ScalarCase{R"({"flag":1})", "type mismatch at flag"},
        ScalarCase{R"({"flag":"true"})", "type mismatch at flag"},
        ScalarCase{R"({"amount":"5"})", "type mismatch at amount"},
        ScalarCase{R"({"count":"3"})", "type mismatch at count"},
        // Integers are judged by value: integral and within 64 bits.
        ScalarCase{R"({"count":3.0})", "ok"},
        ScalarCase{R"({"count":-0.0})", "ok"},
        ScalarCase{R"({"count":3.5})", "data corrupted at count"},
        ScalarCase{R"({"count":1e19})", "data corrupted at count"},
        ScalarCase{R"({"count":-9.3e18})", "data corrupted at count"},
        ScalarCase{R"({"count":9223372036854775807})", "ok"},
        ScalarCase{R"({"count":-9223372036854775808})", "ok"},
        ScalarCase{R"({"count":9223372036854775808})", "data corrupted at count"},
        ScalarCase{R"({"count":123456789012345678901234567890})", "data corrupted at count"},
        // Numbers take integers, also those beyond 64 bits.
        ScalarCase{R"({"amount":7})", "ok"},
        ScalarCase{R"({"amount":18446744073709551615})", "ok"},
        ScalarCase{R"({"amount":123456789012345678901234567890})", "ok"},
        ScalarCase{R"({"amount":1e400})", "data corrupted at "},
        // Missing and null optionals are absent; unknown keys are ignored.
        ScalarCase{R"({})", "ok"},
        ScalarCase{R"({"text":null,"count":null,"amount":null,"flag":null})", "ok"},
        ScalarCase{R"({"other":[1,{"deep":true}],"more_keys":"x"})", "ok"},
        // Not an object, not JSON.
        ScalarCase{R"([])", "type mismatch at "},
        ScalarCase{R"(null)", "value not found at "},
        ScalarCase{R"({"text":)", "data corrupted at "},
        ScalarCase{"", "data corrupted at "}));

TEST(DecodingRules, ValuesKeepWhatArrived) {
    auto s = TundoCoders::decode<Scalars>(R"({"text":"a/b","count":3.0,"amount":7,"flag":false})");
    EXPECT_EQ(s.text, "a/b");
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.amount, 7.0);
    // Comparing an optional with false holds only if a value is present, so a flag that was lost
    // in decoding would fail here.
    EXPECT_EQ(s.flag, false);
    auto empty = TundoCoders::decode<Scalars>("{}");
    // This tests presence, not values: a text that is present but empty, or a count of 0, would
    // make it fail.
    EXPECT_FALSE(empty.text || empty.count || empty.amount || empty.flag);
    // The 30 digits don't fit a double exactly; the expected value is the nearest one, compared
    // without tolerance.
    EXPECT_EQ(TundoCoders::decode<Scalars>(R"({"amount":123456789012345678901234567890})").amount, 1.2345678901234568e29);
}

class IntegerRange : public testing::TestWithParam<ScalarCase> {};

// An integer literal outside the signed 64-bit range never decodes as an
// integer, also where it rounds to a double that fits (just below -2^63).
TEST_P(IntegerRange, HoldsAtBothEnds) {
    EXPECT_EQ(faultOf<Scalars>(GetParam().json), GetParam().outcome) << GetParam().json;
}

// Just beyond -2^63 doubles lie 2048 apart. -9223372036854776832 is 1024 past the minimum, exactly
// halfway, and rounds to -2^63 under ties-to-even, so a range check made on the double would
// accept it. -9223372036854776833 is the first literal to round away from the minimum. Both have
// to fail, so the decision must rest on the literal and not on its rounded value.
INSTANTIATE_TEST_SUITE_P(
    IntegerLiterals, IntegerRange,
    testing::Values(
        ScalarCase{R"({"count":-9223372036854775808})", "ok"},
        ScalarCase{R"({"count":-9223372036854775809})", "data corrupted at count"},
        ScalarCase{R"({"count":-9223372036854776832})", "data corrupted at count"},
        ScalarCase{R"({"count":-9223372036854776833})", "data corrupted at count"},
        ScalarCase{R"({"count":-99999999999999999999999})", "data corrupted at count"},
        ScalarCase{R"({"count":9223372036854775807})", "ok"},
        ScalarCase{R"({"count":9223372036854775808})", "data corrupted at count"},
        ScalarCase{R"({"count":18446744073709551615})", "data corrupted at count"},
        ScalarCase{R"({"count":18446744073709551616})", "data corrupted at count"},
        // The minimum written with a fraction is the minimum, beside a widened literal too.
        ScalarCase{R"({"count":-9223372036854775808.0,"amount":-9223372036854775809})", "ok"},
        ScalarCase{R"({"amount":-9223372036854775809,"count":-9223372036854775809})", "data corrupted at count"},
        ScalarCase{R"({"amount":-9223372036854775809})", "ok"}));

TEST(DecodingRules, AnOutOfRangeLiteralFailsInsideListsAndForRequiredFields) {
    EXPECT_EQ(faultOf<Required>(R"({"text":"","count":-9223372036854775809,"amount":0,"flag":false})"),
              "data corrupted at count");
    // The minimum itself passes at index 1, so the path proves that the element one below it is
    // the one refused.
    EXPECT_EQ(faultOf<Containers>(R"({"hours":[1,-9223372036854775808,-9223372036854775809]})"),
              "data corrupted at hours[2]");
    // The same literal is fine for a floating-point field, where it rounds to -2^63.
    EXPECT_EQ(TundoCoders::decode<Scalars>(R"({"amount":-9223372036854775809})").amount, -9223372036854775808.0);
}

class RequiredValues : public testing::TestWithParam<ScalarCase> {};

TEST_P(RequiredValues, FailWhenMissingOrNull) {
    EXPECT_EQ(faultOf<Required>(GetParam().json), GetParam().outcome) << GetParam().json;
}

// Empty text, 0 and false count as present. A missing key and a null are told apart by kind: "key
// not found" against "value not found". In the last row flag has the wrong type too, but text is
// declared earlier and its absence is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    PresenceRules, RequiredValues,
    testing::Values(ScalarCase{R"({"text":"","count":0,"amount":0,"flag":false})", "ok"},
                    ScalarCase{R"({"count":0,"amount":0,"flag":false})", "key not found at text"},
                    ScalarCase{R"({"text":null,"count":0,"amount":0,"flag":false})", "value not found at text"},
                    ScalarCase{R"({"text":"","count":0,"amount":0})", "key not found at flag"},
                    // Fields decode in declaration order: the first failure is reported.
                    ScalarCase{R"({"flag":"x"})", "key not found at text"}));

TEST(DecodingRules, ContainersFollowTheSameRules) {
    // The repeated 10 and the closing 3 show that a list keeps duplicates and arrival order.
    auto c = TundoCoders::decode<Containers>(
        R"({"items":[],"hours":[9,10,10,3],"weekly_hours":{"Mon":[9],"sat_day":[]},"item":{}})");
    // Stops the test here if the list is absent, as the next line dereferences it.
    ASSERT_TRUE(c.items);
    EXPECT_TRUE(c.items->empty());  // an empty list is present, not absent
    EXPECT_EQ(c.hours, (std::vector<std::int64_t>{9, 10, 10, 3}));
    ASSERT_TRUE(c.weeklyHours);
    EXPECT_EQ(c.weeklyHours->size(), 2u);
    EXPECT_EQ(c.weeklyHours->count("Mon"), 1u);  // map keys are data: never converted
    EXPECT_EQ(c.weeklyHours->count("sat_day"), 1u);
    // An empty object makes a present item with default fields; an absent item would not compare
    // equal to Item{}.
    EXPECT_EQ(c.item, Item{});
    EXPECT_FALSE(TundoCoders::decode<Containers>("{}").items);
}

class ContainerFaults : public testing::TestWithParam<ScalarCase> {};

TEST_P(ContainerFaults, FailTheWholeAnswerAtTheirPath) {
    EXPECT_EQ(faultOf<Containers>(GetParam().json), GetParam().outcome) << GetParam().json;
}

// Lists add an index in brackets to the path and maps add the key after a dot, as in
// weeklyHours.Tue. Null is refused as an element of items or as a value in weekly_hours, yet
// accepted in notes, whose values may be absent. An identifier given as a string doesn't stand in
// for the item record.
INSTANTIATE_TEST_SUITE_P(
    Paths, ContainerFaults,
    testing::Values(ScalarCase{R"({"items":[{},{},{},{"urgent":"yes"}]})", "type mismatch at items[3].urgent"},
                    ScalarCase{R"({"items":[{},null]})", "value not found at items[1]"},
                    ScalarCase{R"({"items":{}})", "type mismatch at items"},
                    ScalarCase{R"({"hours":[9,9.5]})", "data corrupted at hours[1]"},
                    ScalarCase{R"({"hours":["9"]})", "type mismatch at hours[0]"},
                    ScalarCase{R"({"weekly_hours":{"Mon":[1],"Tue":null}})", "value not found at weeklyHours.Tue"},
                    ScalarCase{R"({"weekly_hours":[]})", "type mismatch at weeklyHours"},
                    ScalarCase{R"({"notes":{"a":null,"b":"x"}})", "ok"},
                    ScalarCase{R"({"item":"id-1"})", "type mismatch at item"}));

class TextListFaults : public testing::TestWithParam<ScalarCase> {};

TEST_P(TextListFaults, FailTheWholeAnswerAtTheirPath) {
    EXPECT_EQ(faultOf<TextsAndKeys>(GetParam().json), GetParam().outcome) << GetParam().json;
}

// The elements of tags must be strings, while those of notes may be null, so ["a",null] fails in
// one and passes in the other. A null still takes up a place: in [null,1] the fault is at
// notes[1].
INSTANTIATE_TEST_SUITE_P(
    TextLists, TextListFaults,
    testing::Values(ScalarCase{R"({"tags":[],"notes":[]})", "ok"},
                    ScalarCase{R"({"tags":["a","b"],"notes":["a",null]})", "ok"},
                    ScalarCase{R"({"tags":["a",null]})", "value not found at tags[1]"},
                    ScalarCase{R"({"tags":["a","b",3]})", "type mismatch at tags[2]"},
                    ScalarCase{R"({"tags":[["a"]]})", "type mismatch at tags[0]"},
                    ScalarCase{R"({"tags":"a"})", "type mismatch at tags"},
                    ScalarCase{R"({"notes":[null,1]})", "type mismatch at notes[1]"}));

TEST(DecodingRules, TextListsKeepWhatArrived) {
    auto t = TundoCoders::decode<TextsAndKeys>(
        R"({"tags":["","short","a text well past the inline length","d\u00e9j\u00e0 vu\n"],"notes":[null,"x"]})");
    EXPECT_EQ(t.tags, (std::vector<std::string>{"", "short", "a text well past the inline length", "d\u00e9j\u00e0 vu\n"}));
    EXPECT_EQ(t.notes, (std::vector<std::optional<std::string>>{std::nullopt, "x"}));
}

struct NearMissCase {
    std::string_view key;
    std::string_view nearMiss;  // as long as key, one byte apart
    // A pointer to member lets each row name the field that its key should fill, so one test body
    // can check different fields.
    std::optional<std::int64_t> TextsAndKeys::*field;
};

class KeyMatching : public testing::TestWithParam<NearMissCase> {};

// The objects of one type in an answer mostly list their keys in the same
// order; a key in the place of another of the same length is still told apart.
TEST_P(KeyMatching, TellsKeysOfEqualLengthApartInEveryPlace) {
    const NearMissCase& c = GetParam();
    std::string json = "[";
    // Even objects carry the real key and odd ones the near miss, each with its own index as the
    // value, so a value found in the wrong object shows where it came from. The leading "zz" puts
    // the tested key in second place in every object.
    for (int i = 0; i < 6; ++i) {
        if (i) json += ',';
        json += "{\"zz\":0,\"" + std::string(i % 2 ? c.nearMiss : c.key) + "\":" + std::to_string(i) + "}";
    }
    json += "]";
    // One call decodes the whole list, so what the decoder expects after one object meets a
    // different key in the next.
    auto list = TundoCoders::decode<std::vector<TextsAndKeys>>(json);
    // The loop below indexes up to 5, so a shorter list must end the test first.
    ASSERT_EQ(list.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i].*c.field, i % 2 ? std::nullopt : std::optional<std::int64_t>(i)) << c.key << " " << i;
}

TEST(DecodingRules, AnotherSpellingInTheSamePlaceReadsTheSameField) {
    // The spelling changes from object to object, and the fourth object has another key in that
    // place altogether. The fifth then checks that createdAtTime is still found after the
    // interruption.
    auto list = TundoCoders::decode<std::vector<TextsAndKeys>>(
        R"([{"created_at_time":1},{"createdAtTime":2},{"created_at_time":3},{"abcde":4},{"createdAtTime":5}])");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[1].createdAtTime, 2);
    EXPECT_EQ(list[2].createdAtTime, 3);
    EXPECT_EQ(list[3].abcde, 4);
    EXPECT_EQ(list[4].createdAtTime, 5);
}

// The keys are 1, 5, 15, 24 and 32 characters long, and the differing byte moves between the
// start, the inside and the end. A comparison that looked at the length alone, or skipped part of
// a longer key, would take some near miss for the real key.
INSTANTIATE_TEST_SUITE_P(
    Lengths, KeyMatching,
    testing::Values(NearMissCase{"a", "b", &TextsAndKeys::a},
                    NearMissCase{"abcde", "xbcde", &TextsAndKeys::abcde},
                    NearMissCase{"abcde", "abxde", &TextsAndKeys::abcde},
                    NearMissCase{"abcde", "abcdx", &TextsAndKeys::abcde},
                    NearMissCase{"created_at_time", "xreated_at_time", &TextsAndKeys::createdAtTime},
                    NearMissCase{"created_at_time", "created_xt_time", &TextsAndKeys::createdAtTime},
                    NearMissCase{"created_at_time", "created_at_timx", &TextsAndKeys::createdAtTime},
                    NearMissCase{"last_review_requested_at", "last_review_xequested_at",
                                 &TextsAndKeys::lastReviewRequestedAt},
                    NearMissCase{"last_review_requested_at", "last_review_requested_ax",
                                 &TextsAndKeys::lastReviewRequestedAt},
                    NearMissCase{"average_response_minutes_overall", "average_response_minutes_overalx",
                                 &TextsAndKeys::averageResponseMinutesOverall}));

TEST(DecodingRules, ErrorsNameThePathAndTheKind) {
    try {
        (void)TundoCoders::decode<Containers>(R"({"items":[{},{},{},{"urgent":"yes"}]})");
        // Reached only if decoding succeeds, which would otherwise pass unnoticed, since the
        // checks are in the handler.
        FAIL();
    } catch (const DecodingError& e) {
        EXPECT_EQ(e.kind(), Kind::typeMismatch);
        EXPECT_EQ(e.path(), "items[3].urgent");
        // The message is fixed word for word: path, kind, the type expected and the type found.
        // Rewording it in the decoder breaks this line.
        EXPECT_STREQ(e.what(), "decoding failed at items[3].urgent: type mismatch: expected a boolean, found a string");
    }
}

struct KeyCase {
    std::string_view json;
    std::optional<std::string> createdAt;
};

class KeySpellings : public testing::TestWithParam<KeyCase> {};

TEST_P(KeySpellings, ConvertBeforeMatching) {
    EXPECT_EQ(TundoCoders::decode<Item>(GetParam().json).createdAt, GetParam().createdAt) << GetParam().json;
}

// The rows show the conversion: underscores go, also leading and doubled ones, the first word
// keeps its case and each later word is capitalised. So created_At becomes createdAt and matches.
// Matching is then case-sensitive: createdat and createdAT have no underscore to convert and stay
// different names, which leaves the field absent without an error.
INSTANTIATE_TEST_SUITE_P(Keys, KeySpellings,
                         testing::Values(KeyCase{R"({"created_at":"t"})", "t"}, KeyCase{R"({"createdAt":"t"})", "t"},
                                         KeyCase{R"({"_created_at":"t"})", "t"},
                                         KeyCase{R"({"created__at":"t"})", "t"},
                                         KeyCase{R"({"CREATED_AT":"t"})", std::nullopt},  // "CREATEDAt"
                                         KeyCase{R"({"createdat":"t"})", std::nullopt},
                                         KeyCase{R"({"created_At":"t"})", "t"},
                                         KeyCase{R"({"createdAT":"t"})", std::nullopt}));

TEST(DecodingRules, UnderscoreIdFillsId) {
    EXPECT_EQ(TundoCoders::decode<Item>(R"({"_id":"a"})").id, "a");
    EXPECT_EQ(TundoCoders::decode<Item>(R"({"id":"a"})").id, "a");
    // Keys made up of underscores alone name no field; they are ignored like other unknown keys
    // and must not be taken for _id.
    EXPECT_FALSE(TundoCoders::decode<Item>(R"({"___":"a","_":"b"})").id);
}

TEST(DecodingRules, TheLastOfTwoMembersForOneFieldWins) {
    // "_id" and "id", or a key repeated under two spellings: document order decides.
    EXPECT_EQ(TundoCoders::decode<Item>(R"({"_id":"a","id":"b"})").id, "b");
    // With the order swapped the other value wins, so neither spelling takes precedence over the
    // other.
    EXPECT_EQ(TundoCoders::decode<Item>(R"({"id":"b","_id":"a"})").id, "a");
    EXPECT_EQ(TundoCoders::decode<Item>(R"({"created_at":"1","createdAt":"2"})").createdAt, "2");
    // A later null counts as well: it clears the "b" already read instead of being skipped.
    EXPECT_FALSE(TundoCoders::decode<Item>(R"({"id":"b","_id":null})").id);
    // In a map the repeated key replaces the whole entry.
    auto c = TundoCoders::decode<Containers>(R"({"weekly_hours":{"Mon":[1,2],"Mon":[3]}})");
    // The second list replaces the first, so the result is {3} and not {1, 2, 3}.
    EXPECT_EQ(c.weeklyHours->at("Mon"), std::vector<std::int64_t>{3});
}

struct TextCase {
    std::string_view json;
    std::optional<std::string> text;  // nullopt: the answer fails
};

class LoneSurrogates : public testing::TestWithParam<TextCase> {};

// An escaped surrogate that is not half of a pair reads as U+FFFD, as lossy
// UTF-16 decoders read it, so one such text (which anyone can send in a
// message) does not fail a whole answer; every other fault of a text still
// does.
TEST_P(LoneSurrogates, ReadAsTheReplacementCharacter) {
    const auto& c = GetParam();
    if (!c.text) {
        // The expected path is empty even though the fault lies inside text, because such a fault
        // spoils the whole answer and not one field.
        EXPECT_EQ(faultOf<Scalars>(c.json), "data corrupted at ") << c.json;
        // Without this return the decode below would throw for the same text.
        return;
    }
    EXPECT_EQ(TundoCoders::decode<Scalars>(c.json).text, c.text) << c.json;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoneSurrogates,
    testing::Values(
        TextCase{R"({"text":"a\ud800b"})", "a\uFFFDb"},
        TextCase{R"({"text":"\udc00"})", "\uFFFD"},
        TextCase{R"({"text":"\udbff\u0041"})", "\uFFFDA"},
        TextCase{R"({"text":"\ud800\ud800\udc00"})", "\uFFFD\U00010000"},
        TextCase{R"({"text":"\udc00\ud800"})", "\uFFFD\uFFFD"},
        TextCase{R"({"text":"\ud83d\ude00"})", "\U0001F600"},
        TextCase{R"({"text":"\\ud800"})", "\\ud800"},      // an escaped backslash, then letters
        TextCase{R"({"te\ud800xt":"a","text":"b"})", "b"},  // a key too: it names no field
        TextCase{R"({"text":"\uZZZZ"})", std::nullopt},
        TextCase{R"({"text":"\ud800\uZZZZ"})", std::nullopt},
        TextCase{"{\"text\":\"\xff\"}", std::nullopt},
        TextCase{R"({"text":"\ud800)", std::nullopt}));

TEST(DecodingRules, ALoneSurrogateBesideAnIntegerBeyond64BitsMendsBoth) {
    // Both member orders are tried, so that handling one oddity must not depend on having met the
    // other first. 18446744073709551616 is 2^64, which a double holds exactly.
    for (std::string_view json : {R"({"text":"\ud800","amount":18446744073709551616})",
                                  R"({"amount":18446744073709551616,"text":"\ud800"})"}) {
        const auto s = TundoCoders::decode<Scalars>(json);
        EXPECT_EQ(s.text, "\uFFFD") << json;
        EXPECT_EQ(s.amount, 18446744073709551616.0) << json;
    }
    // Replacing the surrogate must not loosen the integer rule: 2^64 still fails, and at count,
    // not as a fault of the whole text.
    EXPECT_EQ(faultOf<Scalars>(R"({"text":"\ud800","count":18446744073709551616})"), "data corrupted at count");
    const auto lists = TundoCoders::decode<TextsAndKeys>(R"({"tags":["\ud800","ok"]})");
    EXPECT_EQ(lists.tags, (std::vector<std::string>{"\uFFFD", "ok"}));
}

TEST(DecodingRules, DeepUnknownMembersDoNotFailAValidAnswer) {
    // The 3000 opening brackets are matched by 3000 closing ones, so the text is valid JSON and
    // depth alone could make it fail. The nesting sits under a key that Item doesn't have, so it
    // must be passed over while id is read.
    std::string deep(3000, '[');
    deep += std::string(3000, ']');
    auto item = TundoCoders::decode<Item>(R"({"id":"a","extra":)" + deep + "}");
    EXPECT_EQ(item.id, "a");
}

TEST(DecodingRules, TopLevelListsAndMaps) {
    // A list can be the whole answer, without a record around it, and _id still fills id in its
    // elements.
    auto items = TundoCoders::decode<std::vector<Item>>(R"([{"id":"a"},{"_id":"b"}])");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].id, "b");
    // Map keys stay unconverted at the top level too: user_name must not turn into userName.
    auto flags = TundoCoders::decode<std::map<std::string, bool>>(R"({"user_name":true,"b":false})");
    EXPECT_EQ(flags, (std::map<std::string, bool>{{"user_name", true}, {"b", false}}));
}

}  // namespace
}  // namespace tundo
