/*
 * Pins down the helpers that turn typed text and dollar amounts into numbers and that judge e-mail
 * addresses, mostly as tables of input and expected result. parseAmount is lenient and drops many
 * characters that are not part of the number, while strictInteger refuses a text with anything
 * extra in it. Both report failure as an empty optional. dollarsToCents returns a plain integer,
 * so the tests fix what it gives for infinite, huge and NaN input. The e-mail cases run two
 * related checks on the same text to show where they differ.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TundoCoreModel/ValueHelpers.h"

namespace tundo {
namespace {

struct AmountCase {
    std::string_view typed;
    // Empty when the text must be refused, which is kept apart from an amount of 0.
    std::optional<double> amount;
};

// Lets GoogleTest print the typed text when a case fails. It is found through the argument's
// namespace, so it has to stay in the same namespace as AmountCase.
std::ostream& operator<<(std::ostream& out, const AmountCase& c) { return out << c.typed; }

class ParseAmount : public testing::TestWithParam<AmountCase> {};

TEST_P(ParseAmount, ReadsWhatUsersType) { EXPECT_EQ(parseAmount(GetParam().typed), GetParam().amount); }

// When commas and dots both appear, the later kind is the decimal mark: "1.234,56" is 1234.56. A
// lone comma followed by three digits groups thousands, so "0,500" is 500, but "12,5" is 12.5. A
// lone dot is a decimal mark, so "1.234" stays 1.234. Groups of the wrong length are refused, as
// in "1234,567" and "12.34.56". Letters are dropped instead of being read as an exponent, which
// makes "1e3" 13. Just a leading ASCII hyphen negates: "5-", "(5)" and U+2212 before a 5 all give
// 5.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParseAmount,
    testing::Values(AmountCase{"1,234.56", 1234.56}, AmountCase{"1.234,56", 1234.56}, AmountCase{"1 234,5", 1234.5},
                    AmountCase{"1\u00A0234,50", 1234.5}, AmountCase{"12,5", 12.5}, AmountCase{"1,23", 1.23},
                    AmountCase{"1,234", 1234}, AmountCase{"0,500", 500}, AmountCase{"1,234,567", 1234567},
                    AmountCase{"1234,567", {}}, AmountCase{"1,2,3", {}}, AmountCase{"1.234", 1.234},
                    AmountCase{"1.234.567", 1234.567}, AmountCase{"12.34.56", {}}, AmountCase{"5,", 5},
                    AmountCase{",5", 0.5}, AmountCase{".5", 0.5}, AmountCase{"1,234.", 1234}, AmountCase{"$12", 12},
                    AmountCase{"USD 12.99", 12.99}, AmountCase{"-3", -3}, AmountCase{"--5", -5}, AmountCase{"5-", 5},
                    AmountCase{"(5)", 5}, AmountCase{"\u22125", 5}, AmountCase{"1e3", 13},
                    AmountCase{"-1.234,50", -1234.5}, AmountCase{"1.2,3.4", {}}, AmountCase{"12,3.4", {}},
                    AmountCase{"1..5", {}}, AmountCase{"1,,234", {}}, AmountCase{"", {}}, AmountCase{"abc", {}},
                    AmountCase{"-", {}}, AmountCase{".", {}}, AmountCase{",", {}},
                    // Other scripts' digits count as number characters but stop the conversion.
                    AmountCase{"\u0661\u0662", {}}, AmountCase{"1,\u0662\u0663\u0664", {}}, AmountCase{"\u00BD", {}},
                    AmountCase{"1e400", 1400}, AmountCase{"CA$ 1 000 000,25", 1000000.25}));

TEST(StrictInteger, TakesASignAndDigitsOnly) {
    // The two 64-bit limits are accepted and one past the maximum is refused, not clamped. The
    // minimum needs care, since its magnitude does not fit into a positive std::int64_t and so
    // cannot be read first and negated afterwards.
    const std::pair<std::string_view, std::optional<std::int64_t>> cases[] = {
        {"30", 30},
        {"+30", 30},
        {"-7", -7},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {" 30", std::nullopt},
        {"30 min", std::nullopt},
        {"1.5", std::nullopt},
        {"+-3", std::nullopt},
        {"-+3", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
        {"\u0663", std::nullopt},
    };
    // The streamed text names the failing input, because all cases share this one assertion.
    for (const auto& [text, value] : cases) EXPECT_EQ(strictInteger(text), value) << text;
}

TEST(ParseAmount, MinusZeroIsNegativeZero) {
    auto zero = parseAmount("-0");
    // Stops the test here if there is no result, since the lines below dereference the optional.
    ASSERT_TRUE(zero);
    EXPECT_EQ(*zero, 0.0);
    // -0.0 equals 0.0 in a comparison, so the sign has to be tested separately.
    EXPECT_TRUE(std::signbit(*zero));
}

// 400 nines lie above the largest double and 1e-401 lies below the smallest. Overflow must not
// come back as infinity, nor underflow as a silent 0.
TEST(ParseAmount, ValuesOutOfRangeGiveNoResult) {
    EXPECT_FALSE(parseAmount(std::string(400, '9')));
    EXPECT_FALSE(parseAmount("0." + std::string(400, '0') + "1"));
}

struct CentsCase {
    double amount;
    std::int64_t cents;
};

class DollarsToCents : public testing::TestWithParam<CentsCase> {};

TEST_P(DollarsToCents, RoundsTheProductAsComputed) { EXPECT_EQ(dollarsToCents(GetParam().amount), GetParam().cents); }

INSTANTIATE_TEST_SUITE_P(Examples, DollarsToCents,
                         testing::Values(CentsCase{12.345, 1235}, CentsCase{0.125, 13}, CentsCase{-0.125, -13},
                                         CentsCase{19.99, 1999}, CentsCase{1.005, 100}, CentsCase{2.675, 268},
                                         CentsCase{-0.001, 0}, CentsCase{0, 0}));

// Converting a double outside the range of std::int64_t is undefined in C++, so such values have
// to be caught before the cast. They go to the nearest limit, and NaN becomes 0.
TEST(DollarsToCents, StaysDefinedOutsideTheRange) {
    EXPECT_EQ(dollarsToCents(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(dollarsToCents(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(dollarsToCents(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(dollarsToCents(std::nan("")), 0);
}

struct EmailCase {
    std::string_view text;
    bool format;
    // Can be true where format is false, because a recipient may also be given by user name.
    bool recipient;
};

std::ostream& operator<<(std::ostream& out, const EmailCase& c) { return out << c.text; }

class EmailChecks : public testing::TestWithParam<EmailCase> {};

// Both checks see the same raw text, including the surrounding white space, so each one has to
// trim for itself.
TEST_P(EmailChecks, JudgeAddressesAndRecipients) {
    EXPECT_EQ(isValidEmailFormat(GetParam().text), GetParam().format);
    EXPECT_EQ(isValidEmailRecipient(GetParam().text), GetParam().recipient);
}

// White space around the text is ignored, inside it is refused. The part after the last dot needs
// at least two letters, so ".c" and ".c0m" fail. A text containing "@" is a recipient just when it
// is a valid address, which is why "amelie@" fails both checks while "amelie" passes as a
// recipient.
INSTANTIATE_TEST_SUITE_P(
    Examples, EmailChecks,
    testing::Values(EmailCase{"amelie@example.ca", true, true}, EmailCase{"  Amelie.T+jobs@Example.CA \n", true, true},
                    EmailCase{"first_last%x-y@sub.example-mail.com", true, true},
                    EmailCase{"ame lie@example.ca", false, false}, EmailCase{"amelie@example.c", false, false},
                    EmailCase{"amelie@example.c0m", false, false}, EmailCase{"a@b@example.ca", false, false},
                    EmailCase{"amelie@example", false, false}, EmailCase{"amélie@example.ca", false, false},
                    EmailCase{"@example.ca", false, false}, EmailCase{"", false, false},
                    // The last dot splits the domain; the letters that fold to
                    // A-Z (long s, the Kelvin sign) count as letters.
                    EmailCase{"amelie@.ca", false, false}, EmailCase{"amelie@mail..ca", true, true},
                    EmailCase{"amelie@example.ca.", false, false}, EmailCase{"\u017Fam@example.\u212Aa", true, true},
                    EmailCase{" \t\n\u00A0\u2028", false, false},
                    // A recipient without "@" is a user name: any single word.
                    EmailCase{"amelie", false, true}, EmailCase{"amé_lie!", false, true},
                    EmailCase{"ame lie", false, false}, EmailCase{"ame\tlie", false, false},
                    EmailCase{"ame\u00A0lie", false, false}, EmailCase{"\u00A0amelie\u2029", false, true},
                    EmailCase{"amelie@", false, false}));

}  // namespace
}  // namespace tundo
