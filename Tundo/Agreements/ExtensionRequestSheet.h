#pragma once

// The sheet in which a party asks for more time on an agreement and, unless
// it is billed by the hour, more money. It closes itself once the server
// takes the request.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ExtensionRequestSheet : platform::ui::Component {
    ExtensionRequestSheet(std::string agreementId, bool isHourly) : agreementId(std::move(agreementId)), isHourly(isHourly) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    bool isHourly = false;
    platform::ui::State<std::string> addedMinutes;
    platform::ui::State<std::string> addedAmount;
    platform::ui::State<std::string> note;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;

    // Request is offered for at least 15 whole minutes and, unless hourly, a
    // positive amount.
    static bool canRequest(bool isSaving, bool isHourly, const std::string& minutes, const std::string& amount);

private:
    platform::Task<void> submit();
};

} // namespace tundo
