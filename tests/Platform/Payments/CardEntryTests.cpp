// What the payment sheet reads out of a card number and writes of an amount:
// the check digit, the brand the service names, and a currency's smallest unit.

#include "Platform/Payments/CardEntry.h"
#include "Platform/Text/Formatting.h"

#include <gtest/gtest.h>

using namespace tundo::platform;

TEST(CardEntry, TheCheckDigitTellsATypoFromANumber) {
    const std::pair<const char*, bool> cases[] = {
        {"4242424242424242", true}, {"4242424242424241", false}, {"378282246310005", true},
        {"4000002500003155", true}, {"0", true},                 {"", false},
        {"4242 4242", false},
    };
    for (const auto& [digits, passes] : cases) EXPECT_EQ(passesCheckDigit(digits), passes) << digits;
}

TEST(CardEntry, ReadsTheBrandAsTheServiceNamesIt) {
    const std::pair<const char*, CardBrand> cases[] = {
        {"visa", CardBrand::visa},       {"MasterCard", CardBrand::mastercard}, {"amex", CardBrand::amex},
        {"american_express", CardBrand::amex}, {"diners", CardBrand::diners},   {"unionpay", CardBrand::unionpay},
        {"interac", CardBrand::unknown}, {"", CardBrand::unknown},
    };
    for (const auto& [name, brand] : cases) EXPECT_EQ(cardBrandNamed(name), brand) << name;
    EXPECT_EQ(cardBrandTitle(CardBrand::unknown), "");
}

TEST(CardEntry, WritesAnAmountInItsCurrencysSmallestUnit) {
    setCurrentLocaleOverride("en_US");
    const struct {
        long long amount;
        const char* currency;
        std::optional<std::string> shown;
    } cases[] = {
        {12770, "usd", "$127.70"}, {12770, "CAD", "CA$127.70"}, {500, "jpy", "¥500"},
        {1500, "kwd", "KWD\u00a01.500"}, {0, "usd", "$0.00"}, {100, "dollars", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(formatMinorUnits(c.amount, c.currency), c.shown) << c.amount << " " << c.currency;
    setCurrentLocaleOverride(std::nullopt);
}
