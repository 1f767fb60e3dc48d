#pragma once

// The form in which the poster types the exact address of an agreement's
// work and sends it; the sheet closes once the server takes it.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ShareAddressSheet : platform::ui::Component {
    explicit ShareAddressSheet(std::string agreementId) : agreementId(std::move(agreementId)) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    platform::ui::State<std::string> address;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;

private:
    platform::Task<void> submit();
};

} // namespace tundo
