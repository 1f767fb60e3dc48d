/*
 * Checks the exact text the encoder writes, and the equality and hashing of records, mostly with
 * the small records of TestRecords.h. Whole JSON strings are compared, so key order, number format
 * and omitted fields are all fixed here. The text and number tables also decode what was written,
 * which keeps writer and reader in step. Equality and hashing are tested side by side because
 * equal records must hash alike.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "TestRecords.h"

namespace tundo {
namespace {

using namespace testing_records;

TEST(EncodingRules, AbsentOptionalsAreLeftOutAndRequiredOnesAlwaysWritten) {
    EXPECT_EQ(TundoCoders::encode(Scalars{}), "{}");
    EXPECT_EQ(TundoCoders::encode(Required{}), R"({"text":"","count":0,"amount":0,"flag":false})");
    EXPECT_EQ(TundoCoders::encode(Item{.id = "a", .urgent = std::nullopt, .createdAt = "t"}),
              R"({"id":"a","created_at":"t"})");
}

// Map keys are data and are not converted: Mon and sat_day come out as given, though weeklyHours
// becomes weekly_hours. An absent optional is left out as a field but written as null as a map
// value, since dropping it would lose its key.
TEST(EncodingRules, ContainersKeepEmptinessAndMapKeys) {
    Containers c;
    c.items = std::vector<Item>{};
    c.weeklyHours = std::map<std::string, std::vector<std::int64_t>>{{"Mon", {9, 10}}, {"sat_day", {}}};
    c.notes = std::map<std::string, std::optional<std::string>>{{"a", std::nullopt}, {"b", "x"}};
    EXPECT_EQ(TundoCoders::encode(c),
              R"({"items":[],"weekly_hours":{"Mon":[9,10],"sat_day":[]},"notes":{"a":null,"b":"x"}})");
}

struct EncodedText {
    std::string text;
    std::string_view json;
};

class Texts : public testing::TestWithParam<EncodedText> {};

TEST_P(Texts, AreEscapedMinimally) {
    EXPECT_EQ(TundoCoders::encode(GetParam().text), GetParam().json);
    EXPECT_EQ(TundoCoders::decode<std::string>(GetParam().json), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Escapes, Texts,
                         testing::Values(EncodedText{"https://a.b/c", R"("https://a.b/c")"},
                                         EncodedText{"quote \" and \\", R"("quote \" and \\")"},
                                         EncodedText{"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
                                         EncodedText{std::string("nul\0x\x1f", 6), R"("nul\u0000x\u001f")"},
                                         EncodedText{"\b\f", R"("\b\f")"},
                                         EncodedText{"été 🏠 \u2028", "\"été 🏠 \u2028\""}));

struct NumberCase {
    double value;
    std::string_view json;
};

class Numbers : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, AreWrittenInTheShortestFormThatReadsBack) {
    std::string json = TundoCoders::encode(GetParam().value);
    EXPECT_EQ(json, GetParam().json);
    EXPECT_EQ(TundoCoders::decode<double>(json), GetParam().value);
    // -0.0 equals 0.0 in the comparison above, so a lost sign would go unnoticed without this
    // check.
    EXPECT_EQ(std::signbit(TundoCoders::decode<double>(json)), std::signbit(GetParam().value)) << json;
}

// Whole values carry no fraction, so 3.0 becomes 3. The pairs 1e20 and 1e21, and 0.000001 and
// 1e-7, mark where plain digits give way to an exponent, which has at least two digits.
INSTANTIATE_TEST_SUITE_P(Doubles, Numbers,
                         testing::Values(NumberCase{3.0, "3"}, NumberCase{0.1, "0.1"}, NumberCase{-0.0, "-0.0"},
                                         NumberCase{1234.5, "1234.5"}, NumberCase{19.99, "19.99"},
                                         NumberCase{1.0 / 3, "0.3333333333333333"},
                                         NumberCase{1e20, "100000000000000000000"}, NumberCase{1e21, "1e+21"},
                                         NumberCase{0.000001, "0.000001"}, NumberCase{1e-7, "1e-07"},
                                         NumberCase{-45.5, "-45.5"},
                                         NumberCase{std::numeric_limits<double>::max(), "1.7976931348623157e+308"}));

// JSON has no form for NaN or infinity, so the encoder has to throw rather than write a token no
// reader accepts.
TEST(EncodingRules, NonFiniteNumbersFailWithTheirPath) {
    Containers c;
    c.items = std::vector<Item>{Item{}};
    Scalars s{.text = std::nullopt, .count = std::nullopt, .amount = std::nan(""), .flag = std::nullopt};
    try {
        (void)TundoCoders::encode(s);
        FAIL();
    } catch (const EncodingError& e) {
        EXPECT_EQ(e.kind(), EncodingError::Kind::invalidValue);
        EXPECT_EQ(e.path(), "amount");
    }
    EXPECT_THROW((void)TundoCoders::encode(std::numeric_limits<double>::infinity()), EncodingError);
}

TEST(EncodingRules, TextThatIsNotUtf8FailsInsteadOfWritingBrokenJson) {
    // The bytes FF and FE never occur in valid UTF-8.
    Item item{.id = std::string("\xff\xfe"), .urgent = std::nullopt, .createdAt = std::nullopt};
    EXPECT_THROW((void)TundoCoders::encode(item), EncodingError);
}

TEST(EncodingRules, IntegersAreExact) {
    // The lowest value is spelt as a subtraction because 9223372036854775808 on its own does not
    // fit a signed 64-bit integer.
    EXPECT_EQ(TundoCoders::encode(std::int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
    // This is 2^53 + 1, which a double cannot hold: a detour through one would give back
    // 9007199254740992.
    Scalars s{.text = std::nullopt, .count = 9007199254740993, .amount = std::nullopt, .flag = std::nullopt};
    EXPECT_EQ(TundoCoders::decode<Scalars>(TundoCoders::encode(s)), s);
}

TEST(Equality, ComparesEveryFieldAndNumbersByValue) {
    Scalars a{.text = "a", .count = 1, .amount = 0.0, .flag = false};
    Scalars b = a;
    EXPECT_EQ(a, b);
    // The two zeros differ in their bits but compare equal, so the hash must not be taken from the
    // raw bits.
    b.amount = -0.0;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    b.flag = std::nullopt;
    EXPECT_NE(a, b);
    EXPECT_NE(hashValue(a), hashValue(b));
}

// Hashes may collide in general, but these four must not: presence and element position both have
// to enter the hash.
TEST(Hashing, TellsApartAbsentEmptyAndOrder) {
    Containers absent, empty, oneTwo, twoOne;
    empty.hours = std::vector<std::int64_t>{};
    oneTwo.hours = std::vector<std::int64_t>{1, 2};
    twoOne.hours = std::vector<std::int64_t>{2, 1};
    std::unordered_set<std::size_t> hashes{hashValue(absent), hashValue(empty), hashValue(oneTwo), hashValue(twoOne)};
    EXPECT_EQ(hashes.size(), 4u);
}

// std::map sorts by key, so both records walk Mon before Tue whatever the order of arrival.
TEST(Hashing, MapsHashIndependentlyOfArrivalOrder) {
    auto a = TundoCoders::decode<Containers>(R"({"weekly_hours":{"Mon":[1],"Tue":[2]}})");
    auto b = TundoCoders::decode<Containers>(R"({"weekly_hours":{"Tue":[2],"Mon":[1]}})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Containers>{}(a), std::hash<Containers>{}(b));
}

TEST(Hashing, ARecordOfOneRequiredRecordHashesAsThatRecord) {
    Item item{.id = "x", .urgent = true, .createdAt = std::nullopt};
    EXPECT_EQ(hashValue(Wrapper{item}), hashValue(item));
}

TEST(RoundTrip, DecodingWhatWasEncodedGivesAnEqualRecord) {
    // Records are compared and not texts, because the input spells an id as _id and the encoder
    // writes id.
    auto c = TundoCoders::decode<Containers>(
        R"({"items":[{"_id":"a","urgent":true,"created_at":"t"},{}],"hours":[],"weekly_hours":{"Mon":[9]},)"
        R"("notes":{"n":null},"item":{"id":"z"}})");
    EXPECT_EQ(TundoCoders::decode<Containers>(TundoCoders::encode(c)), c);
}

}  // namespace
}  // namespace tundo
