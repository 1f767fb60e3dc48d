#pragma once

// The form in which the task poster files a damage claim against the
// guarantee fund: an amount sent in cents and a description of at least ten
// characters. It confirms the filing for a moment, then closes.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ClaimSheet : platform::ui::Component {
    ClaimSheet(std::string agreementId, std::string defaultCurrency)
        : agreementId(std::move(agreementId)), defaultCurrency(std::move(defaultCurrency)) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    // Shown only; the server takes the agreement's own currency.
    std::string defaultCurrency;
    platform::ui::State<std::string> amountText;
    platform::ui::State<std::string> description;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> infoMessage;
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;

    bool canSubmit() const;
    // The amount in cents; none unless it is positive and its cents fit the
    // request's 64-bit integer.
    static std::optional<std::int64_t> claimCents(const std::string& amountText);

private:
    platform::Task<void> submit();
};

} // namespace tundo
