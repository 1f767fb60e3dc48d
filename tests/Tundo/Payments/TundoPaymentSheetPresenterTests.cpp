// The payment sheet presenter over the payment SDK's stand-in sheet: the
// breakdown first when there are fees, the bootstrap before every sheet, the
// sheet's configuration, and one outcome with the screen's field cleared.

#include "Tundo/Payments/TundoPaymentSheetPresenter.h"

#include "Platform/Payments/PaymentSDK.h"
#include "tests/Tundo/Support/AppHarness.h"
#include "tests/Tundo/Support/FakePaymentService.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using tundo::platform::PaymentSheet;
using tundo::platform::PaymentSheetConfiguration;
using tundo::platform::PaymentSheetResult;

namespace {

using Config = TundoPaymentIntentConfig;
using Outcomes = std::vector<TundoPaymentOutcome>;

// A screen that pays `next` when its button is tapped.
struct PayScreen : Component {
    Config next;
    std::shared_ptr<Outcomes> outcomes;
    // The field that starts a payment when it is set and that the presenter clears when the
    // payment ends. `next` is kept apart from it, so the same payment can be started again.
    State<std::optional<Config>> pending;

    // With `initial` the screen opens with its field already filled, to show that this alone does
    // not start a payment.
    PayScreen(Config next, std::shared_ptr<Outcomes> outcomes, std::optional<Config> initial = std::nullopt)
        : next(std::move(next)), outcomes(std::move(outcomes)), pending(std::move(initial)) {}

    View body() override {
        // The closures below take copies of the binding, the value and the sink, not `this`, so
        // they do not depend on how long this component object lives.
        auto field = pending.binding();
        auto value = next;
        auto sink = outcomes;
        return tundoPaymentSheet(VStack({Button("Start payment", [field, value] { field.set(value); }),
                                         Text(pending->has_value() ? "pending" : "idle").accessibilityIdentifier("binding")}),
                                 pending.binding(), [sink](const TundoPaymentOutcome& o) { sink->push_back(o); });
    }
};

// Subtotal and total are equal and no fee is set, so there is no fee line and the breakdown is
// skipped.
Config plainConfig() {
    Config c;
    c.clientSecret = "pi_1_secret_x";
    c.customerId = "cus_1";
    c.ephemeralKey = "ek_1";
    c.merchantDisplayName = "Tundo";
    c.subtotalCents = 1000;
    c.totalCents = 1000;
    c.paymentIntentId = "pi_1";
    return c;
}

// One fee line is enough to bring up the breakdown: 1000 + 130 = 1130 cents.
Config withTax() {
    Config c = plainConfig();
    c.taxCents = 130;
    c.totalCents = 1130;
    return c;
}

class PaymentSheetPresenterTest : public ::testing::Test {
protected:
    AppHarness app{"session"};
    PaymentServiceScope payments;
    // Shared with the screen's callback, so the list stays valid for as long as either of them
    // needs it.
    std::shared_ptr<Outcomes> outcomes = std::make_shared<Outcomes>();
    std::unique_ptr<ScreenDriver> ui;

    // The default answer makes payments available. A test that wants another one registers it
    // again before it starts a payment.
    void SetUp() override { app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})"); }

    // A new screen does not empty the list of outcomes; tests that show more than one clear it
    // themselves.
    void show(const Config& next, std::optional<Config> initial = std::nullopt) {
        ui = app.show(PayScreen(next, outcomes, std::move(initial)));
        ui->settle();
    }
    void start() { ui->tap(withText("Start payment")); }
    bool formShown() { return ui->exists(withKey("payment_sheet.card_number")); }
    // Enters a card that passes the sheet's own checks. The button is a parameter because a sheet
    // that saves a card has a different one from a sheet that pays.
    void enterCardAndConfirm(const char* buttonKey = "payment_sheet.pay") {
        ui->typeText(withKey("payment_sheet.card_number"), "4242424242424242");
        ui->typeText(withKey("payment_sheet.expiry"), "12/30");
        ui->typeText(withKey("payment_sheet.cvc"), "123");
        ui->tap(withKey(buttonKey));
    }
    std::string binding() { return ui->find(withIdentifier("binding")).text(); }
    int configFetches() { return app.server->count("GET", "/api/payments/config"); }
};

} // namespace

TEST_F(PaymentSheetPresenterTest, APaymentWithoutFeesGoesStraightToTheSheetAndCompletesWithItsIntent) {
    show(plainConfig());
    start();
    ASSERT_TRUE(formShown());
    EXPECT_FALSE(ui->exists(withKey("payment.confirm_title")));
    enterCardAndConfirm();
    // The whole list is compared, so a second outcome for the same payment would fail here as
    // well.
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
    EXPECT_EQ(binding(), "idle");
    EXPECT_FALSE(formShown());

    ASSERT_EQ(payments->confirmations.size(), 1u);
    const auto& confirmation = payments->confirmations[0];
    // The expected configuration is built by hand and compared as a whole, so a setting that the
    // presenter drops or adds is noticed. The customer is present because the configuration has
    // both its id and its key.
    PaymentSheetConfiguration expected;
    expected.merchantDisplayName = "Tundo";
    expected.allowsDelayedPaymentMethods = true;
    expected.customer = PaymentSheetConfiguration::Customer{"cus_1", "ek_1"};
    expected.returnURL = "tundo://stripe-return";
    EXPECT_EQ(confirmation.sheet, PaymentSheet::forPaymentIntent("pi_1_secret_x", expected));
    EXPECT_EQ(confirmation.publishableKey, "pk_test");
    // Sixteen digits were typed without spaces; the sheet groups them in fours and passes the
    // number on in that form.
    EXPECT_EQ(confirmation.cardNumber, "4242 4242 4242 4242") << "as the sheet writes it";
    EXPECT_EQ(configFetches(), 1);
}

TEST_F(PaymentSheetPresenterTest, FeesShowTheBreakdownFirstAndConfirmLeadsToTheSheet) {
    show(withTax());
    start();
    EXPECT_TRUE(ui->exists(withKey("payment.confirm_title")));
    EXPECT_FALSE(formShown());
    // Nothing is requested while the breakdown is up. The bootstrap waits for Pay, so a user who
    // turns back costs no request.
    EXPECT_EQ(configFetches(), 0);
    EXPECT_EQ(binding(), "pending");
    ui->tap(withKey("payment.pay_amount %@"));
    EXPECT_FALSE(ui->exists(withKey("payment.confirm_title")));
    ASSERT_TRUE(formShown());
    // Pay closes the breakdown too, and that closing must not be taken for a cancellation. The
    // payment is still under way and has no outcome yet.
    EXPECT_TRUE(outcomes->empty());
    ui->tap(withKey("payment_sheet.cancel"));
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::canceled()});
    EXPECT_EQ(binding(), "idle");
}

TEST_F(PaymentSheetPresenterTest, LeavingTheBreakdownCancelsWithoutAskingForTheConfiguration) {
    // The button and the swipe close the sheet by different routes, yet each must report exactly
    // one cancellation.
    for (bool swipe : {false, true}) {
        SCOPED_TRACE(swipe ? "swiped away" : "Cancel");
        outcomes->clear();
        show(withTax());
        start();
        if (swipe) ASSERT_TRUE(ui->dismissSheet());
        else ui->tap(withKey("common.cancel"));
        EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::canceled()});
        EXPECT_EQ(binding(), "idle");
        EXPECT_FALSE(ui->exists(withKey("payment.confirm_title")));
        // The count runs over both passes, so 0 here means that neither way of leaving asked for
        // the configuration.
        EXPECT_EQ(configFetches(), 0);
        // The next payment can start with the same value.
        start();
        // This works only because cancelling cleared the field: setting the same value again is a
        // change from empty, whereas over an uncleared field it would be no change at all.
        EXPECT_TRUE(ui->exists(withKey("payment.confirm_title")));
    }
}

TEST_F(PaymentSheetPresenterTest, UnavailablePaymentsFailBeforeAnySheet) {
    // Replaces the fixture's answer. The key is given but the flag is false, so the bootstrap does
    // not become ready and the presenter fails without opening a sheet.
    app.server->onData("GET", "/api/payments/config", R"({"enabled": false, "publishable_key": "pk_x"})");
    show(plainConfig());
    start();
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::failed("Payments are not available")});
    EXPECT_EQ(binding(), "idle");
    EXPECT_FALSE(formShown());

    // With fees the failure comes only once the breakdown is confirmed.
    outcomes->clear();
    show(withTax());
    start();
    // The breakdown is shown without knowing whether payments are available; the bootstrap is only
    // asked after Pay.
    EXPECT_TRUE(outcomes->empty());
    ui->tap(withKey("payment.pay_amount %@"));
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::failed("Payments are not available")});
    EXPECT_TRUE(payments->confirmations.empty());
}

TEST_F(PaymentSheetPresenterTest, TheSheetsOwnEndingsBecomeOutcomes) {
    show(plainConfig());
    start();
    // Swiping the sheet away counts as cancelling, just like its Cancel button.
    ASSERT_TRUE(ui->dismissSheet());
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::canceled()});
    EXPECT_EQ(binding(), "idle");

    // The sheet's message must reach the outcome word for word, as the screen has no other source
    // for the reason.
    payments->nextResult = PaymentSheetResult::failed("Your card was declined.");
    start();
    enterCardAndConfirm();
    EXPECT_EQ(outcomes->back(), TundoPaymentOutcome::failed("Your card was declined."));
    EXPECT_EQ(outcomes->size(), 2u);
    EXPECT_EQ(binding(), "idle");
    EXPECT_EQ(configFetches(), 1);  // ready once, then no further request
}

TEST_F(PaymentSheetPresenterTest, ABankThatWantsConfirmationAsksInTheSheet) {
    payments->bankAsks = true;
    // Each pass shows a new screen; bankAsks stays set for both, so every card entered is
    // questioned.
    for (bool confirms : {true, false}) {
        SCOPED_TRACE(confirms ? "confirmed" : "not confirmed");
        outcomes->clear();
        show(plainConfig());
        start();
        EXPECT_FALSE(ui->exists(withKey("payment_sheet.bank_prompt")));
        enterCardAndConfirm();
        ASSERT_TRUE(ui->exists(withKey("payment_sheet.bank_prompt")));
        EXPECT_TRUE(outcomes->empty());
        // Cancel is disabled while the bank's question is open, so the prompt has to be answered
        // first.
        EXPECT_FALSE(ui->find(withKey("payment_sheet.cancel")).isEnabled());
        ui->tap(withKey(confirms ? "payment_sheet.bank_confirm" : "payment_sheet.bank_decline"));
        if (confirms) {
            EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
            EXPECT_FALSE(formShown());
            EXPECT_EQ(binding(), "idle");
        } else {
            // Not confirmed, the card is refused and another may be tried.
            EXPECT_TRUE(outcomes->empty());
            EXPECT_EQ(ui->find(withIdentifier("payment_sheet.message")).text(), "Your bank needs to confirm this payment.");
            // A refusal does not end the payment: the sheet and the field stay, and only leaving
            // the sheet reports an outcome.
            EXPECT_EQ(binding(), "pending");
            ui->tap(withKey("payment_sheet.cancel"));
            EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::canceled()});
        }
    }
}

TEST_F(PaymentSheetPresenterTest, ACardTypedWrongStaysInTheSheetToBeFixed) {
    // All four are caught by the sheet itself. The last number has the right length but fails the
    // usual card checksum: its digits add up to 79, and the valid one ending in 2 gives 80, a
    // multiple of ten.
    struct Case {
        const char* name;
        const char* number;
        const char* expiry;
        const char* problem;
    } cases[] = {
        {"a month past twelve", "4242424242424242", "13/30", "The expiry date is not valid."},
        {"a month of nought", "4242424242424242", "00/30", "The expiry date is not valid."},
        {"a number too short", "4242 4242", "12/30", "The card number is not valid."},
        {"a digit mistyped", "4242 4242 4242 4241", "12/30", "The card number is not valid."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes->clear();
        // Emptied for each case, so the count of one at the end belongs to this case alone.
        payments->confirmations.clear();
        show(plainConfig());
        start();
        ui->typeText(withKey("payment_sheet.card_number"), c.number);
        ui->typeText(withKey("payment_sheet.expiry"), c.expiry);
        ui->typeText(withKey("payment_sheet.cvc"), "123");
        ui->tap(withKey("payment_sheet.pay"));
        ASSERT_TRUE(formShown());
        EXPECT_EQ(ui->find(withIdentifier("payment_sheet.message")).text(), c.problem);
        EXPECT_TRUE(outcomes->empty());
        EXPECT_TRUE(payments->confirmations.empty()) << "nothing goes to the payment service";
        EXPECT_EQ(ui->find(withKey("payment_sheet.cvc")).value(), "123") << "what was typed stays";

        // Only the number and the expiry are entered again. The payment can go through because the
        // CVC is still in its field.
        ui->replaceText(withKey("payment_sheet.card_number"), "4242424242424242");
        ui->replaceText(withKey("payment_sheet.expiry"), "12/30");
        ui->tap(withKey("payment_sheet.pay"));
        EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
        EXPECT_EQ(payments->confirmations.size(), 1u);
    }
}

// Return in the CVC field pays once the card is complete, and not before;
// the Pay button spans its row, as a sheet's one action does.
TEST_F(PaymentSheetPresenterTest, ReturnInTheLastFieldPaysAndThePayButtonSpansItsRow) {
    show(plainConfig());
    start();
    // Frames are compared with the number field and not with fixed sizes, so the check holds for
    // any sheet width.
    const Rect number = ui->find(withKey("payment_sheet.card_number")).frame();
    const Rect pay = ui->find(withKey("payment_sheet.pay")).frame();
    // The label inside the button's padding, centred across the card fields' width.
    EXPECT_GT(pay.width, number.width * 0.8);
    EXPECT_NEAR(pay.midX(), number.midX(), 0.5);

    ui->typeText(withKey("payment_sheet.card_number"), "4242424242424242");
    // The CVC is typed last and the expiry left out on purpose: the focus is then in the field
    // where Return pays, but the card is incomplete.
    ui->typeText(withKey("payment_sheet.cvc"), "123");
    ASSERT_TRUE(ui->submit());
    ui->settle();
    EXPECT_TRUE(formShown()) << "no expiry yet: Return does nothing";
    EXPECT_TRUE(payments->confirmations.empty());

    ui->typeText(withKey("payment_sheet.expiry"), "12/30");
    // Typing the expiry moved the focus there, so it has to go back to the CVC before Return is
    // pressed.
    ui->focus(withKey("payment_sheet.cvc"));
    ASSERT_TRUE(ui->submit());
    ui->settle();
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
    EXPECT_EQ(payments->confirmations.size(), 1u);
}

TEST_F(PaymentSheetPresenterTest, WhileTheCardIsConfirmedTheSheetCannotBeLeft) {
    // The service withholds its answer, which keeps the sheet in the middle of a confirmation.
    payments->holdAnswers = true;
    show(plainConfig());
    start();
    enterCardAndConfirm();
    EXPECT_FALSE(ui->find(withKey("payment_sheet.cancel")).isEnabled());
    // If the sheet could be left now, the screen would report a cancellation for a payment that
    // may still succeed. Both ways out are therefore closed until the answer arrives.
    EXPECT_FALSE(ui->dismissSheet());
    EXPECT_TRUE(outcomes->empty());
    payments->release();
    ui->settle();
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
}

TEST_F(PaymentSheetPresenterTest, ASetupIntentSavesTheCardAndCompletesWithoutAnIntentId) {
    // No customer and no amounts are set. A setup intent has no fee lines, so it opens the sheet
    // directly, with the button that saves the card.
    Config setup;
    setup.clientSecret = "seti_secret";
    setup.merchantDisplayName = "Tundo";
    setup.isSetupIntent = true;
    show(setup);
    start();
    EXPECT_FALSE(ui->exists(withKey("payment.confirm_title")));
    enterCardAndConfirm("payment_sheet.save_card");
    // There is no payment to name, so the completion carries no id, unlike the "pi_1" of a paid
    // one.
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed(std::nullopt)});
    ASSERT_EQ(payments->confirmations.size(), 1u);
    EXPECT_EQ(payments->confirmations[0].sheet.intent, PaymentSheet::Intent::setup);
    EXPECT_FALSE(payments->confirmations[0].sheet.configuration.customer);
}

TEST_F(PaymentSheetPresenterTest, TheCustomerIsSetOnlyWithBothItsIdAndItsKey) {
    for (auto [id, key] : {std::pair{"cus_1", ""}, std::pair{"", "ek_1"}}) {
        // The service's record lasts for the whole test, so it is emptied before each pass to make
        // index 0 this pass's confirmation.
        payments->confirmations.clear();
        Config c = plainConfig();
        c.customerId = id;
        c.ephemeralKey = key;
        show(c);
        start();
        enterCardAndConfirm();
        ASSERT_EQ(payments->confirmations.size(), 1u);
        // One half of the pair is of no use alone. The customer is then left out altogether, and
        // the payment is still confirmed.
        EXPECT_FALSE(payments->confirmations[0].sheet.configuration.customer) << id << "/" << key;
    }
}

TEST_F(PaymentSheetPresenterTest, AReturnUrlThatDoesNotParseIsLeftOut) {
    Config c = plainConfig();
    // The spaces keep this from being parsed as a URL. The setting is dropped instead of failing
    // the payment, which completes as usual below.
    c.returnUrl = "not a url";
    show(c);
    start();
    enterCardAndConfirm();
    ASSERT_EQ(payments->confirmations.size(), 1u);
    EXPECT_FALSE(payments->confirmations[0].sheet.configuration.returnURL);
    EXPECT_EQ(*outcomes, Outcomes{TundoPaymentOutcome::completed("pi_1")});
}

TEST_F(PaymentSheetPresenterTest, OnlyAChangeOfTheFieldStartsAPayment) {
    // The field is filled from the start and holds the same value that the button sets. Neither
    // the first showing nor an equal value counts as a change, so no sheet opens and not even the
    // bootstrap is asked.
    show(plainConfig(), plainConfig());
    EXPECT_FALSE(formShown());
    start();  // the same value again
    EXPECT_FALSE(formShown());
    EXPECT_TRUE(outcomes->empty());
    EXPECT_EQ(configFetches(), 0);
}

// Written without the fixture, which would connect a payment service for the test.
TEST(PaymentSheetStandIn, WithoutAConnectedServiceEverySheetFails) {
    AppHarness app{"session"};
    platform::PaymentSDK::shared().setConfirmer(nullptr);
    // The bootstrap is allowed to succeed, so the failure has to come from the sheet and not from
    // the check for available payments, which has a different message.
    app.server->onData("GET", "/api/payments/config", R"({"enabled": true, "publishable_key": "pk_test"})");
    auto outcomes = std::make_shared<Outcomes>();
    auto ui = app.show(PayScreen(plainConfig(), outcomes));
    ui->tap(withText("Start payment"));
    // Without a payment service the sheet can't read its intent, and ends.
    ASSERT_EQ(outcomes->size(), 1u);
    EXPECT_EQ(outcomes->front().kind, TundoPaymentOutcome::Kind::failed);
    EXPECT_EQ(outcomes->front().message, "Card payments can't be taken on this device.");
    // This test has no fixture to tidy up after it, so it resets the key on the shared SDK object
    // itself.
    platform::PaymentSDK::shared().setDefaultPublishableKey("");
}
