#include "Platform/Payments/HttpPaymentConfirmer.h"

#include "Platform/Config/InfoDictionary.h"
#include "Platform/Http/Url.h"
#include "Platform/Payments/detail/CardText.h"
#include "Platform/UI/Localization.h"

#include <boost/json.hpp>

namespace tundo::platform {

namespace {

constexpr std::chrono::milliseconds kConfirmTimeout{30'000};

PaymentSheetResult failure(const char* key, const char* fallback) { return PaymentSheetResult::failed(ui::L(key, fallback).resolve()); }

// The service's own message of a refusal, when it sent one.
std::optional<std::string> refusalMessage(const std::string& body) {
    boost::system::error_code ec;
    const auto value = boost::json::parse(body, ec);
    if (ec || !value.is_object()) return std::nullopt;
    const auto* error = value.as_object().if_contains("error");
    if (!error || !error->is_object()) return std::nullopt;
    const auto* message = error->as_object().if_contains("message");
    if (!message || !message->is_string() || message->as_string().empty()) return std::nullopt;
    return std::string(message->as_string());
}

std::optional<std::string> statusOf(const std::string& body) {
    boost::system::error_code ec;
    const auto value = boost::json::parse(body, ec);
    if (ec || !value.is_object()) return std::nullopt;
    const auto* status = value.as_object().if_contains("status");
    if (!status || !status->is_string()) return std::nullopt;
    return std::string(status->as_string());
}

} // namespace

HttpPaymentConfirmer::HttpPaymentConfirmer(std::string serviceURL, std::shared_ptr<HttpTransport> transport,
                                           BankConfirmation bankConfirmation)
    : transport_(std::move(transport)), bankConfirmation_(std::move(bankConfirmation)) {
    if (serviceURL.empty() || serviceURL.back() != '/') serviceURL += '/';
    confirmURL_ = serviceURL + "v1/confirm";
}

std::shared_ptr<PaymentSheetConfirmer> HttpPaymentConfirmer::fromConfiguration(const InfoDictionary& configuration,
                                                                               std::shared_ptr<HttpTransport> transport) {
    const auto configured = configuration.text("TundoPaymentServiceURL");
    if (!configured) return nullptr;
    const std::string text = detail::trimmed(*configured);
    const auto url = parseAbsoluteUrl(text);
    if (!url || (url->scheme != "https" && url->scheme != "http")) return nullptr;
    return std::make_shared<HttpPaymentConfirmer>(text, std::move(transport));
}

std::optional<HttpPaymentConfirmer::Expiry> HttpPaymentConfirmer::parseExpiry(std::string_view text) {
    return parseCardExpiry(text);
}

Task<HttpResponse> HttpPaymentConfirmer::post(std::string body) {
    HttpRequest request;
    request.url = confirmURL_;
    request.method = "POST";
    request.timeout = kConfirmTimeout;
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Accept", "application/json");
    request.body = std::move(body);
    co_return co_await transport_->perform(std::move(request));
}

Task<PaymentSheetResult> HttpPaymentConfirmer::confirm(PaymentSheet sheet, PaymentCardDetails card,
                                                       std::string publishableKey, BankConfirmation askBank) {
    if (!askBank) askBank = bankConfirmation_;
    if (auto problem = cardEntryProblem(card)) co_return PaymentSheetResult::failed(std::move(*problem));
    const auto expiry = parseExpiry(card.expiry);
    const std::string number = detail::digitsOnly(card.number);

    boost::json::object payload{
        {"client_secret", sheet.clientSecret},
        {"publishable_key", publishableKey},
        {"card",
         boost::json::object{{"number", number},
                             {"exp_month", expiry->month},
                             {"exp_year", expiry->year},
                             {"cvc", detail::trimmed(card.cvc)}}},
    };
    // The card lives only in this payload for as long as the exchange lasts.
    card = {};

    for (int attempt = 0; attempt < 2; ++attempt) {
        HttpResponse response;
        try {
            response = co_await post(boost::json::serialize(payload));
        } catch (const TransportError&) {
            co_return failure("payment_sheet.unreachable", "The payment service can't be reached. Try again.");
        }
        if (response.statusCode == 402) {
            if (auto message = refusalMessage(response.body)) co_return PaymentSheetResult::failed(*message);
            co_return failure("payment_sheet.declined", "Your card was declined.");
        }
        if (response.statusCode < 200 || response.statusCode > 299)
            co_return failure("payment_sheet.not_confirmed", "The payment couldn't be confirmed.");
        const auto status = statusOf(response.body);
        if (status == "succeeded") co_return PaymentSheetResult::completed();
        if (status != "requires_action" || attempt > 0)
            co_return failure("payment_sheet.not_confirmed", "The payment couldn't be confirmed.");
        // The bank wants the cardholder to confirm; without a way to ask, the payment stops here.
        bool confirmed = false;
        if (askBank) confirmed = co_await askBank();
        if (!confirmed)
            co_return failure("payment_sheet.bank_confirmation", "Your bank needs to confirm this payment.");
        payload["authenticated"] = true;
    }
    co_return failure("payment_sheet.not_confirmed", "The payment couldn't be confirmed.");
}

} // namespace tundo::platform
