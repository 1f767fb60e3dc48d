#pragma once

// Our stand-in for the payment service's client library: the process-wide
// default publishable key, the ready-made payment sheet for a payment or
// set-up intent's client secret, and its outcome. The sheet itself is a card
// form of our own (PaymentSheetPresentation.h) that reads its intent and the
// customer's saved cards from the payment service. What talks to the service
// is a PaymentSheetConfirmer: a real client of the payment service plugs in
// there. None is connected by default, so every sheet fails and no card data
// leaves the process.

#include "Platform/Runtime/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// A card the payment service keeps for a customer: never its number.
struct SavedPaymentCard {
    std::string id;
    std::string brand;  // the service's name: "visa", "mastercard", "amex", …
    std::string last4;
    int expMonth = 0;
    int expYear = 0;
    bool isDefault = false;
    friend bool operator==(const SavedPaymentCard&, const SavedPaymentCard&) = default;
};

// What the payment service says of a sheet's intent.
struct PaymentIntentDetails {
    // In the currency's smallest unit; none for a set-up intent.
    std::optional<std::int64_t> amount;
    // ISO 4217, as the service writes it ("usd"); empty for a set-up intent.
    std::string currency;
    // What it is for, in the service's words; may be empty.
    std::string description;
    // The card the payment waits on, when the service put one on it.
    std::optional<SavedPaymentCard> paymentMethod;
    friend bool operator==(const PaymentIntentDetails&, const PaymentIntentDetails&) = default;
};

// What the sheet pays with: a saved card's id, else the typed card (saved
// for later when `saveForLater`).
struct PaymentMethodChoice {
    std::optional<std::string> savedCardId;
    PaymentCardDetails card;
    bool saveForLater = false;
};

// The payment service's answer to a confirmation. A refusal is about the
// card (declined, expired, a wrong number): the sheet stays open for another
// try. A failure ends the payment.
struct PaymentConfirmation {
    enum class Kind { succeeded, refused, failed };

    Kind kind = Kind::failed;
    std::string message;
    // The service found the number itself wrong, so it is typed again.
    bool numberRejected = false;

    static PaymentConfirmation succeeded() { return {Kind::succeeded, {}, false}; }
    static PaymentConfirmation refused(std::string message, bool numberRejected = false) {
        return {Kind::refused, std::move(message), numberRejected};
    }
    static PaymentConfirmation failed(std::string message) { return {Kind::failed, std::move(message), false}; }

    friend bool operator==(const PaymentConfirmation&, const PaymentConfirmation&) = default;
};

// The payment service could not give the sheet what it asked for; what() is
// for the user.
class PaymentServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// The payment service as a sheet uses it, on the main loop.
class PaymentSheetConfirmer {
public:
    virtual ~PaymentSheetConfirmer() = default;
    // The sheet's intent by its client secret; throws PaymentServiceError
    // when the service can't be asked or doesn't know it.
    virtual Task<PaymentIntentDetails> retrieveIntent(PaymentSheet sheet, std::string publishableKey) = 0;
    // The customer's saved cards, by their ephemeral key; throws
    // PaymentServiceError when the service refuses or can't be asked.
    virtual Task<std::vector<SavedPaymentCard>> savedCards(PaymentSheetConfiguration::Customer customer) = 0;
    // Confirms the intent with a card. `askBank` is the sheet's way to ask
    // the cardholder when the bank wants their confirmation; it may be empty.
    virtual Task<PaymentConfirmation> confirm(PaymentSheet sheet, PaymentMethodChoice method, std::string publishableKey,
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
