#pragma once

// The no-show report of the agreement actions: which party did not turn up.
// It closes itself once the server takes the report.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct NoShowSheet : platform::ui::Component {
    explicit NoShowSheet(std::string agreementId) : agreementId(std::move(agreementId)) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    platform::ui::State<std::string> who{std::string("helper")};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};

    platform::ui::View body() override;

private:
    platform::Task<void> submit();
};

} // namespace tundo
