#pragma once

// The full-screen refund request of an agreement: a reason of 10 to 2000
// characters, sent trimmed; the server's answer then takes the place of the
// form. The screen does not leave by itself.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/AgreementActionRecords.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct RequestRefundView : platform::ui::Component {
    // `services` stands in for the environment's container when given.
    explicit RequestRefundView(std::string agreementId, std::shared_ptr<AppServices> services = nullptr)
        : agreementId(std::move(agreementId)), givenServices(std::move(services)) {}

    std::string agreementId;
    std::shared_ptr<AppServices> givenServices;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::string> reason;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<RefundEnvelope>> result;

    platform::ui::View body() override;
    bool canSubmit() const;

private:
    platform::Task<void> submit();
};

} // namespace tundo
