#pragma once

// Opens an agreement given only its id: loads it to learn its task, then
// shows the task detail screen of that task in the agreement's context. Its
// own content is only the loading and failure states.

#include "Platform/UI/UI.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct AgreementDetailView : platform::ui::Component {
    // `services` stands in for the environment's container when given.
    explicit AgreementDetailView(std::string agreementId, std::shared_ptr<AppServices> services = nullptr)
        : agreementId(std::move(agreementId)), givenServices(std::move(services)) {}

    std::string agreementId;
    std::shared_ptr<AppServices> givenServices;
    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::State<std::optional<std::string>> taskId;
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> isLoading{true};

    platform::ui::View body() override;

private:
    std::shared_ptr<AppServices> container() const;
    platform::Task<void> load();
};

} // namespace tundo
