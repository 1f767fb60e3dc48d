#pragma once

// The form that creates a circle: name, description (160 characters at
// most) and privacy. It makes the call itself, shows a failure in the form
// and, after a success, calls `onCreated` and closes.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct CreateCircleSheet : platform::ui::Component {
    std::function<void()> onCreated;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> name;
    platform::ui::State<std::string> description;
    platform::ui::State<std::string> privacy{"private"};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit CreateCircleSheet(std::function<void()> onCreated) : onCreated(std::move(onCreated)) {}

    platform::ui::View body() override;
    platform::Task<void> save();
};

} // namespace tundo
