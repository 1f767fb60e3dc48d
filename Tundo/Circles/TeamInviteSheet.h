#pragma once

// The search in which a team leader picks a helper to invite. Typing waits
// 300 ms, then asks the server for matching users; a tap hands the person's
// user id to `onInvite`, which makes the invitation and closes the sheet
// after a success.

#include "Platform/UI/UI.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TeamInviteSheet : platform::ui::Component {
    using OnInvite = std::function<platform::Task<void>(std::string userId)>;

    Team team;
    OnInvite onInvite;

    platform::ui::EnvironmentObject<AppServices> services;
    platform::ui::Environment<platform::ui::DismissKey> dismiss;

    platform::ui::State<std::string> query;
    platform::ui::State<std::vector<UserDocument>> results;
    platform::ui::State<bool> isSearching{false};
    platform::ui::State<std::optional<std::string>> errorMessage;
    platform::ui::State<std::optional<std::string>> invitingId;
    platform::ui::State<platform::TaskHandle> searchTask;

    static constexpr auto debounce = std::chrono::milliseconds(300);

    TeamInviteSheet(Team team, OnInvite onInvite) : team(std::move(team)), onInvite(std::move(onInvite)) {}

    platform::ui::View body() override;

    // Every change of the field: cancels the pending search and starts a new wait.
    void queryChanged(std::string text);
    platform::Task<void> runSearch(std::string text);
    platform::Task<void> invite(UserDocument person);

    // The user id of a person: `id`, else `userId`, else empty.
    static std::string userIdOf(const UserDocument& person);
    // The first letters of the first two words of the name, or "?".
    static std::string initials(const UserDocument& person);

private:
    platform::ui::View resultsArea();
    platform::ui::View row(const UserDocument& person);
};

} // namespace tundo
