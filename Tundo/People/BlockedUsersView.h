#pragma once

// The users the signed-in user blocked (Route::blockedUsers()), each with an
// Unblock button that asks for a confirmation first. State and calls live in
// BlockedUsersViewModel.

#include "Platform/UI/State.h"
#include "Tundo/People/BlockedUsersViewModel.h"

#include <memory>
#include <optional>
#include <string>

namespace tundo {

class AppServices;

struct BlockedUsersView : platform::ui::Component {
    using Model = std::shared_ptr<BlockedUsersViewModel>;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::StateObject<BlockedUsersViewModel> model;

    BlockedUsersView() = default;

    platform::ui::View body() override;

    // "Unblock <name>?", the name being the display name, else the user
    // name, else "this user" (also without a user).
    static std::string unblockConfirmTitle(const std::optional<BlockedUserDoc>& user);
    // The 32-point circular picture, the initial of `fallback` without a usable URL.
    static platform::ui::View avatar(const std::optional<std::string>& photoUrl, const std::string& fallback);
    static platform::ui::View initialsCircle(const std::string& name);

private:
    platform::ui::View row(const Model& m, const BlockedUserDoc& user);
};

} // namespace tundo
