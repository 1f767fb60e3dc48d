// The payouts screen: the three calls of a numbered load, the currency
// buckets and the chosen currency, the destination, the request form's rule
// and request, and the confirmed cancellation of a pending payout.

#include "Tundo/Payouts/PayoutsListView.h"

#include "Tundo/Theme/ThemeColors.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/ColorPrinting.h"
#include "tests/Tundo/Support/LocaleScope.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;

namespace {

// Serves both the GET of the list and the POST of a new request. Each load also calls the two
// paths below, so one GET here stands for one load.
constexpr const char* payoutsPath = "/api/payouts";
constexpr const char* walletPath = "/api/users/me/wallet";
constexpr const char* methodsPath = "/api/users/me/payout-methods";

using Bucket = PayoutsListView::Bucket;

// The default answers describe a screen ready for a request: 120 CAD available and one default
// method. A test overrides just what it is about, before show() for the first load or later for a
// reload.
class PayoutsListViewTest : public ::testing::Test {
protected:
    // Fixes how money and dates are written, whatever machine runs the tests. Members are
    // constructed in declaration order, so the locale is set before the app exists.
    LocaleScope locale{"en_US", "UTC"};
    AppHarness app{"session"};
    std::unique_ptr<ScreenDriver> ui;

    PayoutsListViewTest() {
        payouts("[]");
        wallet(R"({"balances": {"CAD": {"available_balance": 120}}})");
        methods(R"([{"id": "m1", "type": "bank", "details_masked": "****1234", "is_default": true}])");
        app.server->onData("POST", payoutsPath, R"({})");
    }

    void payouts(const std::string& json) { app.server->onData("GET", payoutsPath, R"({"payouts": )" + json + "}"); }
    // Takes the whole response body, unlike its two neighbours, which wrap a bare array in its
    // envelope.
    void wallet(const std::string& json) { app.server->onData("GET", walletPath, json); }
    void methods(const std::string& json) { app.server->onData("GET", methodsPath, R"({"payout_methods": )" + json + "}"); }
    void show() {
        ui = app.show(NavigationStack(PayoutsListView{}), {390, 2400});
        ui->settle();
    }
    Element requestButton() { return ui->find(withKey("payouts.request")); }
    // Returns the text in the field and not a parsed amount, so "25,5" is seen exactly as typed.
    std::string amountField() { return ui->find(withKey("payouts.amount_placeholder")).value(); }
    int loads() { return app.server->count("GET", payoutsPath); }
};

WalletEnvelope walletOf(const std::string& json) { return TundoCoders::decode<WalletEnvelope>(json); }
PayoutMethod methodOf(const std::string& json) { return TundoCoders::decode<PayoutMethod>(json); }

} // namespace

TEST(PayoutsListRules, BucketsKeepPositiveBalancesWithThePreferredCurrencyFirst) {
    struct Case {
        const char* json;
        std::vector<Bucket> buckets;
    };
    // Zero, negative and missing balances give no bucket. The preferred currency leads where it
    // has one; without a preference CAD comes before USD even though the JSON names USD first.
    const Case cases[] = {
        {R"({"preferred_currency": "EUR", "balances": {"USD": {"available_balance": 20}, "CAD": {"available_balance": 0},
             "EUR": {"available_balance": 15}}})",
         {{"EUR", 15}, {"USD", 20}}},
        {R"({"preferred_currency": "USD", "balances": {"CAD": {"available_balance": 12}, "USD": {"available_balance": 40}}})",
         {{"USD", 40}, {"CAD", 12}}},
        {R"({"balances": {"USD": {"available_balance": 1}, "CAD": {"available_balance": 2}, "AUD": {}}})", {{"CAD", 2}, {"USD", 1}}},
        {R"({"balances": {"GBP": {"available_balance": -3}}})", {}},
        {R"({})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(PayoutsListView::buckets(walletOf(c.json)), c.buckets) << c.json;
}

TEST(PayoutsListRules, TheSelectedMethodStaysElseTheDefaultElseTheFirst) {
    const auto list = [](const std::string& json) { return TundoCoders::decode<PayoutMethodsEnvelope>(json).payoutMethods.value(); };
    const auto methods = list(R"({"payout_methods": [{"id": "a"}, {"id": "b", "is_default": true}, {"id": "c"}]})");
    // A selection that is still in the list beats the default, which keeps the user's choice
    // across reloads. Once its id is gone, as with "gone", the default "b" takes over.
    EXPECT_EQ(PayoutsListView::chosenMethodId(methods, std::string("c")), "c");
    EXPECT_EQ(PayoutsListView::chosenMethodId(methods, std::string("gone")), "b");
    EXPECT_EQ(PayoutsListView::chosenMethodId(methods, std::nullopt), "b");
    EXPECT_EQ(PayoutsListView::chosenMethodId(list(R"({"payout_methods": [{"id": "a"}, {"id": "b"}]})"), std::nullopt), "a");
    // A default without an id falls back to the first method's id.
    EXPECT_EQ(PayoutsListView::chosenMethodId(list(R"({"payout_methods": [{"id": "a"}, {"is_default": true}]})"), std::string("x")), "a");
    // A missing selection equals a missing id.
    EXPECT_EQ(PayoutsListView::chosenMethodId(list(R"({"payout_methods": [{"id": "a"}, {"is_default": true}]})"), std::nullopt), std::nullopt);
    // With no methods there is nothing to keep, so the old selection is dropped instead of being
    // returned.
    EXPECT_EQ(PayoutsListView::chosenMethodId({}, std::string("a")), std::nullopt);
}

TEST(PayoutsListRules, MethodLabels) {
    struct Case {
        const char* json;
        const char* label;
    };
    // The type is matched without regard to case, the name is ignored, and empty details leave out
    // the dot as well. "interac_etransfer" has its own label here, while plain "etransfer" falls
    // back to the general one.
    const Case cases[] = {
        {R"({"type": "paypal", "details_masked": "m***@x.com", "is_default": true, "name": "Ignored"})",
         "PayPal \u00B7 m***@x.com \u2014 default"},
        {R"({"type": "BANK_ACCOUNT", "details_masked": ""})", "Bank account"},
        {R"({"type": "interac_etransfer"})", "Interac e-Transfer"},
        {R"({"type": "etransfer"})", "Payout method"},
        {R"({})", "Payout method"},
    };
    for (const auto& c : cases) EXPECT_EQ(PayoutsListView::methodLabel(methodOf(c.json)), c.label) << c.json;
}

TEST_F(PayoutsListViewTest, TheFirstLoadKeepsCadWhenItHasABalanceAndOffersItWhole) {
    // CAD is the currency the screen starts with. It has a positive balance, so it stays although
    // USD is preferred.
    wallet(R"({"preferred_currency": "USD", "balances": {"CAD": {"available_balance": 123.4}, "USD": {"available_balance": 40}}})");
    show();
    const auto& request = app.server->last("GET", payoutsPath);
    EXPECT_EQ(request.query, (std::map<std::string, std::string>{{"page", "1"}, {"limit", "50"}}));
    EXPECT_TRUE(app.server->last("GET", walletPath).query.empty());
    EXPECT_TRUE(ui->exists(withText("$123.40 CAD")));
    // The field is filled with the whole balance in two decimals: 123.4 becomes "123.40".
    EXPECT_EQ(amountField(), "123.40");
    EXPECT_TRUE(ui->exists(withKey("payouts.currency_bucket")));
    // There is a second picker for the destination, so the first one is asked for by position.
    EXPECT_EQ(ui->find(ofKind(ViewKind::picker).first()).value(), "CAD \u2014 $123.40 CAD");
}

TEST_F(PayoutsListViewTest, WithoutABucketOfTheCurrentCurrencyThePreferredOneIsChosen) {
    // The zero CAD balance gives no bucket, so the starting currency cannot stay and EUR is taken
    // for being preferred, ahead of the larger USD balance.
    wallet(R"({"preferred_currency": "EUR", "balances": {"USD": {"available_balance": 20}, "CAD": {"available_balance": 0},
               "EUR": {"available_balance": 15}}})");
    show();
    EXPECT_TRUE(ui->exists(withText("\u20AC15 EUR")));
    // Shown money drops the decimals of a whole amount, but the field keeps them: 15 reads as 15
    // above and "15.00" here.
    EXPECT_EQ(amountField(), "15.00");
    EXPECT_TRUE(ui->exists(withText("Minimum payout: \u20AC5 EUR")));
}

TEST_F(PayoutsListViewTest, NoPositiveBalanceShowsZeroInThePreferredCurrencyAndNoPicker) {
    wallet(R"({"preferred_currency": "USD", "balances": {"USD": {"available_balance": 0}}})");
    show();
    EXPECT_TRUE(ui->exists(withText("$0 USD")));
    // With no bucket there is nothing to offer, so the field is left empty and not filled with
    // "0.00".
    EXPECT_EQ(amountField(), "");
    EXPECT_FALSE(ui->exists(withKey("payouts.currency_bucket")));
    EXPECT_TRUE(ui->exists(withKey("payouts.empty")));
}

TEST_F(PayoutsListViewTest, ChoosingAnotherCurrencyOffersItsWholeBalance) {
    wallet(R"({"balances": {"CAD": {"available_balance": 50}, "USD": {"available_balance": 40}}})");
    show();
    // Typed so that the later check can prove that a change of currency overwrites the user's
    // amount with the new balance.
    ui->replaceText(withKey("payouts.amount_placeholder"), "7");
    ui->pick(withKey("payouts.currency_bucket"), "USD \u2014 $40 USD");
    EXPECT_TRUE(ui->exists(withText("$40 USD")));
    EXPECT_EQ(amountField(), "40.00");

    // A reload keeps the chosen currency while it still has a balance.
    ui->pullToRefresh();
    // CAD still has its 50, so falling back to the starting currency would show here as a
    // different balance.
    EXPECT_TRUE(ui->exists(withText("$40 USD")));
}

TEST_F(PayoutsListViewTest, TheRequestButtonRule) {
    struct Case {
        const char* amount;
        bool enabled;
        bool warning;
    };
    // Measured against the fixture's 120 CAD and a minimum of 5, both inclusive. The warning is
    // for positive amounts below the minimum, so 4.99 brings it while 0 and -3 just disable the
    // button. "1,000" is disabled without the warning, so it is not taken as 1, and "$10" is
    // accepted, unlike in the automatic payout minimum.
    const Case cases[] = {
        {"5", true, false},     {"120", true, false},    {"120.01", false, false}, {"4.99", false, true},
        {"", false, false},     {"0", false, false},     {"-3", false, false},     {"abc", false, false},
        {"1,000", false, false}, {"$10", true, false},
    };
    show();
    for (const auto& c : cases) {
        ui->replaceText(withKey("payouts.amount_placeholder"), c.amount);
        EXPECT_EQ(requestButton().isEnabled(), c.enabled) << c.amount;
        EXPECT_EQ(ui->exists(withKey("payouts.below_minimum")), c.warning) << c.amount;
    }
}

TEST_F(PayoutsListViewTest, ARequestSendsTheAmountTheMethodAndTheCurrencyThenReloads) {
    methods(R"([{"id": "m1", "type": "bank"}, {"id": "m2", "type": "paypal", "is_default": true}])");
    show();
    EXPECT_EQ(ui->find(withKey("payouts.send_to")).exists(), true);
    // The default m2 is selected after the load, so picking m1 makes the choice differ from what
    // the screen would send by itself.
    ui->pick(withKey("payouts.send_to"), "Bank account");
    ui->replaceText(withKey("payouts.amount_placeholder"), "25,5");
    ui->tap(withKey("payouts.request"));
    // The comma is read as the decimal point and the amount goes out as a string with two
    // decimals: "25,5" becomes "25.50".
    EXPECT_EQ(*app.server->last("POST", payoutsPath).body, R"({"amount":"25.50","currency":"CAD","payout_method_id":"m1"})");
    EXPECT_EQ(loads(), 2);
    // The typed amount stays; the chosen method survives the reload.
    EXPECT_EQ(amountField(), "25,5");
    ui->replaceText(withKey("payouts.amount_placeholder"), "30");
    ui->tap(withKey("payouts.request"));
    // The reload again named m2 as the default, so m1 in this body proves that the choice was
    // kept.
    EXPECT_EQ(*app.server->last("POST", payoutsPath).body, R"({"amount":"30.00","currency":"CAD","payout_method_id":"m1"})");
}

TEST_F(PayoutsListViewTest, ARefusedRequestShowsTheServersTextAndDoesNotReload) {
    app.server->onError("POST", payoutsPath, 400, "insufficient_balance", "Balance too low");
    show();
    // No typing is needed, as the load has filled in the full 120 and selected the default method,
    // which enables the button.
    ui->tap(withKey("payouts.request"));
    // Under the list, and in the error block while the list is empty.
    EXPECT_EQ(ui->count(withText("Balance too low")), 2u);
    EXPECT_EQ(loads(), 1);
    // A later successful load clears it.
    ui->pullToRefresh();
    EXPECT_FALSE(ui->exists(withText("Balance too low")));
}

TEST_F(PayoutsListViewTest, WithoutMethodsTheFormSaysWhereToAddOne) {
    methods("[]");
    show();
    EXPECT_TRUE(ui->exists(withKey("payouts.no_methods")));
    EXPECT_FALSE(ui->exists(withKey("payouts.send_to")));
    // The amount is still the valid 120 from the wallet, so the missing method alone disables the
    // button.
    EXPECT_FALSE(requestButton().isEnabled());
}

TEST_F(PayoutsListViewTest, RowsShowAmountDateAndStatus) {
    // The second row has no amount and a date that cannot be parsed, and the third has neither
    // currency, status nor date. Each must still give a row: a missing amount shows as 0, a
    // missing currency as CAD, and the bad date as the server's own text.
    payouts(R"([{"id": "p1", "amount": 40, "currency": "USD", "status": "paid", "created_at": "2026-03-04T18:30:00Z"},
                {"id": "p2", "status": "processing", "created_at": "not a date"},
                {"id": "p3", "amount": 12.5}])");
    show();
    EXPECT_TRUE(ui->exists(withText("$40 USD")));
    // Locale data differs in the space before PM, a narrow no-break space or a plain one, so
    // either is accepted.
    EXPECT_TRUE(ui->exists(withText("Mar 4, 2026, 6:30\u202FPM")) || ui->exists(withText("Mar 4, 2026, 6:30 PM")));
    EXPECT_TRUE(ui->exists(withText("not a date")));
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));
    EXPECT_TRUE(ui->exists(withText("$12.50 CAD")));
    EXPECT_FALSE(ui->exists(withKey("common.cancel")));
}

TEST_F(PayoutsListViewTest, OnlyAPendingPayoutWithAnIdCanBeCancelled) {
    // Just p1 qualifies: case is ignored in the status, but the leading space in " pending" is
    // not. The third row has no id and the fourth an empty one, so neither could be named in a
    // cancel request.
    payouts(R"([{"id": "p1", "amount": 10, "status": "PENDING"}, {"id": "p2", "amount": 11, "status": " pending"},
                {"amount": 12, "status": "pending"}, {"id": "", "amount": 13, "status": "pending"},
                {"id": "p5", "amount": 14, "status": "paid"}])");
    show();
    EXPECT_EQ(ui->count(withKey("common.cancel")), 1u);
}

TEST_F(PayoutsListViewTest, CancellingAsksFirstThenReleasesTheReservationAndReloads) {
    // The slash in the id checks that it is escaped in the path, as p%2F1.
    payouts(R"([{"id": "p/1", "amount": 40, "currency": "USD", "status": "pending"}])");
    app.server->onData("POST", "/api/payouts/*/cancel", R"({})");
    show();
    ui->tap(withKey("common.cancel"));
    auto dialog = ui->alert();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Cancel this payout?");
    EXPECT_EQ(dialog->message,
              "This releases the $40 USD payout reservation back to your available balance. You will need to request a new "
              "withdrawal.");
    ui->chooseAlertAction("Keep");
    EXPECT_FALSE(ui->alert());
    // The wildcard catches a cancel request for any id, so this proves that opening the dialog and
    // keeping the payout sent nothing.
    EXPECT_TRUE(app.server->requestsTo("POST", "/api/payouts/*/cancel").empty());

    ui->tap(withKey("common.cancel"));
    // Set before the confirmation, so the reload it triggers receives the cancelled status, and
    // the button disappears with it.
    payouts(R"([{"id": "p/1", "amount": 40, "currency": "USD", "status": "cancelled"}])");
    ui->chooseAlertAction("Cancel payout");
    EXPECT_EQ(app.server->count("POST", "/api/payouts/p%2F1/cancel"), 1);
    EXPECT_EQ(loads(), 2);
    EXPECT_FALSE(ui->exists(withKey("common.cancel")));
}

TEST_F(PayoutsListViewTest, AFailedCancelKeepsTheRowAndSaysWhy) {
    payouts(R"([{"id": "p1", "amount": 40, "status": "pending"}])");
    app.server->onError("POST", "/api/payouts/p1/cancel", 409, "conflict", "Already processing");
    show();
    ui->tap(withKey("common.cancel"));
    ui->chooseAlertAction("Cancel payout");
    EXPECT_TRUE(ui->exists(withText("Already processing")));
    // The button must be usable again after the failure, so the user can try once more.
    EXPECT_TRUE(ui->find(withKey("common.cancel")).isEnabled());
    EXPECT_EQ(loads(), 1);
}

TEST_F(PayoutsListViewTest, AFailedFirstLoadShowsTheErrorTwiceAndKeepsNothingOfTheOtherCalls) {
    // One of the three calls fails, once, so the retry gets the fixture's wallet of 120.
    app.server->onError("GET", walletPath, 500, "server_error", "Wallet unavailable", 1);
    show();
    EXPECT_EQ(ui->count(withText("Wallet unavailable")), 2u);
    EXPECT_TRUE(ui->exists(withText("$0 CAD")));  // nothing of the successful calls is applied
    // The methods call did succeed with m1, yet the form says there are none: a load is applied as
    // a whole or not at all.
    EXPECT_TRUE(ui->exists(withKey("payouts.no_methods")));
    ui->tap(withKey("common.retry"));
    EXPECT_FALSE(ui->exists(withText("Wallet unavailable")));
    EXPECT_TRUE(ui->exists(withText("$120 CAD")));
}

TEST_F(PayoutsListViewTest, OnlyTheLatestLoadIsApplied) {
    payouts(R"([{"id": "p1", "amount": 40, "status": "pending"}])");
    app.server->onData("POST", "/api/payouts/p1/cancel", R"({})");
    show();
    // The order of these two lines matters: 12 is the standing answer, and the 99 registered after
    // it serves a single call. The request's reload therefore gets 99, and the cancellation's
    // reload gets 12.
    wallet(R"({"balances": {"CAD": {"available_balance": 12}}})");
    app.server->onData("GET", walletPath, R"({"balances": {"CAD": {"available_balance": 99}}})", 1);

    // The request's reload waits for its wallet; the cancellation's reload,
    // started later, waits for its payouts as well.
    app.server->hold("GET", walletPath);
    ui->tap(withKey("payouts.request"));
    // Held after the request's reload has already passed this path, so it stops just the
    // cancellation's reload.
    app.server->hold("GET", payoutsPath);
    ui->tap(withKey("common.cancel"));
    ui->chooseAlertAction("Cancel payout");
    // The first load, the request's reload and the cancellation's reload; the last two are both
    // still open.
    EXPECT_EQ(loads(), 3);

    // This completes the older reload, with its 99, while the newer one still waits for its
    // payouts. The outdated result must be dropped, so the 120 of the first load stays on screen.
    app.server->release("GET", walletPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("$99 CAD")));
    EXPECT_TRUE(ui->exists(withText("$120 CAD")));
    // Now the newest load has all its answers and is applied, so the balance goes from 120
    // straight to 12.
    app.server->release("GET", payoutsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withText("$12 CAD")));
}
