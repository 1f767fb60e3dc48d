// The payment service's HTTP client: what it asks for and sends, and how each
// answer of the service reads for the payment sheet.

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Payments/HttpPaymentConfirmer.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <deque>

using namespace tundo::platform;

namespace {

class ScriptedTransport final : public HttpTransport {
public:
    std::vector<HttpRequest> requests;
    std::deque<HttpResponse> answers;
    bool unreachable = false;

    void answer(int status, std::string body) {
        HttpResponse response;
        response.statusCode = status;
        response.body = std::move(body);
        answers.push_back(std::move(response));
    }

    Task<HttpResponse> perform(HttpRequest request) override {
        requests.push_back(request);
        if (unreachable) throw TransportError(TransportError::Kind::offline, "no route");
        auto response = answers.front();
        answers.pop_front();
        co_return response;
    }
};

const PaymentCardDetails goodCard{"4242 4242 4242 4242", "12 / 34", "123"};

PaymentMethodChoice typedCard(PaymentCardDetails card) {
    PaymentMethodChoice method;
    method.card = std::move(card);
    return method;
}

PaymentConfirmation confirmWith(HttpPaymentConfirmer& confirmer, PaymentMethodChoice method = typedCard(goodCard)) {
    RealRuntime runtime;
    return runBlocking(confirmer.confirm(PaymentSheet::forPaymentIntent("pi_1_secret_x", {}), std::move(method), "pk_test", {}));
}

boost::json::object bodyOf(const HttpRequest& request) { return boost::json::parse(*request.body).as_object(); }

} // namespace

TEST(HttpPaymentConfirmer, PostsTheIntentKeyAndCardToTheServiceAndCompletesOnSuccess) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"status":"succeeded"})");
    HttpPaymentConfirmer confirmer("http://127.0.0.1:9/payment-service", transport);

    EXPECT_EQ(confirmWith(confirmer), PaymentConfirmation::succeeded());

    ASSERT_EQ(transport->requests.size(), 1u);
    const auto& request = transport->requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, "http://127.0.0.1:9/payment-service/v1/confirm");
    EXPECT_EQ(request.headers.value("Content-Type"), "application/json");
    const auto body = bodyOf(request);
    EXPECT_EQ(body.at("client_secret"), "pi_1_secret_x");
    EXPECT_EQ(body.at("publishable_key"), "pk_test");
    const auto& card = body.at("card").as_object();
    EXPECT_EQ(card.at("number"), "4242424242424242");
    EXPECT_EQ(card.at("exp_month").as_int64(), 12);
    EXPECT_EQ(card.at("exp_year").as_int64(), 2034);
    EXPECT_EQ(card.at("cvc"), "123");
    EXPECT_FALSE(body.contains("authenticated"));
    EXPECT_FALSE(body.contains("payment_method"));
    EXPECT_FALSE(body.contains("save_card"));
}

TEST(HttpPaymentConfirmer, PaysWithASavedCardByItsIdAndSavesATypedOneOnlyWhenAsked) {
    auto transport = std::make_shared<ScriptedTransport>();
    HttpPaymentConfirmer confirmer("https://pay.example/", transport);
    PaymentMethodChoice saved;
    saved.savedCardId = "pm_1";
    transport->answer(200, R"({"status":"succeeded"})");
    EXPECT_EQ(confirmWith(confirmer, saved), PaymentConfirmation::succeeded());
    auto body = bodyOf(transport->requests.back());
    EXPECT_EQ(body.at("payment_method"), "pm_1");
    EXPECT_FALSE(body.contains("card"));

    auto kept = typedCard(goodCard);
    kept.saveForLater = true;
    transport->answer(200, R"({"status":"succeeded"})");
    EXPECT_EQ(confirmWith(confirmer, kept), PaymentConfirmation::succeeded());
    body = bodyOf(transport->requests.back());
    EXPECT_EQ(body.at("save_card"), true);
    EXPECT_EQ(body.at("card").as_object().at("number"), "4242424242424242");
}

// A refusal of the card leaves the sheet open for another; a failure ends it.
TEST(HttpPaymentConfirmer, EachAnswerReadsAsARefusalOrAFailureWithItsText) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool unreachable;
        PaymentConfirmation expected;
    };
    const Case cases[] = {
        {"the service's message", 402, R"({"error":{"code":"card_declined","message":"Insufficient funds."}})", false,
         PaymentConfirmation::refused("Insufficient funds.")},
        {"a number the service rejects", 402, R"({"error":{"code":"incorrect_number","message":"Your card number is incorrect."}})",
         false, PaymentConfirmation::refused("Your card number is incorrect.", true)},
        {"a refusal without message", 402, "not json", false, PaymentConfirmation::refused("Your card was declined.")},
        {"no connection", 0, "", true, PaymentConfirmation::refused("The payment service can't be reached. Try again.")},
        {"a server failure", 500, "{}", false, PaymentConfirmation::failed("The payment couldn't be confirmed.")},
        {"an unknown payment", 404, R"({"error":{"code":"intent_not_found","message":"No such payment."}})", false,
         PaymentConfirmation::failed("The payment couldn't be confirmed.")},
        {"an unknown status", 200, R"({"status":"processing"})", false, PaymentConfirmation::failed("The payment couldn't be confirmed.")},
    };
    for (const auto& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->unreachable = c.unreachable;
        if (!c.unreachable) transport->answer(c.status, c.body);
        HttpPaymentConfirmer confirmer("https://pay.example/", transport);
        EXPECT_EQ(confirmWith(confirmer), c.expected) << c.name;
    }
}

TEST(HttpPaymentConfirmer, TheBanksConfirmationIsAskedForAndSentAgainAsAuthenticated) {
    for (const bool approves : {true, false}) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->answer(200, R"({"status":"requires_action"})");
        transport->answer(200, R"({"status":"succeeded"})");
        int asked = 0;
        HttpPaymentConfirmer confirmer("https://pay.example/", transport, [&]() -> Task<bool> {
            ++asked;
            co_return approves;
        });
        const auto result = confirmWith(confirmer);
        EXPECT_EQ(asked, 1);
        if (approves) {
            EXPECT_EQ(result, PaymentConfirmation::succeeded());
            ASSERT_EQ(transport->requests.size(), 2u);
            EXPECT_EQ(bodyOf(transport->requests[1]).at("authenticated"), true);
        } else {
            EXPECT_EQ(result, PaymentConfirmation::refused("Your bank needs to confirm this payment."));
            EXPECT_EQ(transport->requests.size(), 1u);
        }
    }
    // Without a way to ask, the card is refused at the bank's request.
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"status":"requires_action"})");
    HttpPaymentConfirmer confirmer("https://pay.example/", transport);
    EXPECT_EQ(confirmWith(confirmer), PaymentConfirmation::refused("Your bank needs to confirm this payment."));

    // The sheet's own way to ask comes first.
    transport->answer(200, R"({"status":"requires_action"})");
    transport->answer(200, R"({"status":"succeeded"})");
    RealRuntime runtime;
    const auto asked = runBlocking(confirmer.confirm(PaymentSheet::forPaymentIntent("pi_1_secret_x", {}), typedCard(goodCard), "pk_test",
                                                     []() -> Task<bool> { co_return true; }));
    EXPECT_EQ(asked, PaymentConfirmation::succeeded());
    EXPECT_EQ(bodyOf(transport->requests.back()).at("authenticated"), true);
}

TEST(HttpPaymentConfirmer, ACardThatCannotBeReadIsRefusedWithoutSendingIt) {
    const std::pair<PaymentCardDetails, std::string> cases[] = {
        {{"4242 4242 4242 4242", "13/30", "123"}, "The expiry date is not valid."},
        {{"4242 4242 4242 4242", "soon", "123"}, "The expiry date is not valid."},
        {{"4242", "12/30", "123"}, "The card number is not valid."},
        {{"4242 4242 4242 4241", "12/30", "123"}, "The card number is not valid."},
        {{"4242 4242 4242 4242", "12/30", "12"}, "The security code is not valid."},
        {{"3782 822463 10005", "12/30", "123"}, "The security code is not valid."},
    };
    for (const auto& [card, expected] : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        HttpPaymentConfirmer confirmer("https://pay.example/", transport);
        EXPECT_EQ(confirmWith(confirmer, typedCard(card)), PaymentConfirmation::refused(expected)) << card.number << " " << card.expiry;
        EXPECT_TRUE(transport->requests.empty());
    }
}

TEST(HttpPaymentConfirmer, ReadsTheExpiryForms) {
    using E = HttpPaymentConfirmer::Expiry;
    const std::pair<const char*, std::optional<E>> cases[] = {
        {"12 / 34", E{12, 2034}}, {"01/29", E{1, 2029}}, {"0730", E{7, 2030}}, {"7/2031", E{7, 2031}},
        {" 11 / 2028 ", E{11, 2028}}, {"00/30", std::nullopt}, {"13/30", std::nullopt}, {"12/3", std::nullopt},
        {"ab/cd", std::nullopt}, {"", std::nullopt}, {"12345", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = HttpPaymentConfirmer::parseExpiry(text);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << text;
        if (parsed) {
            EXPECT_EQ(parsed->month, expected->month) << text;
            EXPECT_EQ(parsed->year, expected->year) << text;
        }
    }
}

TEST(HttpPaymentConfirmer, IsMadeOnlyForAConfiguredWebAddress) {
    auto transport = std::make_shared<ScriptedTransport>();
    const auto with = [](std::optional<std::string> value) {
        return InfoDictionary([value](const std::string& key) -> std::optional<std::string> {
            if (key == "TundoPaymentServiceURL") return value;
            return std::nullopt;
        }, "");
    };
    EXPECT_EQ(HttpPaymentConfirmer::fromConfiguration(with(std::nullopt), transport), nullptr);
    EXPECT_EQ(HttpPaymentConfirmer::fromConfiguration(with("  "), transport), nullptr);
    EXPECT_EQ(HttpPaymentConfirmer::fromConfiguration(with("ftp://pay.example/"), transport), nullptr);
    EXPECT_NE(HttpPaymentConfirmer::fromConfiguration(with(" http://127.0.0.1:9/payment-service/ "), transport), nullptr);
    EXPECT_NE(HttpPaymentConfirmer::fromConfiguration(InfoDictionary({}, R"({"TundoPaymentServiceURL":"https://pay.example/"})"), transport), nullptr);
}

TEST(HttpPaymentConfirmer, ReadsTheIntentByItsClientSecretWithThePublishableKey) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"id":"pi_1","object":"payment_intent","amount":12770,"currency":"usd","description":"Rake the leaves",
        "payment_method":{"id":"pm_1","brand":"visa","last4":"4242","exp_month":8,"exp_year":2029,"is_default":true}})");
    HttpPaymentConfirmer confirmer("https://pay.example/", transport);
    RealRuntime runtime;
    const auto details = runBlocking(confirmer.retrieveIntent(PaymentSheet::forPaymentIntent("pi_1_secret_a/b", {}), "pk_test"));
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].method, "GET");
    EXPECT_EQ(transport->requests[0].url, "https://pay.example/v1/intents/pi_1?client_secret=pi_1_secret_a%2Fb");
    EXPECT_EQ(transport->requests[0].headers.value("Authorization"), "Bearer pk_test");
    EXPECT_EQ(details.amount, 12770);
    EXPECT_EQ(details.currency, "usd");
    EXPECT_EQ(details.description, "Rake the leaves");
    EXPECT_EQ(details.paymentMethod, (SavedPaymentCard{"pm_1", "visa", "4242", 8, 2029, true}));

    // A set-up intent charges nothing.
    transport->answer(200, R"({"id":"seti_1","object":"setup_intent","description":null,"payment_method":null})");
    const auto setup = runBlocking(confirmer.retrieveIntent(PaymentSheet::forSetupIntent("seti_1_secret_x", {}), "pk_test"));
    EXPECT_FALSE(setup.amount);
    EXPECT_FALSE(setup.paymentMethod);
}

TEST(HttpPaymentConfirmer, AnIntentThatCannotBeShownFailsInWords) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool unreachable;
        const char* expected;
    };
    const Case cases[] = {
        {"the service's refusal", 404, R"({"error":{"code":"intent_not_found","message":"No such payment."}})", false, "No such payment."},
        {"a refusal without words", 500, "oops", false, "This payment can't be shown right now."},
        {"a set-up intent for a payment", 200, R"({"object":"setup_intent"})", false, "This payment can't be shown right now."},
        {"a payment without its amount", 200, R"({"object":"payment_intent","currency":"usd"})", false,
         "This payment can't be shown right now."},
        {"no connection", 0, "", true, "The payment service can't be reached. Try again."},
    };
    for (const auto& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->unreachable = c.unreachable;
        if (!c.unreachable) transport->answer(c.status, c.body);
        HttpPaymentConfirmer confirmer("https://pay.example/", transport);
        RealRuntime runtime;
        try {
            runBlocking(confirmer.retrieveIntent(PaymentSheet::forPaymentIntent("pi_1_secret_x", {}), "pk_test"));
            ADD_FAILURE() << c.name << ": no error";
        } catch (const PaymentServiceError& e) {
            EXPECT_STREQ(e.what(), c.expected) << c.name;
        }
    }
}

TEST(HttpPaymentConfirmer, ListsTheCustomersCardsWithTheirEphemeralKey) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"data":[{"id":"pm_1","brand":"visa","last4":"4242","exp_month":8,"exp_year":2029,"is_default":true},
        {"id":"pm_2","brand":"mastercard","last4":"4444","exp_month":2,"exp_year":2028,"is_default":false},{"brand":"no id"}]})");
    HttpPaymentConfirmer confirmer("https://pay.example/", transport);
    RealRuntime runtime;
    const auto cards = runBlocking(confirmer.savedCards({"cus_u 1", "ek_test_1"}));
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].url, "https://pay.example/v1/customers/cus_u%201/payment_methods");
    EXPECT_EQ(transport->requests[0].headers.value("Authorization"), "Bearer ek_test_1");
    EXPECT_EQ(cards, (std::vector<SavedPaymentCard>{{"pm_1", "visa", "4242", 8, 2029, true}, {"pm_2", "mastercard", "4444", 2, 2028, false}}));

    transport->answer(403, R"({"error":{"code":"forbidden","message":"The key is not for this customer."}})");
    EXPECT_THROW(runBlocking(confirmer.savedCards({"cus_other", "ek_test_1"})), PaymentServiceError);
}
