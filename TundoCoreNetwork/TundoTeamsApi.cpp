#include "TundoCoreNetwork/TundoTeamsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(Team, TeamsEnvelope, TeamInvitation, TeamInvitationsEnvelope, TeamEnvelope)

using platform::Task;
using Impl = TundoTeamsApiImpl;

namespace {

using OptionalTextMap = std::map<std::string, std::optional<std::string>>;

// A map of optional texts as a POST body. Handed over as the map itself it
// would be the client's query type, and go out as a query without a body.
struct OptionalTextMapBody {
    OptionalTextMap fields;

    struct CodingValue {
        static void decode(const coding::JsonValue& value, OptionalTextMapBody& out) {
            out.fields = value.decode<OptionalTextMap>();
        }
        static void encode(const OptionalTextMapBody& in, coding::JsonWriter& writer) { writer.write(in.fields); }
    };
    TUNDO_RECORD(OptionalTextMapBody, fields)
};
TUNDO_DEFINE_RECORDS(OptionalTextMapBody)

// The team of an answer about one team.
Task<Team> teamOf(Task<TeamEnvelope> answer) { co_return (co_await std::move(answer)).team; }

}  // namespace

Task<TeamsEnvelope> Impl::listTeams() { return client->getEnvelope<TeamsEnvelope>("/api/teams"); }

Task<TeamInvitationsEnvelope> Impl::listMyInvitations() {
    return client->getEnvelope<TeamInvitationsEnvelope>("/api/teams/my-invitations");
}

Task<MutationStatus> Impl::acceptInvitation(std::string invitationId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/teams/invitations/{}/accept", invitationId));
}

Task<MutationStatus> Impl::declineInvitation(std::string invitationId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/teams/invitations/{}/decline", invitationId));
}

Task<MutationStatus> Impl::leaveTeam(std::string teamId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/teams/{}/leave", teamId));
}

Task<Team> Impl::getTeam(std::string teamId) {
    return teamOf(client->getEnvelope<TeamEnvelope>(apiPath("/api/teams/{}", teamId)));
}

Task<Team> Impl::createTeam(OptionalTextMap body) {
    return teamOf(client->postEnvelope<TeamEnvelope>("/api/teams", OptionalTextMapBody{std::move(body)}));
}

Task<Team> Impl::updateTeam(std::string teamId, OptionalTextMap body) {
    return teamOf(client->patchEnvelope<TeamEnvelope>(apiPath("/api/teams/{}", teamId), std::move(body)));
}

Task<MutationStatus> Impl::deleteTeam(std::string teamId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/teams/{}", teamId));
}

Task<MutationStatus> Impl::inviteToTeam(std::string teamId, StringMapBody body) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/teams/{}/invite", teamId), std::move(body));
}

Task<TeamInvitationsEnvelope> Impl::listTeamInvitations(std::string teamId) {
    return client->getEnvelope<TeamInvitationsEnvelope>(apiPath("/api/teams/{}/invitations", teamId));
}

}  // namespace tundo
