#pragma once

// The mailbox's settings page: the account with its unread count, four
// e-mail related notification switches written only by "Save changes", and
// a link to the mailbox.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoEmailApi.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct EmailSettingsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::optional<EmailAccount>> account;
    platform::ui::State<std::int64_t> unreadCount{0};
    platform::ui::State<bool> emailMessages{true};
    platform::ui::State<bool> emailDigest{true};
    platform::ui::State<bool> pushNewMessage{true};
    platform::ui::State<bool> pushEnabled{true};
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<bool> settingsLoaded{false};
    platform::ui::State<std::optional<std::string>> settingsError;
    platform::ui::State<std::optional<std::chrono::system_clock::time_point>> savedAt;

    platform::ui::View body() override;

    platform::Task<void> load();
    platform::Task<void> save();

private:
    platform::ui::View accountSection();
};

} // namespace tundo
