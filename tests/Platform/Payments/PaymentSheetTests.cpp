// The payment sheet against the stand-in's payment service over loopback:
// what an intent charges, the key's customer's saved cards, a refused card
// keeping the sheet, the card fields written as typed, and saving a card.

#include "Platform/Http/CurlTransport.h"
#include "Platform/Pasteboard/Pasteboard.h"
#include "Platform/Payments/HttpPaymentConfirmer.h"
#include "Platform/Payments/PaymentSheetPresentation.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Text/Formatting.h"
#include "Platform/UI/HostInput.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "tests/ServiceWalk/StandInServer.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

using Results = std::vector<PaymentSheetResult>;

tundo::testing::StandInServer& server() {
    static tundo::testing::StandInServer s;
    return s;
}

// A screen that presents the sheet when "Open" is tapped.
struct SheetHost : Component {
    PaymentSheet sheet;
    std::shared_ptr<Results> results;
    State<bool> presented{false};

    SheetHost(PaymentSheet sheet, std::shared_ptr<Results> results) : sheet(std::move(sheet)), results(std::move(results)) {}

    View body() override {
        auto shown = presented.binding();
        auto sink = results;
        return paymentSheet(Button("Open", [shown] { shown.set(true); }), presented.binding(), sheet,
                            [sink](const PaymentSheetResult& r) { sink->push_back(r); });
    }
};

// What the server answered for an intent: its client secret and, for a
// customer, their id and ephemeral key.
struct Intent {
    std::string clientSecret;
    std::string customerId;
    std::string ephemeralKey;
};

class PaymentSheetOverLoopback : public ::testing::Test {
protected:
    RealRuntime runtime;
    std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>(CurlTransport::Options{});
    std::shared_ptr<Results> results = std::make_shared<Results>();
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        PaymentSDK::shared().setConfirmer(std::make_shared<HttpPaymentConfirmer>(server().baseURL() + "payment-service/", transport));
        PaymentSDK::shared().setDefaultPublishableKey("pk_test_tundo_local");
        setCurrentLocaleOverride("en_US");
    }
    void TearDown() override {
        ui.reset();
        PaymentSDK::shared().setConfirmer(nullptr);
        PaymentSDK::shared().setDefaultPublishableKey("");
        setCurrentLocaleOverride(std::nullopt);
    }

    HttpResponse send(std::string method, const std::string& path, std::optional<std::string> body = {},
                      const std::string& cookie = {}) {
        HttpRequest request;
        request.url = server().baseURL() + path.substr(1);
        request.method = std::move(method);
        request.headers.set("Accept", "application/json");
        if (!cookie.empty()) request.headers.set("Cookie", cookie);
        if (body) {
            request.headers.set("Content-Type", "application/json");
            request.body = std::move(body);
        }
        return runBlocking(transport->perform(std::move(request)));
    }

    std::string signIn(const std::string& email, const std::string& password) {
        const auto answer = send("POST", "/api/auth/login", R"({"username":")" + email + R"(","password":")" + password + R"("})");
        const auto cookie = answer.headers.value("Set-Cookie").value_or("");
        EXPECT_EQ(answer.statusCode, 200) << answer.body;
        return cookie.substr(0, cookie.find(';'));
    }

    Intent intent(const std::string& cookie, const std::string& path, const std::string& body = "{}") {
        const auto answer = send("POST", path, body, cookie);
        EXPECT_EQ(answer.statusCode, 200) << path << ": " << answer.body;
        const auto data = boost::json::parse(answer.body).at("data").as_object();
        const auto text = [&](const char* key) {
            const auto* v = data.if_contains(key);
            return v && v->is_string() ? std::string(v->as_string()) : std::string();
        };
        return {text("client_secret"), text("customer_id"), text("ephemeral_key")};
    }
    Intent tip(const std::string& cookie, const std::string& agreement = "agr_done") {
        return intent(cookie, "/api/payments/agreement/" + agreement + "/tip/intent", R"({"amount": 10})");
    }

    // What the service holds of an intent, read as the sheet reads it.
    boost::json::object held(const std::string& clientSecret) {
        HttpRequest request;
        request.url = server().baseURL() + "payment-service/v1/intents/" + clientSecret.substr(0, clientSecret.find("_secret_")) +
                      "?client_secret=" + clientSecret;
        request.headers.set("Authorization", "Bearer pk_test_tundo_local");
        return boost::json::parse(runBlocking(transport->perform(std::move(request))).body).as_object();
    }

    static PaymentSheet sheetFor(const Intent& i, bool withCustomer, PaymentSheet::Intent kind = PaymentSheet::Intent::payment) {
        PaymentSheetConfiguration configuration;
        configuration.merchantDisplayName = "Tundo";
        if (withCustomer) configuration.customer = PaymentSheetConfiguration::Customer{i.customerId, i.ephemeralKey};
        return kind == PaymentSheet::Intent::setup ? PaymentSheet::forSetupIntent(i.clientSecret, configuration)
                                                   : PaymentSheet::forPaymentIntent(i.clientSecret, configuration);
    }

    // Opens the sheet and waits for what it read from the service.
    void open(PaymentSheet sheet) {
        results->clear();
        ui = std::make_unique<ScreenDriver>(View(SheetHost(std::move(sheet), results)));
        ui->tap(withText("Open"));
        ui->waitUntil([&] { return loaded() || !results->empty(); }, 5s, "the sheet to read its intent");
    }
    bool loaded() { return ui->exists(withKey("payment_sheet.card_number")) || ui->exists(withIdentifier("payment_sheet.new_card")); }
    void typeCard(const std::string& number, const std::string& expiry = "12/30", const std::string& cvc = "123") {
        ui->replaceText(withKey("payment_sheet.card_number"), number);
        ui->replaceText(withKey("payment_sheet.expiry"), expiry);
        ui->replaceText(withKey("payment_sheet.cvc"), cvc);
    }
    std::string confirmLabel() { return ui->find(withIdentifier("payment_sheet.confirm")).text(); }
    // Taps the primary button and waits for the service's answer.
    void pay() {
        ASSERT_TRUE(ui->tap(withIdentifier("payment_sheet.confirm")));
        ui->waitUntil([&] { return !results->empty() || ui->exists(withIdentifier("payment_sheet.message")); }, 5s, "the answer");
    }
    std::string value(const char* key) { return ui->find(withKey(key)).value(); }
    // The saved cards' names ("Visa ···· 4242"), as listed.
    std::vector<std::string> savedCardTitles() {
        std::vector<std::string> titles;
        for (auto& title : ui->findAll(containingText(" ···· "))) titles.push_back(title.text());
        return titles;
    }
};

} // namespace

TEST_F(PaymentSheetOverLoopback, ShowsWhatEachIntentChargesInTheUsersLocaleAndNothingForASetUpIntent) {
    const auto paula = signIn("paula@tundo.test", "poster-pass-1");
    struct Case {
        const char* name;
        Intent intent;
        PaymentSheet::Intent kind;
        const char* locale;
        const char* amount;  // null: none shown
        const char* button;
        const char* description;
    };
    const Case cases[] = {
        {"a tip and its processing fee", tip(paula), PaymentSheet::Intent::payment, "en_US", "$10.29", "Pay $10.29",
         "Tip for “Put up three shelves”"},
        {"the same in French (Canada)", tip(paula), PaymentSheet::Intent::payment, "fr_CA", "10,29\u00a0$\u00a0US",
         "Payer 10,29\u00a0$\u00a0US", "Tip for “Put up three shelves”"},
        {"a subscription in its own currency",
         intent(paula, "/api/payments/subscription/intent", R"({"tier_id":"plus","interval":"month"})"), PaymentSheet::Intent::payment,
         "en_US", "CA$4.99", "Pay CA$4.99", "Tundo Plus, monthly"},
        {"a set-up intent", intent(paula, "/api/payments/agreement/agr_tutoring/setup-intent"), PaymentSheet::Intent::setup, "en_US",
         nullptr, "Save card", nullptr},
    };
    Localizer::shared().setTable("fr", {{"payment_sheet.pay", "Payer %@"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool french = std::string(c.locale) == "fr_CA";
        Localizer::shared().setLanguageOverride(french ? std::optional<std::string>("fr-CA") : std::nullopt);
        setCurrentLocaleOverride(c.locale);
        open(sheetFor(c.intent, false, c.kind));
        ASSERT_TRUE(loaded()) << ui->dump();
        if (c.amount) EXPECT_EQ(ui->find(withIdentifier("payment_sheet.amount_value")).text(), c.amount);
        else EXPECT_FALSE(ui->exists(withIdentifier("payment_sheet.amount_value")));
        EXPECT_EQ(confirmLabel(), c.button);
        if (c.description) EXPECT_TRUE(ui->exists(withText(c.description))) << ui->dump();
    }
    Localizer::shared().reset();
}

TEST_F(PaymentSheetOverLoopback, AnIntentTheServiceDoesNotKnowEndsTheSheet) {
    Intent made_up{"pi_nothing_secret_nothing", "", ""};
    open(sheetFor(made_up, false));
    EXPECT_EQ(*results, Results{PaymentSheetResult::failed("No such payment.")});
}

TEST_F(PaymentSheetOverLoopback, ListsOnlyTheKeysCustomersCardsDefaultFirstAndPaysWithTheChosenOneUntyped) {
    const auto paula = signIn("paula@tundo.test", "poster-pass-1");
    const auto payment = tip(paula);
    open(sheetFor(payment, true));
    EXPECT_EQ(savedCardTitles(), (std::vector<std::string>{"Visa ···· 4242", "Mastercard ···· 4444"}));
    const auto visa = withIdentifier("payment_sheet.saved_card.pm_s_poster_visa");
    EXPECT_EQ(ui->find(visa).text(), "Visa ···· 4242 Default Expires 08/29");
    EXPECT_EQ(ui->find(withIdentifier("payment_sheet.saved_card.pm_s_poster_mc")).text(), "Mastercard ···· 4444 Expires 02/28");
    EXPECT_TRUE(ui->find(visa).isSelected());
    EXPECT_EQ(confirmLabel(), "Pay $10.29");
    EXPECT_FALSE(ui->exists(withKey("payment_sheet.card_number"))) << "a saved card is chosen: nothing to type";

    // Another card can be chosen, or a new one typed.
    ui->tap(withIdentifier("payment_sheet.new_card"));
    EXPECT_TRUE(ui->exists(withKey("payment_sheet.card_number")));
    ui->tap(withIdentifier("payment_sheet.saved_card.pm_s_poster_mc"));
    EXPECT_FALSE(ui->exists(withKey("payment_sheet.card_number")));
    pay();
    EXPECT_EQ(*results, Results{PaymentSheetResult::completed()});
    const auto paid = held(payment.clientSecret);
    EXPECT_EQ(paid.at("status"), "succeeded");
    EXPECT_EQ(paid.at("payment_method").as_object().at("last4"), "4444");

    // A key lists its own customer's cards only: given for another, it lists none.
    auto elsewhere = tip(paula);
    elsewhere.customerId = "cus_u_helper";
    open(sheetFor(elsewhere, true));
    EXPECT_TRUE(savedCardTitles().empty());
    EXPECT_TRUE(ui->exists(withKey("payment_sheet.card_number")));
}

TEST_F(PaymentSheetOverLoopback, ARefusedCardKeepsTheSheetWithTheServicesMessageAndWhatWasTyped) {
    const auto paula = signIn("paula@tundo.test", "poster-pass-1");
    const auto payment = tip(paula);
    open(sheetFor(payment, false));
    const struct {
        const char* number;
        const char* message;
        const char* numberAfter;  // what the number field holds then
    } refusals[] = {
        {"4000 0000 0000 0002", "Your card was declined.", "4000 0000 0000 0002"},
        {"4111 1111 1111 1111", "Your card number is incorrect.", ""},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.number);
        typeCard(r.number);
        pay();
        EXPECT_TRUE(results->empty()) << "the sheet stays open";
        EXPECT_EQ(ui->find(withIdentifier("payment_sheet.message")).text(), r.message);
        EXPECT_EQ(value("payment_sheet.card_number"), r.numberAfter);
        EXPECT_EQ(value("payment_sheet.expiry"), "12/30");
        EXPECT_EQ(value("payment_sheet.cvc"), "123");
        EXPECT_EQ(held(payment.clientSecret).at("last_payment_error").as_object().at("message"), r.message);
    }
    // An expired card is the service's to refuse, as it says.
    typeCard("4242 4242 4242 4242", "01/21");
    pay();
    EXPECT_EQ(ui->find(withIdentifier("payment_sheet.message")).text(), "The card has expired.");

    typeCard("4242 4242 4242 4242");
    pay();
    EXPECT_EQ(*results, Results{PaymentSheetResult::completed()});
    EXPECT_EQ(held(payment.clientSecret).at("status"), "succeeded");
}

TEST_F(PaymentSheetOverLoopback, TheCardIsWrittenAsItIsTyped) {
    const auto paula = signIn("paula@tundo.test", "poster-pass-1");
    open(sheetFor(tip(paula), false));
    const struct {
        const char* typed;
        bool pasted;  // at once, else key by key
        const char* shown;
        const char* brand;  // null: none shown
    } numbers[] = {
        {"4242424242424242", false, "4242 4242 4242 4242", "Visa"},
        {"5555555555554444", false, "5555 5555 5555 4444", "Mastercard"},
        {"2221000000000009", false, "2221 0000 0000 0009", "Mastercard"},
        {"378282246310005", false, "3782 822463 10005", "American Express"},
        {"36227206271667", false, "3622 720627 1667", "Diners Club"},
        {"42424242424242421234", false, "4242 4242 4242 4242", "Visa"},
        {"4242-4242 42x42", true, "4242 4242 4242", "Visa"},
        {"4", false, "4", "Visa"},
        {"6", false, "6", nullptr},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.typed);
        ui->clearText(withKey("payment_sheet.card_number"));
        if (n.pasted) ui->replaceText(withKey("payment_sheet.card_number"), n.typed);
        else ui->typeText(withKey("payment_sheet.card_number"), n.typed);
        EXPECT_EQ(value("payment_sheet.card_number"), n.shown);
        if (n.brand) EXPECT_EQ(ui->find(withIdentifier("payment_sheet.brand")).text(), n.brand);
        else EXPECT_FALSE(ui->exists(withIdentifier("payment_sheet.brand")));
    }
    const struct {
        const char* typed;
        bool pasted;
        const char* shown;
    } expiries[] = {
        {"1230", false, "12/30"}, {"12/30", false, "12/30"}, {"430", false, "04/30"},   {"1/30", false, "01/30"},
        {"12/", false, "12/"},    {"0", false, "0"},         {"123456", false, "12/34"}, {"12 / 2030", true, "12/30"},
    };
    for (const auto& e : expiries) {
        SCOPED_TRACE(e.typed);
        ui->clearText(withKey("payment_sheet.expiry"));
        if (e.pasted) ui->replaceText(withKey("payment_sheet.expiry"), e.typed);
        else ui->typeText(withKey("payment_sheet.expiry"), e.typed);
        EXPECT_EQ(value("payment_sheet.expiry"), e.shown);
    }
    // Deleting goes back through the slash.
    ui->deleteBackward(withKey("payment_sheet.expiry"), 3);
    EXPECT_EQ(value("payment_sheet.expiry"), "12");
    ui->typeText(withKey("payment_sheet.cvc"), "12a345");
    EXPECT_EQ(value("payment_sheet.cvc"), "1234");
}

TEST_F(PaymentSheetOverLoopback, TheSecurityCodeNeverCopiesOut) {
    const auto paula = signIn("paula@tundo.test", "poster-pass-1");
    open(sheetFor(tip(paula), false));
    ui->typeText(withKey("payment_sheet.cvc"), "123");
    EXPECT_TRUE(ui->find(withKey("payment_sheet.cvc")).isSecure());
    Pasteboard::general().setString("before");
    HostInput input(ui->host());
    ASSERT_TRUE(input.selectAll());
    EXPECT_FALSE(input.copy());
    EXPECT_FALSE(input.cut());
    EXPECT_EQ(Pasteboard::general().string(), "before");
    EXPECT_EQ(value("payment_sheet.cvc"), "123");
}

TEST_F(PaymentSheetOverLoopback, ATypedCardIsSavedForLaterOnlyWhenAskedAndOnlyWhereThereIsACustomer) {
    const auto morgan = signIn("morgan@tundo.test", "moderator-pass-1");
    const auto toggle = withKey("payment_sheet.save_for_later");
    const auto newCard = [&] {
        if (ui->exists(withIdentifier("payment_sheet.new_card"))) ui->tap(withIdentifier("payment_sheet.new_card"));
    };
    open(sheetFor(tip(morgan, "agr_s_mod_hedge"), false));
    EXPECT_FALSE(ui->exists(toggle)) << "no customer to keep it for";
    open(sheetFor(intent(morgan, "/api/payments/agreement/agr_s_lights/setup-intent"), true, PaymentSheet::Intent::setup));
    newCard();
    EXPECT_FALSE(ui->exists(toggle)) << "a set-up intent keeps the card anyway";

    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        open(sheetFor(tip(morgan, "agr_s_mod_hedge"), true));
        newCard();
        ASSERT_TRUE(ui->exists(toggle));
        if (keep) ui->toggle(toggle);
        typeCard("4242 4242 4242 4242", keep ? "11/31" : "10/31");
        pay();
        EXPECT_EQ(*results, Results{PaymentSheetResult::completed()});
    }
    open(sheetFor(tip(morgan, "agr_s_mod_hedge"), true));
    EXPECT_EQ(savedCardTitles(), (std::vector<std::string>{"American Express ···· 0005", "Visa ···· 4242"}));
    EXPECT_TRUE(ui->exists(withText("Expires 11/31")));
    EXPECT_FALSE(ui->exists(withText("Expires 10/31")));
}
