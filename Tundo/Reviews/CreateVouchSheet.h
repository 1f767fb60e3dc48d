#pragma once

// The sheet in which the user vouches for another user, with an optional
// note. After the server accepts it the form gives way to a confirmation;
// the user leaves with Close.

#include "Platform/UI/UI.h"

#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct CreateVouchSheet : platform::ui::Component {
    static constexpr int maxNote = 500;

    std::string userId;
    std::string userName;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> note;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> submitted{false};

    CreateVouchSheet(std::string userId, std::string userName) : userId(std::move(userId)), userName(std::move(userName)) {}

    platform::ui::View body() override;
    platform::Task<void> submit();
};

} // namespace tundo
