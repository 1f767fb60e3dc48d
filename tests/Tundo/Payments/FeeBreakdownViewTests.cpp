// The fee calculator: the currency from the user's record, the request a
// calculation sends, the figures and banner shown, and failures.

#include "Tundo/Payments/FeeBreakdownView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

constexpr const char* path = "/api/helpers/fee-breakdown";

// Opening the screen loads the user and then runs a first calculation, so both answers are
// scripted in SetUp. A test that needs another answer scripts the same path again before show(),
// and the later one is used.
class FeeBreakdownViewTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1"}})");
        app.server->onData("GET", path, R"({"platform_fee": 5, "buyer_total": 105, "helper_payout": 100, "currency": "CAD"})");
    }
    void show() { ui = app.show(NavigationStack(FeeBreakdownView{})); ui->settle(); }
    std::map<std::string, std::string> lastQuery() { return app.server->last("GET", path).query; }
    // Found by identifier because the button's text key disappears while a spinner takes its
    // place.
    Element calculateButton() { return ui->find(withIdentifier("fee_breakdown.calculate_button")); }
};

} // namespace

TEST_F(FeeBreakdownViewTest, TheFirstCalculationUsesThePreferredCurrencyUpperCased) {
    // Lower case on purpose: the request below must carry "EUR".
    app.server->onData("GET", "/api/users/me", R"({"user": {"id": "u1", "preferred_currency": "eur"}})");
    app.server->onData("GET", path, R"({"platform_fee": 5, "currency": "EUR"})");
    show();
    EXPECT_EQ(app.server->count("GET", "/api/users/me"), 1);
    ASSERT_EQ(app.server->count("GET", path), 1);
    // Nothing has been typed, so this is the amount the screen starts with. Whole numbers are sent
    // with one decimal, as 100.0.
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"amount", "100.0"}, {"currency", "EUR"}}));
    EXPECT_TRUE(ui->exists(withText("€")));
}

TEST_F(FeeBreakdownViewTest, AFailedUserLoadStillCalculatesInCAD) {
    // The currency is the only thing missing without the user, so the calculation still goes out,
    // in CAD, and the user error is not shown.
    app.server->onError("GET", "/api/users/me", 500, "server_error", "Down");
    show();
    EXPECT_EQ(lastQuery().at("currency"), "CAD");
    EXPECT_FALSE(ui->exists(withText("Down")));
}

TEST_F(FeeBreakdownViewTest, TheAnswersCurrencyIsKeptAsSentForTheNextRequest) {
    // Unlike the preferred currency, the answer's currency is not upper-cased. It is shown as "$5
    // usd" and goes into the next request as it came.
    app.server->onData("GET", path, R"({"platform_fee": 5, "currency": "usd"})");
    show();
    EXPECT_TRUE(ui->exists(withText("$")));
    EXPECT_TRUE(ui->exists(withText("$5 usd")));
    // The grouping comma is accepted and dropped, so 1,234.50 is sent as 1234.5.
    ui->replaceText(withKey("fee_breakdown.amount_placeholder"), "1,234.50");
    ui->tap(withKey("fee_breakdown.calculate"));
    EXPECT_EQ(lastQuery(), (std::map<std::string, std::string>{{"amount", "1234.5"}, {"currency", "usd"}}));
}

TEST_F(FeeBreakdownViewTest, AmountsThatAreNoNumberOrNotPositive) {
    show();
    // Forgets the opening calculation, so the count at the end covers only what this test
    // triggers.
    app.server->clearRequests();
    // Text that is not a number disables the button itself.
    for (const char* text : {"", "abc"}) {
        ui->replaceText(withKey("fee_breakdown.amount_placeholder"), text);
        EXPECT_FALSE(calculateButton().isEnabled()) << text;
    }
    // These are numbers, so the button stays enabled and the refusal comes later, when the
    // calculation is asked for.
    for (const char* text : {"0", "-5"}) {
        ui->replaceText(withKey("fee_breakdown.amount_placeholder"), text);
        EXPECT_TRUE(calculateButton().isEnabled()) << text;
        ui->tap(withKey("fee_breakdown.calculate"));
        // Submitting the field is a second way to start a calculation and must refuse the same
        // amounts as the button.
        ui->focus(withKey("fee_breakdown.amount_placeholder"));
        ui->submit();
    }
    EXPECT_EQ(app.server->count("GET", path), 0);
}

TEST_F(FeeBreakdownViewTest, SubmittingTheFieldCalculatesTypingDoesNot) {
    show();
    app.server->clearRequests();
    ui->replaceText(withKey("fee_breakdown.amount_placeholder"), "40");
    // Changing the text alone sends nothing; the request comes with the submit below.
    EXPECT_EQ(app.server->count("GET", path), 0);
    ui->focus(withKey("fee_breakdown.amount_placeholder"));
    ui->submit();
    EXPECT_EQ(lastQuery().at("amount"), "40.0");
}

TEST_F(FeeBreakdownViewTest, EveryRowShowsAlsoWhenTheServerSendsZeros) {
    // Only the platform fee is sent. The other six figures are missing and read as zero, so all
    // seven rows show "$0 CAD".
    app.server->onData("GET", path, R"({"platform_fee": 0, "currency": "CAD"})");
    show();
    for (const char* key : {"fee_breakdown.platform_fee", "fee_breakdown.guarantee_fee", "fee_breakdown.community_fund_fee",
                            "fee_breakdown.processing_fee", "fee_breakdown.taxes", "fee_breakdown.helper_payout",
                            "fee_breakdown.buyer_total"})
        EXPECT_TRUE(ui->exists(withKey(key))) << key;
    EXPECT_EQ(ui->count(withText("$0 CAD")), 7u);
    EXPECT_TRUE(ui->exists(withText("Guarantee fund")));
}

TEST_F(FeeBreakdownViewTest, TheHelperPayoutIsInTheSuccessColour) {
    show();
    EXPECT_TRUE(ui->exists(withText("$100 CAD")));
    EXPECT_TRUE(ui->exists(withText("$105 CAD")));
    // The two styles are only compared with each other, so the test does not depend on a
    // particular colour value.
    EXPECT_NE(ui->find(withText("$100 CAD")).foregroundStyle(), ui->find(withText("$105 CAD")).foregroundStyle());
}

TEST_F(FeeBreakdownViewTest, TheBannerFollowsTheBuyersTier) {
    struct Case {
        const char* tier;
        const char* key;
    };
    // The tiers are raw JSON, quotes included, so that null can stand beside the strings. PLUS and
    // Pro match whatever their case; an unknown tier, an empty one and null all get the base
    // banner.
    const Case cases[] = {
        {R"("PLUS")", "fee_breakdown.buyer_tier_banner_plus"},
        {R"("Pro")", "fee_breakdown.buyer_tier_banner_pro"},
        {R"("premium")", "fee_breakdown.buyer_tier_banner_base"},
        {R"("")", "fee_breakdown.buyer_tier_banner_base"},
        {"null", "fee_breakdown.buyer_tier_banner_base"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        app.server->onData("GET", path, std::string(R"({"buyer_subscription_tier": )") + c.tier + "}");
        // Each round opens a new screen, so the banner comes from this round's answer and not from
        // the one before.
        show();
        EXPECT_TRUE(ui->exists(withKey(c.key)));
    }
}

TEST_F(FeeBreakdownViewTest, BeforeAnyAnswerTheBaseBannerShowsAndLoadingDisablesTheButton) {
    // The hold is set before show(), so the screen settles with its first calculation still
    // unanswered.
    app.server->hold("GET", path);
    show();
    EXPECT_TRUE(ui->exists(withKey("fee_breakdown.buyer_tier_banner_base")));
    // The breakdown section waits for an answer, while the banner is already there with its base
    // text.
    EXPECT_FALSE(ui->exists(withKey("fee_breakdown.breakdown_header")));
    EXPECT_FALSE(calculateButton().isEnabled());
    EXPECT_FALSE(ui->exists(withKey("fee_breakdown.calculate")));  // a spinner in its place
    app.server->release("GET", path);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("fee_breakdown.breakdown_header")));
}

TEST_F(FeeBreakdownViewTest, AFailureKeepsTheLastBreakdownUnderTheErrorLine) {
    show();
    // No count is given here, so the error stands until the answer scripted further down takes
    // over.
    app.server->onError("GET", path, 503, "server_error", "Fees are unavailable right now");
    ui->tap(withKey("fee_breakdown.calculate"));
    EXPECT_TRUE(ui->exists(withText("Fees are unavailable right now")));
    // The figures of the opening calculation stay on screen together with the error text.
    EXPECT_TRUE(ui->exists(withText("$105 CAD")));
    app.server->onData("GET", path, R"({"buyer_total": 210, "currency": "CAD"})");
    ui->tap(withKey("fee_breakdown.calculate"));
    // The next successful answer removes the error and replaces the old figures.
    EXPECT_FALSE(ui->exists(withText("Fees are unavailable right now")));
    EXPECT_TRUE(ui->exists(withText("$210 CAD")));
}
