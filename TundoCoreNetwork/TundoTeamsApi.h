#pragma once

// The client of the server's teams domain, where helpers band together: the
// teams, their invitations and membership, with the team records.

#include "Platform/Runtime/Task.h"
#include "TundoCoreNetwork/ApiOperation.h"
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

class TundoTeamsApi final {
public:
    explicit TundoTeamsApi(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

#define TUNDO_OPERATION TUNDO_DECLARE_OPERATION
#include "TundoCoreNetwork/Operations/Teams.h"
#undef TUNDO_OPERATION

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
