#pragma once

// The form in which the user opens a dispute on an agreement with a reason
// of 20 to 2000 characters; it closes itself once the server opens it.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct OpenDisputeView : platform::ui::Component {
    static constexpr std::size_t minimumReasonLength = 20;
    static constexpr int maximumReasonLength = 2000;

    explicit OpenDisputeView(std::string agreementId) : agreementId(std::move(agreementId)) {}

    std::string agreementId;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    platform::ui::State<std::string> reason;
    platform::ui::State<bool> isSubmitting{false};
    platform::ui::State<std::optional<std::string>> notice;

    platform::ui::View body() override;
    void submit();

private:
    platform::Task<void> send();
};

} // namespace tundo
