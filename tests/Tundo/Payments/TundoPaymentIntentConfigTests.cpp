// The server's three intent answers as one sheet configuration.

#include "Tundo/Payments/TundoPaymentIntentConfig.h"

#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include <gtest/gtest.h>

using namespace tundo;

namespace {

// Goes through the real decoder, so fields left out of the JSON reach the conversion as absent.
// The result is empty when the answer has no usable client secret.
std::optional<TundoPaymentIntentConfig> fromPayment(const std::string& json) {
    return TundoPaymentIntentConfig::from(TundoCoders::decode<PaymentIntentResponse>(json), "Tundo");
}

} // namespace

TEST(TundoPaymentIntentConfig, PaymentIntentAmountsFallBackFromLeftToRight) {
    struct Case {
        const char* name;
        const char* json;
        std::int64_t subtotal, total, providerCharge;
    };
    // Each amount has its own order of fallback. The subtotal takes subtotal, then amount; the
    // total takes total, then amount; the provider charge takes amount, then total; with nothing
    // left each is 0. "Total only" therefore has a subtotal of 0, since the total never stands in
    // for it.
    const Case cases[] = {
        {"amount only", R"({"client_secret": "s", "amount": 1000})", 1000, 1000, 1000},
        {"total and amount", R"({"client_secret": "s", "amount": 1000, "total": 1100})", 1000, 1100, 1000},
        {"total only", R"({"client_secret": "s", "total": 1100})", 0, 1100, 1100},
        {"subtotal, total and amount", R"({"client_secret": "s", "amount": 900, "subtotal": 800, "total": 1100})", 800,
         1100, 900},
        {"no amounts", R"({"client_secret": "s"})", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = fromPayment(c.json);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->subtotalCents, c.subtotal);
        EXPECT_EQ(config->totalCents, c.total);
        EXPECT_EQ(config->providerChargeCents, c.providerCharge);
    }
}

TEST(TundoPaymentIntentConfig, PaymentIntentCarriesItsFeesCreditsAndCustomer) {
    // The fees are whole cents, but credits and discount are dollars. The nested breakdown gives
    // another platform fee, 999, which must lose to the 50 at the top level.
    auto config = fromPayment(R"({"client_secret": "pi_1_secret_2", "payment_intent_id": "pi_1", "amount": 1000,
        "platform_fee": 50, "guarantee_fee": 20, "community_fund_fee": 10, "processing_fee": 30,
        "processing_fee_rate": 0.029, "tax": 13, "credits_applied": 2.5, "subscription_discount": 1.25,
        "currency": "usd", "customer_id": "cus_1", "ephemeral_key": "ek_1",
        "fee_breakdown": {"platform_fee_cents": 999}})");
    ASSERT_TRUE(config);
    TundoPaymentIntentConfig expected;
    expected.clientSecret = "pi_1_secret_2";
    expected.customerId = "cus_1";
    expected.ephemeralKey = "ek_1";
    expected.merchantDisplayName = "Tundo";
    expected.subtotalCents = 1000;
    expected.platformFeeCents = 50;
    expected.guaranteeFeeCents = 20;
    expected.communityFundCents = 10;
    expected.processingFeeCents = 30;
    expected.taxCents = 13;
    expected.processingFeeRate = 0.029;
    // The answer has no total, so the amount of 1000 is used as it is; the fees are not added up
    // on this side.
    expected.totalCents = 1000;
    expected.providerChargeCents = 1000;
    expected.creditsAppliedDollars = 2.5;
    expected.subscriptionDiscountDollars = 1.25;
    expected.currencyCode = "usd";
    expected.paymentIntentId = "pi_1";
    // Comparing the whole value also catches a change in any field that the test leaves at its
    // default.
    EXPECT_EQ(*config, expected);
    // The return address is not part of the server's answer; it is the configuration's own
    // default, and the payment sheet is given it later.
    EXPECT_EQ(config->returnUrl, "tundo://stripe-return");
}

TEST(TundoPaymentIntentConfig, FeesOnlyInsideTheNestedBreakdownGiveNoFeeLines) {
    // Only the fields at the top level make fee lines. A tax of 65 inside the breakdown is
    // ignored, so the presenter would go straight to the sheet.
    auto config = fromPayment(R"({"client_secret": "s", "amount": 500, "fee_breakdown": {"tax_cents": 65}})");
    ASSERT_TRUE(config);
    EXPECT_FALSE(config->hasFeeLines());
    EXPECT_EQ(config->taxCents, 0);
}

// All three kinds of answer are refused in the same way, with an empty result. Without the secret
// there is nothing for the sheet to open, so callers have to check before they use the
// configuration.
TEST(TundoPaymentIntentConfig, AnAnswerWithoutAClientSecretGivesNoConfiguration) {
    EXPECT_FALSE(fromPayment(R"({"amount": 500})"));
    EXPECT_FALSE(fromPayment(R"({"client_secret": "", "amount": 500})"));
    EXPECT_FALSE(TundoPaymentIntentConfig::from(TundoCoders::decode<SubscriptionIntentResponse>(R"({"client_secret": ""})"), "T"));
    EXPECT_FALSE(TundoPaymentIntentConfig::from(TundoCoders::decode<SetupIntentResponse>(R"({})"), "T"));
}

TEST(TundoPaymentIntentConfig, SubscriptionIntentChargesItsAmountWithoutFeeLines) {
    auto config = TundoPaymentIntentConfig::from(
        TundoCoders::decode<SubscriptionIntentResponse>(
            R"({"client_secret": "sub_secret", "payment_intent_id": "pi_9", "amount": 999, "currency": "EUR"})"),
        "Tundo Plus");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->subtotalCents, 999);
    EXPECT_EQ(config->totalCents, 999);
    // Unlike a payment intent, a subscription leaves the provider charge at 0, and its amount
    // becomes both the subtotal and the total.
    EXPECT_EQ(config->providerChargeCents, 0);
    EXPECT_FALSE(config->hasFeeLines());
    EXPECT_EQ(config->customerId, "");
    // The currency code is kept in the server's spelling; the conversion does not change its case.
    EXPECT_EQ(config->currencyCode, "EUR");
    EXPECT_EQ(config->paymentIntentId, "pi_9");
    EXPECT_EQ(config->merchantDisplayName, "Tundo Plus");
    EXPECT_FALSE(config->isSetupIntent);
}

TEST(TundoPaymentIntentConfig, SetupIntentIsMarkedAndHasNoPaymentIntent) {
    auto config = TundoPaymentIntentConfig::from(
        TundoCoders::decode<SetupIntentResponse>(
            R"({"client_secret": "seti_secret", "setup_intent_id": "seti_1", "customer_id": "cus_1"})"),
        "Tundo");
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->isSetupIntent);
    // The setup intent's id is not carried over as a payment intent id. That is why saving a card
    // later completes without any id.
    EXPECT_FALSE(config->paymentIntentId);
    EXPECT_EQ(config->customerId, "cus_1");
    EXPECT_EQ(config->ephemeralKey, "");
    // The answer names no currency, so the default stands.
    EXPECT_EQ(config->currencyCode, "CAD");
    EXPECT_EQ(config->totalCents, 0);
}

TEST(TundoPaymentIntentConfig, EqualityCoversEveryFieldAndIdentityIsTheClientSecret) {
    auto a = *fromPayment(R"({"client_secret": "s", "amount": 500})");
    auto b = a;
    EXPECT_EQ(a, b);
    // The name is changed because id() ignores it: the two values differ and yet share one
    // identity, the client secret.
    b.merchantDisplayName = "Other";
    EXPECT_NE(a, b);
    EXPECT_EQ(a.id(), "s");
    // Outcomes compare what they carry as well as their kind. A completion with an id differs from
    // one without, and two failures differ by message, which the presenter tests rely on.
    EXPECT_EQ(TundoPaymentOutcome::completed("pi"), TundoPaymentOutcome::completed("pi"));
    EXPECT_NE(TundoPaymentOutcome::completed("pi"), TundoPaymentOutcome::completed(std::nullopt));
    EXPECT_NE(TundoPaymentOutcome::failed("a"), TundoPaymentOutcome::failed("b"));
}
