#pragma once

// The helper teams of the signed-in user and the invitations addressed to
// them: accept or decline an invitation, create a team, and per team either
// the leader's actions (edit, invite, delete) or the member's (leave). The
// screen makes the calls of its editor and invite sheets itself.

#include "Platform/UI/UI.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class AppServices;

struct TeamsView : platform::ui::Component {
    platform::ui::EnvironmentObject<AppServices> services;

    platform::ui::State<std::vector<Team>> teams;
    platform::ui::State<std::vector<TeamInvitation>> invitations;
    platform::ui::State<bool> isLoading{true};
    platform::ui::State<std::optional<std::string>> error;
    platform::ui::State<int> loadGeneration{0};
    platform::ui::State<std::optional<std::string>> currentUserId;
    platform::ui::State<bool> showCreateTeam{false};
    platform::ui::State<std::optional<Team>> editingTeam;
    platform::ui::State<std::optional<Team>> inviteTeam;
    platform::ui::State<std::optional<Team>> teamToLeave;
    platform::ui::State<std::optional<Team>> teamToDelete;

    platform::ui::View body() override;

    // None of these throws: a failure ends up in `error`.
    platform::Task<void> load();
    platform::Task<void> accept(std::string invitationId);
    platform::Task<void> decline(std::string invitationId);
    platform::Task<void> create(std::string name, std::string description);
    platform::Task<void> update(Team team, std::string name, std::string description);
    platform::Task<void> invite(Team team, std::string userId);
    platform::Task<void> leave(Team team);
    platform::Task<void> deleteTeam(Team team);

    // The user leads the team when its leader is the user (two absent ids
    // count as equal).
    bool leads(const Team& team) const;

private:
    platform::ui::View content();
    platform::ui::View invitationRow(const TeamInvitation& invitation);
    platform::ui::View teamRow(const Team& team);
    // One server call; on success `closePresentation` and a full reload, on
    // failure the error is shown and nothing reloads.
    platform::Task<void> act(platform::Task<void> call, std::function<void()> closePresentation);
};

} // namespace tundo
