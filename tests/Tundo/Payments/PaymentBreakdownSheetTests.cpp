// The fee breakdown shown before the payment sheet: which lines show, what
// is emphasised, and what the Pay button names.

#include "Tundo/Payments/PaymentBreakdownSheet.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Amounts are left at their defaults, so each test sets only the lines it wants shown. The
// provider charge stays unset unless a test gives one, and that decides which amount Pay names.
TundoPaymentIntentConfig intent() {
    TundoPaymentIntentConfig c;
    c.clientSecret = "pi_secret";
    c.merchantDisplayName = "Tundo";
    return c;
}

// Both callbacks capture `this` and count through it, so a Shown must stay where it was built and
// not be copied or moved. The driver is declared after the harness and is therefore destroyed
// before it.
struct Shown {
    AppHarness app;
    int confirms = 0;
    int cancels = 0;
    std::unique_ptr<ScreenDriver> ui;
    explicit Shown(const TundoPaymentIntentConfig& c) {
        ui = app.show(PaymentBreakdownSheet(c, [this] { ++confirms; }, [this] { ++cancels; }));
        ui->settle();
    }
    // Lines are found by their localisation key and amounts by their formatted text, so a test can
    // tell a missing line from a wrongly formatted amount.
    bool has(const char* key) { return ui->exists(withKey(key)); }
    std::optional<TextStyle> styleOf(const std::string& text) { return ui->find(withText(text)).font().style; }
};

} // namespace

TEST(PaymentBreakdownSheet, SubtotalTaxAndTotalWithTheTotalEmphasised) {
    auto c = intent();
    c.subtotalCents = 1000;
    c.taxCents = 130;
    c.totalCents = 1130;
    Shown s(c);
    EXPECT_TRUE(s.has("payment.subtotal"));
    EXPECT_TRUE(s.has("payment.tax"));
    EXPECT_TRUE(s.has("payment.total"));
    // Fees that were never set must leave no line at all, not a line of zero.
    for (const char* absent : {"payment.platform_fee", "payment.guarantee_fee", "payment.community_fund_fee",
                               "payment.processing_fee_rate %@", "payment.processing_fee_note",
                               "payment.amount_due", "payment.credits_applied", "payment.subscription_discount"})
        EXPECT_FALSE(s.has(absent)) << absent;
    // Whole dollars drop their cents and others keep two digits: 1000 gives "$10 CAD", 130 gives
    // "$1.30 CAD".
    EXPECT_TRUE(s.ui->exists(withText("$10 CAD")));
    EXPECT_TRUE(s.ui->exists(withText("$1.30 CAD")));
    EXPECT_EQ(s.styleOf("$11.30 CAD"), TextStyle::headline);
    EXPECT_EQ(s.styleOf("$10 CAD"), TextStyle::body);
    // The label's text here is its key with the amount put in for %@. No provider charge is set,
    // so Pay names the total, 1130 cents.
    EXPECT_EQ(s.ui->find(withKey("payment.pay_amount %@")).text(), "payment.pay_amount $11.30 CAD");
}

// The total is 1000 + 100 = 1100 cents, but the provider takes only 1000. The headline keeps $11
// while the button must name $10, the sum that is really charged.
TEST(PaymentBreakdownSheet, TheProviderChargeIsWhatPayNamesWhileTheTotalStaysShown) {
    auto c = intent();
    c.subtotalCents = 1000;
    c.platformFeeCents = 100;
    c.totalCents = 1100;
    c.providerChargeCents = 1000;
    Shown s(c);
    EXPECT_EQ(s.styleOf("$11 CAD"), TextStyle::headline);
    EXPECT_EQ(s.ui->find(withKey("payment.pay_amount %@")).text(), "payment.pay_amount $10 CAD");
}

TEST(PaymentBreakdownSheet, CreditsAndDiscountAreSetOffAndTheAmountDueIsEmphasised) {
    auto c = intent();
    c.subtotalCents = 2000;
    c.platformFeeCents = 200;
    c.totalCents = 2200;
    c.providerChargeCents = 1950;
    // Credits are in dollars while the other amounts are in cents: 2200 less 250 leaves the 1950
    // charged. The lower-case currency code is still printed as CAD.
    c.creditsAppliedDollars = 2.5;
    c.currencyCode = "cad";
    Shown s(c);
    EXPECT_TRUE(s.has("payment.credits_applied"));
    EXPECT_FALSE(s.has("payment.subscription_discount"));
    // A credit is written with the minus sign U+2212, not a hyphen, so a search for "-$2.50" would
    // find nothing.
    EXPECT_TRUE(s.ui->exists(withText("\u2212$2.50 CAD")));
    EXPECT_EQ(s.styleOf("$22 CAD"), TextStyle::body);  // the total is not what is paid here
    EXPECT_EQ(s.styleOf("$19.50 CAD"), TextStyle::headline);
    EXPECT_TRUE(s.has("payment.amount_due"));
}

TEST(PaymentBreakdownSheet, ADiscountShowsFromHalfACent) {
    // The discount is in dollars, so the threshold lies at half a cent: 0.004 is hidden and 0.005
    // shows. The amount due line comes and goes with it, since without a deduction the total
    // already says what is paid.
    for (auto [dollars, shown] : {std::pair{0.004, false}, std::pair{0.005, true}}) {
        auto c = intent();
        c.subtotalCents = 100;
        c.taxCents = 13;
        c.totalCents = 113;
        c.subscriptionDiscountDollars = dollars;
        Shown s(c);
        EXPECT_EQ(s.has("payment.subscription_discount"), shown) << dollars;
        EXPECT_EQ(s.has("payment.amount_due"), shown) << dollars;
    }
}

TEST(PaymentBreakdownSheet, TheProcessingFeeLineNamesItsRateAndBringsTheNote) {
    auto c = intent();
    c.subtotalCents = 1000;
    // The fee agrees with its rate: 1000 cents at 0.029 is 29 cents, which makes the total 1029.
    c.processingFeeCents = 29;
    c.processingFeeRate = 0.029;
    c.totalCents = 1029;
    Shown s(c);
    EXPECT_EQ(s.ui->find(withKey("payment.processing_fee_rate %@")).text(), "payment.processing_fee_rate 2.9%");
    EXPECT_TRUE(s.has("payment.processing_fee_note"));
}

// A rate whose percentage is exactly whole has no decimals, others get one. 0.07 times 100 misses
// 7 by a rounding error and so reads "7.0%". Negative rates are shown as 0%.
TEST(PaymentBreakdownSheet, RateTexts) {
    EXPECT_EQ(PaymentBreakdownSheet::rateText(0.03), "3%");
    EXPECT_EQ(PaymentBreakdownSheet::rateText(0.029), "2.9%");
    EXPECT_EQ(PaymentBreakdownSheet::rateText(0.07), "7.0%");  // 7.000000000000001 in floating point
    EXPECT_EQ(PaymentBreakdownSheet::rateText(0), "0%");
    EXPECT_EQ(PaymentBreakdownSheet::rateText(-0.5), "0%");
}

TEST(PaymentBreakdownSheet, TheButtonsCallBack) {
    auto c = intent();
    c.subtotalCents = 100;
    c.taxCents = 13;
    c.totalCents = 113;
    Shown s(c);
    s.ui->tap(withKey("payment.pay_amount %@"));
    // Cancel can still be tapped after Pay, so the sheet does not close itself: whoever shows it
    // has to take it down in the callbacks. Each tap calls back exactly once.
    s.ui->tap(withKey("common.cancel"));
    EXPECT_EQ(s.confirms, 1);
    EXPECT_EQ(s.cancels, 1);
}
