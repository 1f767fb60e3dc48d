#include "Platform/Payments/PaymentSDK.h"

#include "Platform/UI/Localization.h"

namespace tundo::platform {

namespace {

// There is no payment service to send a card to: every confirmation fails,
// and the card is dropped with this call.
class UnconnectedConfirmer final : public PaymentSheetConfirmer {
public:
    Task<PaymentSheetResult> confirm(PaymentSheet, PaymentCardDetails, std::string, BankConfirmation) override {
        co_return PaymentSheetResult::failed(
            ui::L("payment_sheet.not_connected", "Card payments can't be taken on this device.").resolve());
    }
};

} // namespace

PaymentSheet PaymentSheet::forPaymentIntent(std::string clientSecret, PaymentSheetConfiguration configuration) {
    return {Intent::payment, std::move(clientSecret), std::move(configuration), {}};
}

PaymentSheet PaymentSheet::forSetupIntent(std::string clientSecret, PaymentSheetConfiguration configuration) {
    return {Intent::setup, std::move(clientSecret), std::move(configuration), {}};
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
