#pragma once

// The subscription screen: the server's plans with monthly or yearly prices,
// the current plan and its state, plan changes (one call for the free plan,
// the payment sheet for the others), cancellation and the frequent
// questions. The status half lives in SubscriptionStatus.cpp.

#include "Platform/UI/UI.h"
#include "Tundo/Payments/TundoPaymentIntentConfig.h"
#include "TundoCoreModel/SubscriptionRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct SubscriptionView : platform::ui::Component {
    static constexpr const char* merchantDisplayName = "Tundo subscription";
    static constexpr int activationReads = 5;
    static constexpr auto activationInterval = std::chrono::seconds(2);

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::vector<SubscriptionTier>> tiers;
    platform::ui::State<std::optional<SubscriptionStatusEnvelope>> status;
    // "month" or "year".
    platform::ui::State<std::string> billingInterval{std::string("month")};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> actionMessage;
    platform::ui::State<bool> actionMessageIsError{false};
    platform::ui::State<std::optional<TundoPaymentIntentConfig>> pendingPaymentIntent;
    platform::ui::State<bool> isActing{false};
    platform::ui::State<bool> showCancelConfirm{false};

    platform::ui::View body() override;

    // A timestamp or a plain day as a medium date; else its first 10 characters.
    static std::string formatSubscriptionDate(const std::string& text);

private:
    std::string currentTier() const;
    std::string currentStatus() const;
    bool billingPaused() const;
    // The name of the first tier with this slug, if it has one.
    std::optional<std::string> tierName(const std::string& slug) const;

    platform::Task<void> load();
    platform::Task<void> upgrade(std::string tierId);
    platform::Task<void> pollActivationAfterPayment();
    platform::Task<void> cancel();
    void paymentFinished(const TundoPaymentOutcome& outcome);
    platform::Task<void> activate(std::string paymentIntentId);

    platform::ui::View content();
    platform::ui::View billingToggle();
    platform::ui::View tierCard(const SubscriptionTier& tier);
    platform::ui::View actionButton(const SubscriptionTier& tier, bool isActive);
    platform::ui::View neutralButton(const platform::ui::LocalizedString& title, std::function<void()> action);
    platform::ui::View upgradeButton(const platform::ui::LocalizedString& title, const std::optional<std::string>& slug);
    // SubscriptionStatus.cpp
    platform::ui::View headerSummary();
    platform::ui::View requiresActionBanner();
    platform::ui::View cancellingBlock(const SubscriptionTier& tier);
    platform::ui::View downgradingBlock(const SubscriptionTier& tier);
    platform::ui::View scheduledChangeLabel();
    platform::ui::View faqSection();
    platform::ui::View withCancelConfirmation(platform::ui::View screen);
};

} // namespace tundo
