#include "Platform/Payments/PaymentSDK.h"

#include "Platform/Payments/CardEntry.h"
#include "Platform/Payments/detail/CardText.h"
#include "Platform/UI/Localization.h"

namespace tundo::platform {

namespace {

std::string notConnected() {
    return ui::L("payment_sheet.not_connected", "Card payments can't be taken on this device.").resolve();
}

// There is no payment service to ask: every sheet fails, and a card is
// dropped with the call.
class UnconnectedConfirmer final : public PaymentSheetConfirmer {
public:
    Task<PaymentIntentDetails> retrieveIntent(PaymentSheet, std::string) override {
        throw PaymentServiceError(notConnected());
        co_return PaymentIntentDetails{};
    }
    Task<std::vector<SavedPaymentCard>> savedCards(PaymentSheetConfiguration::Customer) override {
        co_return std::vector<SavedPaymentCard>{};
    }
    Task<PaymentConfirmation> confirm(PaymentSheet, PaymentMethodChoice, std::string, BankConfirmation) override {
        co_return PaymentConfirmation::failed(notConnected());
    }
};

} // namespace

std::optional<CardExpiry> parseCardExpiry(std::string_view text) {
    const std::string t = detail::trimmed(text);
    std::string month;
    std::string year;
    if (const auto slash = t.find('/'); slash != std::string::npos) {
        month = detail::trimmed(std::string_view(t).substr(0, slash));
        year = detail::trimmed(std::string_view(t).substr(slash + 1));
    } else if (t.size() == 4 || t.size() == 6) {
        month = t.substr(0, 2);
        year = t.substr(2);
    } else {
        return std::nullopt;
    }
    if (month.empty() || month.size() > 2 || (year.size() != 2 && year.size() != 4)) return std::nullopt;
    if (detail::digitsOnly(month) != month || detail::digitsOnly(year) != year) return std::nullopt;
    CardExpiry out{std::stoi(month), std::stoi(year)};
    if (out.month < 1 || out.month > 12) return std::nullopt;
    if (year.size() == 2) out.year += 2000;
    return out;
}

std::optional<std::string> cardEntryProblem(const PaymentCardDetails& card) {
    if (!parseCardExpiry(card.expiry)) return ui::L("payment_sheet.invalid_expiry", "The expiry date is not valid.").resolve();
    const auto digits = detail::digitsOnly(card.number);
    if (digits.size() < 12 || digits.size() > 19 || !passesCheckDigit(digits))
        return ui::L("payment_sheet.invalid_number", "The card number is not valid.").resolve();
    const auto code = detail::trimmed(card.cvc);
    const std::size_t codeLength = cardBrandOf(digits) == CardBrand::amex ? 4 : 3;
    if (code.size() != codeLength || detail::digitsOnly(code) != code)
        return ui::L("payment_sheet.invalid_cvc", "The security code is not valid.").resolve();
    return std::nullopt;
}

PaymentSheet PaymentSheet::forPaymentIntent(std::string clientSecret, PaymentSheetConfiguration configuration) {
    return {Intent::payment, std::move(clientSecret), std::move(configuration)};
}

PaymentSheet PaymentSheet::forSetupIntent(std::string clientSecret, PaymentSheetConfiguration configuration) {
    return {Intent::setup, std::move(clientSecret), std::move(configuration)};
}

PaymentSDK& PaymentSDK::shared() {
    static PaymentSDK sdk;
    return sdk;
}

void PaymentSDK::setDefaultPublishableKey(std::string key) {
    std::lock_guard lock(mutex_);
    publishableKey_ = std::move(key);
}

std::string PaymentSDK::defaultPublishableKey() const {
    std::lock_guard lock(mutex_);
    return publishableKey_;
}

void PaymentSDK::setConfirmer(std::shared_ptr<PaymentSheetConfirmer> confirmer) {
    std::lock_guard lock(mutex_);
    confirmer_ = std::move(confirmer);
}

std::shared_ptr<PaymentSheetConfirmer> PaymentSDK::confirmer() const {
    std::lock_guard lock(mutex_);
    if (confirmer_) return confirmer_;
    static const auto unconnected = std::make_shared<UnconnectedConfirmer>();
    return unconnected;
}

} // namespace tundo::platform
