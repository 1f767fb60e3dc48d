// The payment service's HTTP confirmer: what it sends, and how each answer of
// the service ends the payment sheet.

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

PaymentSheetResult confirmWith(HttpPaymentConfirmer& confirmer, PaymentCardDetails card = goodCard) {
    RealRuntime runtime;
    return runBlocking(confirmer.confirm(PaymentSheet::forPaymentIntent("pi_1_secret_x", {}), std::move(card), "pk_test", {}));
}

boost::json::object bodyOf(const HttpRequest& request) { return boost::json::parse(*request.body).as_object(); }

} // namespace

TEST(HttpPaymentConfirmer, PostsTheIntentKeyAndCardToTheServiceAndCompletesOnSuccess) {
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"status":"succeeded"})");
    HttpPaymentConfirmer confirmer("http://127.0.0.1:9/payment-service", transport);

    EXPECT_EQ(confirmWith(confirmer), PaymentSheetResult::completed());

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
}

TEST(HttpPaymentConfirmer, EachRefusalEndsTheSheetWithItsText) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool unreachable;
        std::string expected;
    };
    const Case cases[] = {
        {"the service's message", 402, R"({"error":{"code":"card_declined","message":"Insufficient funds."}})", false, "Insufficient funds."},
        {"a refusal without message", 402, "not json", false, "Your card was declined."},
        {"a server failure", 500, "{}", false, "The payment couldn't be confirmed."},
        {"an unknown status", 200, R"({"status":"processing"})", false, "The payment couldn't be confirmed."},
        {"no connection", 0, "", true, "The payment service can't be reached. Try again."},
    };
    for (const auto& c : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        transport->unreachable = c.unreachable;
        if (!c.unreachable) transport->answer(c.status, c.body);
        HttpPaymentConfirmer confirmer("https://pay.example/", transport);
        EXPECT_EQ(confirmWith(confirmer), PaymentSheetResult::failed(c.expected)) << c.name;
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
            EXPECT_EQ(result, PaymentSheetResult::completed());
            ASSERT_EQ(transport->requests.size(), 2u);
            EXPECT_EQ(bodyOf(transport->requests[1]).at("authenticated"), true);
        } else {
            EXPECT_EQ(result, PaymentSheetResult::failed("Your bank needs to confirm this payment."));
            EXPECT_EQ(transport->requests.size(), 1u);
        }
    }
    // Without a way to ask, the payment stops at the bank's request.
    auto transport = std::make_shared<ScriptedTransport>();
    transport->answer(200, R"({"status":"requires_action"})");
    HttpPaymentConfirmer confirmer("https://pay.example/", transport);
    EXPECT_EQ(confirmWith(confirmer), PaymentSheetResult::failed("Your bank needs to confirm this payment."));

    // The sheet's own way to ask comes first.
    transport->answer(200, R"({"status":"requires_action"})");
    transport->answer(200, R"({"status":"succeeded"})");
    RealRuntime runtime;
    const auto asked = runBlocking(confirmer.confirm(PaymentSheet::forPaymentIntent("pi_1_secret_x", {}), goodCard, "pk_test",
                                                     []() -> Task<bool> { co_return true; }));
    EXPECT_EQ(asked, PaymentSheetResult::completed());
    EXPECT_EQ(bodyOf(transport->requests.back()).at("authenticated"), true);
}

TEST(HttpPaymentConfirmer, ACardThatCannotBeReadIsRefusedWithoutSendingIt) {
    const std::pair<PaymentCardDetails, std::string> cases[] = {
        {{"4242 4242 4242 4242", "13/30", "123"}, "The expiry date is not valid."},
        {{"4242 4242 4242 4242", "soon", "123"}, "The expiry date is not valid."},
        {{"4242", "12/30", "123"}, "The card number is not valid."},
    };
    for (const auto& [card, expected] : cases) {
        auto transport = std::make_shared<ScriptedTransport>();
        HttpPaymentConfirmer confirmer("https://pay.example/", transport);
        EXPECT_EQ(confirmWith(confirmer, card), PaymentSheetResult::failed(expected)) << card.expiry;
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
