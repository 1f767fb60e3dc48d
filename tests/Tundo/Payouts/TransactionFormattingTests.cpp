// The type filter, labels, amounts, colours and dates of one transaction.

#include "Tundo/Payouts/TransactionFormatting.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/WalletRecords.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tundo;
using namespace tundo::testing;
using F = TransactionTypeFilter;

namespace {

// Checks how one transaction record becomes the texts and colours a screen shows, with no screen
// or server involved. txn builds the record from a type, an amount and a currency and leaves the
// other fields value-initialised, so a test sets a description or a date itself. Tables of cases
// then go through the filter, label and amount functions, and the wallet's own versions are called
// beside the shared ones. Absent, empty and blank inputs are separate cases, because a title or a
// date treats them differently. Expected strings depend on the locale and time zone that the
// fixture sets.
TransactionDoc txn(std::optional<std::string> type, std::optional<double> amount = std::nullopt,
                   std::optional<std::string> currency = std::nullopt) {
    TransactionDoc t{};
    t.type = std::move(type);
    t.amount = amount;
    t.currency = std::move(currency);
    return t;
}

class TransactionFormattingTest : public ::testing::Test {
protected:
    // As a member it is built before the test body runs and lives until the body ends. Separators
    // as in "$1,234.50" and clock times as in "9:30" hold for this pair of settings.
    LocaleScope locale{"en_US", "UTC"};
};

} // namespace

TEST_F(TransactionFormattingTest, FiltersHaveTheirOrderRawValuesAndLabels) {
    std::vector<std::string> raws, keys;
    for (auto f : F::allCases()) {
        raws.emplace_back(f.rawValue());
        keys.push_back(f.label().key);
        // The raw value has to lead back to the same filter, so a value added to one direction of
        // the mapping but not to the other fails here.
        EXPECT_EQ(F::fromRawValue(f.rawValue()), f);
    }
    // Comparing whole vectors fixes the order and the number of filters as well as the names. A
    // new filter has to be entered in both lists, at its place.
    EXPECT_EQ(raws, (std::vector<std::string>{"all", "earning", "payout", "payment", "credit", "refund"}));
    EXPECT_EQ(keys, (std::vector<std::string>{"common.all", "transactions.filter_earnings", "transactions.filter_payouts",
                                              "transactions.filter_payments", "transactions.filter_credits",
                                              "transactions.filter_refunds"}));
    // Parsing is exact: another case, a plural or a leading space gives no filter, and there is no
    // fallback to the "all" filter.
    for (const char* other : {"All", "earnings", " all", ""}) EXPECT_EQ(F::fromRawValue(other), std::nullopt) << other;
}

// Case and outer spaces or tabs do not count. "earning" is found inside a longer type, but "tip"
// has to be the whole value: "tips" matches nothing and "tip_refund" is a refund, not an earning.
// Filters may overlap, so "payout_earning_refund" appears under three of them.
TEST_F(TransactionFormattingTest, WhichFiltersATypeMatches) {
    struct Case {
        std::optional<std::string> type;
        std::vector<F> filters;  // besides All
    };
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"  \t", {}},
        {"tip_earning", {F::earning}},
        {"cancellation_fee_earning", {F::earning}},
        {"direct_invoice_earnings", {F::earning}},
        {" Tip ", {F::earning}},
        {"TIP", {F::earning}},
        {"cancellation_fee", {F::earning}},
        {"referral_reward", {F::earning}},
        {"payment_received", {F::payment}},
        {"Payment_Received", {F::payment}},
        {"subscription_payment", {F::payment}},
        {"payout_processed", {F::payout}},
        {"credits_purchase", {F::credit}},
        {"credit_adjustment", {F::credit}},
        {"tip_refund", {F::refund}},
        {"refund_settled_externally", {F::refund}},
        {"chargeback_reversal", {F::refund}},
        {"payout_earning_refund", {F::earning, F::payout, F::refund}},
        {"tips", {}},
        {"\ntip", {}},  // line breaks are not trimmed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.value_or("<none>"));
        const auto t = txn(c.type);
        // Holds for types no other filter takes, such as "tips" or a missing type; those
        // transactions can be reached under this filter alone.
        EXPECT_TRUE(F::all.matches(t));
        for (auto f : F::allCases()) {
            // The table leaves this filter out of its lists, so without the skip it would be
            // expected not to match.
            if (f == F::all) continue;
            // Each remaining filter is compared both ways, so an unwanted match fails just as a
            // missing one does.
            const bool expected = std::find(c.filters.begin(), c.filters.end(), f) != c.filters.end();
            EXPECT_EQ(f.matches(t), expected) << f.rawValue();
        }
    }
}

// Known types get a fixed label; others are built from the type itself. The text is trimmed first,
// then underscores become spaces and the first character is capitalised, with the rest left as it
// is: "BONUS_pay" gives "BONUS pay". "_bonus" keeps a leading space, since that space appears
// after the trim and takes the place of the first letter.
TEST_F(TransactionFormattingTest, TypeLabels) {
    struct Case {
        std::optional<std::string> type;
        const char* label;
    };
    const Case cases[] = {
        {std::nullopt, "—"},
        {"", "—"},
        {" ", "—"},
        {"payment", "Payment"},
        {"Payment_Received", "Payment"},
        {"payout_processed", "Payout"},
        {"refund_settled_externally", "Refund"},
        {"direct_invoice_earnings", "Earning"},
        {" Tip ", "Tip"},
        {"TIP_EARNING", "Tip"},
        {"cancellation_fee", "Cancellation fee"},
        {"credits_purchase", "Credits purchase"},
        {"subscription_payment", "Subscription"},
        {"referral_reward", "Referral reward"},
        {"chargeback_reversal", "Chargeback"},
        {"cash_back", "Cash back"},
        {"credit_adjustment", "Credit adjustment"},
        {"BONUS_pay", "BONUS pay"},
        {"_bonus", " bonus"},
        {"  ébonus_x ", "Ébonus x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransactionTypeFormatting::label(c.type), c.label) << c.type.value_or("<none>");
        // The wallet has to name a type exactly as the transactions list does, so both functions
        // run over the same table.
        EXPECT_EQ(WalletActivityFormatting::typeLabel(c.type), c.label);
    }
}

TEST_F(TransactionFormattingTest, MagnitudeAndSignedAmount) {
    struct Case {
        std::optional<double> amount;
        std::optional<std::string> currency;
        const char* magnitude;  // of the amount as given (0 when absent)
        const char* signedText;
    };
    const Case cases[] = {
        {25, "CAD", "$25 CAD", "+$25 CAD"},
        {-25, "CAD", "$-25 CAD", "-$25 CAD"},
        {std::nullopt, std::nullopt, "$0 CAD", "+$0 CAD"},
        {0, "USD", "$0 USD", "+$0 USD"},
        {-0.01, "USD", "$-0.01 USD", "-$0.01 USD"},
        {12.5, "credits", "13 cr", "+13 cr"},
        {-2.5, "credits", "-3 cr", "-3 cr"},
        {2.5, "CREDITS", "3 cr", "+3 cr"},
        {2.5, " credits", "$2.50  credits", "+$2.50  credits"},
        {1234.5, "EUR", "€1,234.50 EUR", "+€1,234.50 EUR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnitude);
        // magnitude takes a plain number, so the test supplies the 0 here. The signed function
        // receives the absent amount itself and has to supply its own zero.
        EXPECT_EQ(TransactionAmountFormatting::magnitude(c.amount.value_or(0), c.currency), c.magnitude);
        EXPECT_EQ(WalletActivityFormatting::signedAmount(txn("payment", c.amount, c.currency)), c.signedText);
    }
}

TEST_F(TransactionFormattingTest, CreditsBeyondWholeNumbersStillHaveAText) {
    // None of these fits a 64-bit integer, and converting such a double to one is undefined in
    // C++. The test asks for some text without fixing which.
    for (double amount : {std::numeric_limits<double>::infinity(), std::nan(""), 1e19, -1e300}) {
        EXPECT_FALSE(TransactionAmountFormatting::magnitude(amount, std::string("credits")).empty()) << amount;
    }
    // This is -2^63, the lowest 64-bit integer and exact as a double, so it must still print in
    // full.
    EXPECT_EQ(TransactionAmountFormatting::magnitude(-9223372036854775808.0, std::string("credits")),
              "-9223372036854775808 cr");
}

// Zero and a missing amount count as positive. A chargeback of 3 is drawn in the success colour
// and a refund of -0.01 in the error colour, whatever the type suggests.
TEST_F(TransactionFormattingTest, AmountColourFollowsTheSignOnly) {
    EXPECT_EQ(transactionAmountColor(txn("refund", -0.01)), tundoError());
    EXPECT_EQ(transactionAmountColor(txn("payout", 0)), tundoSuccess());
    EXPECT_EQ(transactionAmountColor(txn("payout", std::nullopt)), tundoSuccess());
    EXPECT_EQ(transactionAmountColor(txn("chargeback", 3)), tundoSuccess());
}

TEST_F(TransactionFormattingTest, TitleIsTheDescriptionElseTheTypeLabel) {
    auto t = txn("tip");
    EXPECT_EQ(transactionTitle(t), "Tip");
    t.description = "";
    // An empty description is still a description and wins over the label; the label steps in when
    // the field is absent.
    EXPECT_EQ(transactionTitle(t), "");
    t.description = "Thanks!";
    EXPECT_EQ(transactionTitle(t), "Thanks!");
    EXPECT_EQ(transactionTitle(txn(std::nullopt)), "—");
}

TEST_F(TransactionFormattingTest, DateTexts) {
    const auto& display = TransactionDateFormatting::display();
    auto at = [](std::optional<std::string> createdAt) {
        auto t = txn("tip");
        t.createdAt = std::move(createdAt);
        return t;
    };
    EXPECT_EQ(transactionDateText(at(std::nullopt), display), std::nullopt);
    EXPECT_EQ(transactionDateText(at(""), display), std::nullopt);
    // Text that does not parse as a date is returned unchanged, even a lone space. A missing or
    // empty value gives no text at all.
    EXPECT_EQ(transactionDateText(at(" "), display), " ");
    EXPECT_EQ(transactionDateText(at("yesterday"), display), "yesterday");
    const auto withFraction = transactionDateText(at("2024-05-01T09:30:00.250Z"), display);
    const auto without = transactionDateText(at("2024-05-01T09:30:00Z"), display);
    ASSERT_TRUE(withFraction && without);
    // Timestamps with and without fractional seconds must both parse, and the fraction leaves no
    // trace in the text.
    EXPECT_EQ(*withFraction, *without);
    EXPECT_NE(withFraction->find("May 1, 2024"), std::string::npos) << *withFraction;
    EXPECT_NE(withFraction->find("9:30"), std::string::npos) << *withFraction;

    // The zone changes in mid-test, and the formatter fetched afterwards has to follow it: 09:30
    // UTC on 1 May is 5:30 in Toronto, four hours behind in summer time.
    LocaleScope::set("en_US", "America/Toronto");
    EXPECT_NE(transactionDateText(at("2024-05-01T09:30:00Z"), WalletActivityFormatting::display())->find("5:30"),
              std::string::npos);
}
