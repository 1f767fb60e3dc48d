#pragma once

// The client of the server's teams domain, where helpers band together: the
// teams, their invitations and membership, with the team records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// One team. Its leader (`leaderId`) edits, invites and deletes; any other
// member may leave.
struct Team {
    std::string id;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> leaderId;
    std::optional<std::string> photoUrl;
    std::int64_t memberCount = 0;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(Team, id, name, description, leaderId, photoUrl, memberCount, createdAt)
};

struct TeamsEnvelope {
    std::vector<Team> teams;

    TUNDO_RECORD(TeamsEnvelope, teams)
};

// One invitation to join a team. Its identifier travels as "invitation_id"
// (or "invitationId"), never as "id", and the inviter's name as
// "inviter_name".
struct TeamInvitation {
    std::string id;
    std::optional<std::string> teamId;
    std::optional<std::string> teamName;
    std::optional<std::string> invitedByName;
    std::optional<std::string> status;
    std::optional<std::string> createdAt;

    TUNDO_RECORD(TeamInvitation, (id, key("invitationId")), teamId, teamName, (invitedByName, key("inviterName")),
                 status, createdAt)
};

struct TeamInvitationsEnvelope {
    std::vector<TeamInvitation> invitations;

    TUNDO_RECORD(TeamInvitationsEnvelope, invitations)
};

// The answer about one team; the operations hand out only its team.
struct TeamEnvelope {
    Team team;

    TUNDO_RECORD(TeamEnvelope, team)
};

class TundoTeamsApi {
public:
    virtual ~TundoTeamsApi() = default;

    virtual platform::Task<TeamsEnvelope> listTeams() = 0;
    // The invitations addressed to the signed-in user.
    virtual platform::Task<TeamInvitationsEnvelope> listMyInvitations() = 0;
    virtual platform::Task<MutationStatus> acceptInvitation(std::string invitationId) = 0;
    virtual platform::Task<MutationStatus> declineInvitation(std::string invitationId) = 0;
    virtual platform::Task<MutationStatus> leaveTeam(std::string teamId) = 0;
    virtual platform::Task<Team> getTeam(std::string teamId) = 0;
    // The caller's map as a flat JSON object: every key it holds is sent, an
    // absent value as null; a key left out of the map is not sent.
    virtual platform::Task<Team> createTeam(std::map<std::string, std::optional<std::string>> body) = 0;
    virtual platform::Task<Team> updateTeam(std::string teamId,
                                            std::map<std::string, std::optional<std::string>> body) = 0;
    virtual platform::Task<MutationStatus> deleteTeam(std::string teamId) = 0;
    // A flat JSON object of the caller's texts ("user_id", "role").
    virtual platform::Task<MutationStatus> inviteToTeam(std::string teamId, StringMapBody body) = 0;
    // The invitations a team has sent.
    virtual platform::Task<TeamInvitationsEnvelope> listTeamInvitations(std::string teamId) = 0;
};

class TundoTeamsApiImpl final : public TundoTeamsApi {
public:
    explicit TundoTeamsApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<TeamsEnvelope> listTeams() override;
    platform::Task<TeamInvitationsEnvelope> listMyInvitations() override;
    platform::Task<MutationStatus> acceptInvitation(std::string invitationId) override;
    platform::Task<MutationStatus> declineInvitation(std::string invitationId) override;
    platform::Task<MutationStatus> leaveTeam(std::string teamId) override;
    platform::Task<Team> getTeam(std::string teamId) override;
    platform::Task<Team> createTeam(std::map<std::string, std::optional<std::string>> body) override;
    platform::Task<Team> updateTeam(std::string teamId,
                                    std::map<std::string, std::optional<std::string>> body) override;
    platform::Task<MutationStatus> deleteTeam(std::string teamId) override;
    platform::Task<MutationStatus> inviteToTeam(std::string teamId, StringMapBody body) override;
    platform::Task<TeamInvitationsEnvelope> listTeamInvitations(std::string teamId) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
