#pragma once

// The small form that sends one referral invitation: by e-mail, by text
// message or as a share-link invitation without a contact. It tells its
// presenter after a successful send, then closes.

#include "Platform/UI/UI.h"

#include <functional>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct ReferralInviteSheet : platform::ui::Component {
    std::function<void()> onSent;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;
    // "email", "sms" or "link".
    platform::ui::State<std::string> channel{std::string("email")};
    platform::ui::State<std::string> contact;
    platform::ui::State<bool> isSaving{false};
    platform::ui::State<std::optional<std::string>> errorMessage;

    explicit ReferralInviteSheet(std::function<void()> onSent) : onSent(std::move(onSent)) {}

    platform::ui::View body() override;

    static bool canSend(bool isSaving, const std::string& channel, const std::string& contact);

private:
    platform::Task<void> send();
};

} // namespace tundo
