#pragma once

// The refund request of the agreement actions: a reason of at least 10
// characters goes to the server, whose answer then takes the place of the
// form until the user closes the sheet.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementActionRecords.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct RefundSheet : platform::ui::Component {
    explicit RefundSheet(std::string agreementId) : agreementId(std::move(agreementId)) {}

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    std::string agreementId;
    platform::ui::State<std::string> reason;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<RefundEnvelope>> result;

    platform::ui::View body() override;

private:
    platform::Task<void> submit();
};

} // namespace tundo
