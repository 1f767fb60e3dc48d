#pragma once

// Our stand-in for the payment service's client library: the process-wide
// default publishable key, the ready-made payment sheet for a payment or
// set-up intent's client secret, and its outcome. The sheet itself is a small
// card form of our own (PaymentSheetPresentation.h). What confirms an intent
// with the typed card is a PaymentSheetConfirmer: a real client of the
// payment service plugs in there. None is connected by default, so every
// confirmation fails and no card data leaves the process.

#include "Platform/Runtime/Task.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform {

// How a payment sheet presents itself and whom it serves.
struct PaymentSheetConfiguration {
    struct Customer {
        std::string id;
        std::string ephemeralKeySecret;
        friend bool operator==(const Customer&, const Customer&) = default;
    };

    std::string merchantDisplayName;
    bool allowsDelayedPaymentMethods = false;
    std::optional<Customer> customer;
    // Where the payment service sends the user back after a redirect.
    std::optional<std::string> returnURL;

    friend bool operator==(const PaymentSheetConfiguration&, const PaymentSheetConfiguration&) = default;
};

// The sheet for one intent: a payment intent charges the card, a set-up
// intent only saves it for later charges.
struct PaymentSheet {
    enum class Intent { payment, setup };

    Intent intent = Intent::payment;
    std::string clientSecret;
    PaymentSheetConfiguration configuration;
    // What the intent charges, as the payer reads it ("$12.50"); empty when
    // the caller does not know it. A set-up intent charges nothing.
    std::string amountText;

    static PaymentSheet forPaymentIntent(std::string clientSecret, PaymentSheetConfiguration configuration);
    static PaymentSheet forSetupIntent(std::string clientSecret, PaymentSheetConfiguration configuration);

    friend bool operator==(const PaymentSheet&, const PaymentSheet&) = default;
};

// How a sheet ended; a failure carries a description for the user.
struct PaymentSheetResult {
    enum class Kind { completed, canceled, failed };

    Kind kind = Kind::canceled;
    std::string errorDescription;

    static PaymentSheetResult completed() { return {Kind::completed, {}}; }
    static PaymentSheetResult canceled() { return {Kind::canceled, {}}; }
    static PaymentSheetResult failed(std::string description) { return {Kind::failed, std::move(description)}; }

    friend bool operator==(const PaymentSheetResult&, const PaymentSheetResult&) = default;
};

// The card typed into the sheet. It lives only in memory, for one
// confirmation, and is handed to nothing but the confirmer.
struct PaymentCardDetails {
    std::string number;
    std::string expiry;
    std::string cvc;
};

// A card's expiry as month and four-digit year, read from "MM / YY",
// "MM/YY", "MMYY" or "MM/YYYY".
struct CardExpiry {
    int month = 0;
    int year = 0;
};
std::optional<CardExpiry> parseCardExpiry(std::string_view text);

// Why a typed card can't go to the payment service as it stands, in the
// cardholder's words; none when it can. The sheet says so beside the form,
// so a typo costs neither the payment nor what was typed.
std::optional<std::string> cardEntryProblem(const PaymentCardDetails& card);

// Asks the cardholder to confirm a payment their bank holds back; true when
// they did.
using BankConfirmation = std::function<Task<bool>()>;

// Confirms a sheet's intent with a card, on the main loop. `askBank` is the
// sheet's way to ask the cardholder when the bank wants their confirmation;
// it may be empty.
class PaymentSheetConfirmer {
public:
    virtual ~PaymentSheetConfirmer() = default;
    virtual Task<PaymentSheetResult> confirm(PaymentSheet sheet, PaymentCardDetails card, std::string publishableKey,
                                             BankConfirmation askBank) = 0;
};

class PaymentSDK {
public:
    static PaymentSDK& shared();

    void setDefaultPublishableKey(std::string key);
    std::string defaultPublishableKey() const;

    // Null puts back the default, which is connected to no payment service.
    void setConfirmer(std::shared_ptr<PaymentSheetConfirmer> confirmer);
    std::shared_ptr<PaymentSheetConfirmer> confirmer() const;

private:
    mutable std::mutex mutex_;
    std::string publishableKey_;
    std::shared_ptr<PaymentSheetConfirmer> confirmer_;
};

} // namespace tundo::platform
