#pragma once

// The verification centre: how far the account is verified (e-mail, ID,
// background check, insurance), the status of the ID and background checks,
// the providers, and the four actions that take the remaining steps: asking
// for ID verification, uploading an ID photo, asking a provider for a
// background check and recording liability insurance.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/HelperProfileRecords.h"
#include "TundoCoreModel/UserRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct VerificationView : platform::ui::Component {
    enum class Status { notStarted, requested, underReview, verified, completed };

    platform::ui::EnvironmentObject<AppServices> services;

    // The flags of the last successful load (all unset when the server sent none).
    platform::ui::State<std::optional<UserVerification>> verification;
    platform::ui::State<std::optional<VerificationProvidersResponse>> providers;
    platform::ui::State<bool> isActing{false};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> loadFailed{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<platform::ui::PhotoPickerItem>> idPickerItem;
    platform::ui::State<std::string> backgroundCheckProvider;
    platform::ui::State<std::string> insurancePartner;
    platform::ui::State<std::string> policyNumber;
    platform::ui::State<std::string> coverageAmount;
    platform::ui::State<bool> insuranceAdded{false};
    platform::ui::State<bool> emailVerified{false};

    platform::ui::View body() override;
    platform::Task<void> load();

    // The four actions.
    platform::Task<void> request();
    platform::Task<void> uploadId(platform::ui::PhotoPickerItem item);
    platform::Task<void> requestBackgroundCheck(std::string provider);
    platform::Task<void> addInsurance();

    // 0 to 4: e-mail verified, ID verified, background check completed, insurance added here.
    int stepCount() const;
    static platform::ui::LocalizedString levelName(int steps);
    static platform::ui::LocalizedString statusText(Status status);
    Status idStatus() const;
    Status backgroundStatus() const;
    bool insuranceValid() const;

private:
    bool flag(std::optional<bool> UserVerification::*field) const;
    platform::ui::View content();
    platform::ui::View verificationSummary();
    platform::ui::View row(const platform::ui::LocalizedString& title, const platform::ui::LocalizedString& status,
                           std::function<void()> action);
    platform::ui::View idUploadButton();
    platform::ui::View providerChooser();
    platform::ui::View providerList();
    platform::ui::View insuranceCard();
    platform::ui::View verificationBenefits();
};

} // namespace tundo
