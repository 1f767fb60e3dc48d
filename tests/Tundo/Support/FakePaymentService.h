#pragma once

// The payment service as payment screen tests script it: while a
// PaymentServiceScope lives, the payment SDK's sheets read their intent from
// it and confirm through it. It records what each confirmation carried and
// answers with the result the test chose (completed unless told otherwise; a
// failure ends the sheet), or holds the answer until the test releases it.

#include "Platform/Payments/PaymentSDK.h"
#include "Platform/Runtime/Completion.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo::testing {

class FakePaymentService final : public platform::PaymentSheetConfirmer {
public:
    struct Confirmation {
        platform::PaymentSheet sheet;
        std::string cardNumber;
        std::string publishableKey;
    };

    platform::PaymentSheetResult nextResult = platform::PaymentSheetResult::completed();
    bool holdAnswers = false;
    std::vector<Confirmation> confirmations;
    // What a payment intent charges, in cents of `currency`.
    std::int64_t amount = 1000;
    std::string currency = "cad";

    // The bank holds the payment back until the cardholder confirms it.
    bool bankAsks = false;

    platform::Task<platform::PaymentIntentDetails> retrieveIntent(platform::PaymentSheet sheet, std::string) override {
        platform::PaymentIntentDetails details;
        if (sheet.intent == platform::PaymentSheet::Intent::payment) {
            details.amount = amount;
            details.currency = currency;
        }
        co_return details;
    }

    platform::Task<std::vector<platform::SavedPaymentCard>> savedCards(platform::PaymentSheetConfiguration::Customer) override {
        co_return std::vector<platform::SavedPaymentCard>{};
    }

    platform::Task<platform::PaymentConfirmation> confirm(platform::PaymentSheet sheet, platform::PaymentMethodChoice method,
                                                          std::string publishableKey, platform::BankConfirmation askBank) override {
        confirmations.push_back({std::move(sheet), method.card.number, std::move(publishableKey)});
        if (holdAnswers) {
            co_await platform::awaitCompletion<void>([this](platform::Completer<void> go) { held_.push_back(go); });
        }
        if (bankAsks && !(askBank && co_await askBank()))
            co_return platform::PaymentConfirmation::refused("Your bank needs to confirm this payment.");
        if (nextResult.kind == platform::PaymentSheetResult::Kind::failed)
            co_return platform::PaymentConfirmation::failed(nextResult.errorDescription);
        co_return platform::PaymentConfirmation::succeeded();
    }

    // Lets every held confirmation answer with `nextResult`.
    void release() {
        auto held = std::move(held_);
        held_.clear();
        for (auto& go : held) go.resolve();
    }

private:
    std::vector<platform::Completer<void>> held_;
};

struct PaymentServiceScope {
    std::shared_ptr<FakePaymentService> service = std::make_shared<FakePaymentService>();
    PaymentServiceScope() {
        platform::PaymentSDK::shared().setConfirmer(service);
        platform::PaymentSDK::shared().setDefaultPublishableKey("");
    }
    ~PaymentServiceScope() {
        platform::PaymentSDK::shared().setConfirmer(nullptr);
        platform::PaymentSDK::shared().setDefaultPublishableKey("");
    }
    FakePaymentService* operator->() const { return service.get(); }
};

} // namespace tundo::testing
