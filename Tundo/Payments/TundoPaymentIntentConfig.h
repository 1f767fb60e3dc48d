#pragma once

// One pass through the payment sheet: what a screen hands the presenter
// (built from the server's payment, subscription or set-up intent) and the
// one outcome it gets back. Money is in integer cents, except the credits
// and the subscription discount, which are currency units.

#include <cstdint>
#include <optional>
#include <string>

namespace tundo {

struct PaymentIntentResponse;
struct SubscriptionIntentResponse;
struct SetupIntentResponse;

struct TundoPaymentIntentConfig {
    static constexpr const char* defaultReturnUrl = "tundo://stripe-return";

    std::string clientSecret;
    std::string customerId;    // empty when none
    std::string ephemeralKey;  // empty when none
    std::string merchantDisplayName;
    std::string returnUrl = defaultReturnUrl;
    std::int64_t subtotalCents = 0;
    std::int64_t platformFeeCents = 0;
    std::int64_t guaranteeFeeCents = 0;
    std::int64_t communityFundCents = 0;
    std::int64_t processingFeeCents = 0;
    std::int64_t taxCents = 0;
    double processingFeeRate = 0.0;  // a fraction: 0.029 is 2.9 %
    std::int64_t totalCents = 0;
    // What the payment service's intent charges; 0 means `totalCents`.
    std::int64_t providerChargeCents = 0;
    double creditsAppliedDollars = 0.0;
    double subscriptionDiscountDollars = 0.0;
    std::string currencyCode = "CAD";  // as the server sent it
    std::optional<std::string> paymentIntentId;
    bool isSetupIntent = false;

    // The identity that keys the breakdown sheet.
    const std::string& id() const { return clientSecret; }
    // A fee or tax line above zero: the payer confirms the breakdown first.
    bool hasFeeLines() const;

    // None when the answer carries no client secret (absent or empty).
    static std::optional<TundoPaymentIntentConfig> from(const PaymentIntentResponse& response,
                                                        std::string merchantDisplayName);
    static std::optional<TundoPaymentIntentConfig> from(const SubscriptionIntentResponse& response,
                                                        std::string merchantDisplayName);
    static std::optional<TundoPaymentIntentConfig> from(const SetupIntentResponse& response,
                                                        std::string merchantDisplayName);

    friend bool operator==(const TundoPaymentIntentConfig&, const TundoPaymentIntentConfig&) = default;
};

struct TundoPaymentOutcome {
    enum class Kind { completed, failed, canceled };

    Kind kind = Kind::canceled;
    std::optional<std::string> paymentIntentId;  // completed: none for a set-up intent
    std::string message;                         // failed: for the user

    static TundoPaymentOutcome completed(std::optional<std::string> paymentIntentId) {
        return {Kind::completed, std::move(paymentIntentId), {}};
    }
    static TundoPaymentOutcome failed(std::string message) { return {Kind::failed, std::nullopt, std::move(message)}; }
    static TundoPaymentOutcome canceled() { return {Kind::canceled, std::nullopt, {}}; }

    friend bool operator==(const TundoPaymentOutcome&, const TundoPaymentOutcome&) = default;
};

} // namespace tundo
