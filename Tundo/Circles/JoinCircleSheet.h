#pragma once

// A form that joins a circle with an invite token, sent exactly as typed. It
// makes the call itself, shows a failure in the form and, after a success,
// calls `onJoined` and closes.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct JoinCircleSheet : platform::ui::Component {
    std::function<void()> onJoined;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> token;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit JoinCircleSheet(std::function<void()> onJoined) : onJoined(std::move(onJoined)) {}

    platform::ui::View body() override;
    platform::Task<void> join();
};

} // namespace tundo
