#pragma once

// A PaymentSheetConfirmer that talks to the payment service over HTTP:
// GET <service>/v1/intents/<id>?client_secret=… (the publishable key as the
// bearer) for the intent, GET <service>/v1/customers/<id>/payment_methods
// (the customer's ephemeral key as the bearer) for their saved cards, and
// POST <service>/v1/confirm with the client secret, the publishable key and
// the typed card or a saved card's id. The card goes nowhere else: it is
// neither logged nor kept. The service's address is the setting
// "TundoPaymentServiceURL"; without one the app keeps the unconnected default.

#include "Platform/Http/HttpTransport.h"
#include "Platform/Payments/PaymentSDK.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tundo::platform {

class InfoDictionary;

class HttpPaymentConfirmer final : public PaymentSheetConfirmer {
public:
    // serviceURL is the payment service's base address ("…/payment-service/").
    // bankConfirmation asks the cardholder when a confirmation brings none.
    HttpPaymentConfirmer(std::string serviceURL, std::shared_ptr<HttpTransport> transport,
                         BankConfirmation bankConfirmation = {});

    Task<PaymentIntentDetails> retrieveIntent(PaymentSheet sheet, std::string publishableKey) override;
    Task<std::vector<SavedPaymentCard>> savedCards(PaymentSheetConfiguration::Customer customer) override;
    Task<PaymentConfirmation> confirm(PaymentSheet sheet, PaymentMethodChoice method, std::string publishableKey,
                                      BankConfirmation askBank) override;

    // The confirmer for the configured "TundoPaymentServiceURL"; none when the
    // setting is absent or not an http(s) address.
    static std::shared_ptr<PaymentSheetConfirmer> fromConfiguration(const InfoDictionary& configuration,
                                                                    std::shared_ptr<HttpTransport> transport);

    // "MM / YY", "MM/YY", "MMYY" or "MM/YYYY" as month and four-digit year.
    using Expiry = CardExpiry;
    static std::optional<Expiry> parseExpiry(std::string_view text);

private:
    Task<HttpResponse> get(std::string path, std::string bearer);
    Task<HttpResponse> post(std::string body);

    std::string serviceURL_;
    std::shared_ptr<HttpTransport> transport_;
    BankConfirmation bankConfirmation_;
};

} // namespace tundo::platform
