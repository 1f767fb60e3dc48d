// The operations of TundoTeamsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Teams, listTeams, (), ENVELOPE(TeamsEnvelope), GET("/api/teams"))
// The invitations addressed to the signed-in user.
TUNDO_OPERATION(Teams, listMyInvitations, (), ENVELOPE(TeamInvitationsEnvelope), GET("/api/teams/my-invitations"))
TUNDO_OPERATION(Teams, acceptInvitation, (std::string invitationId), ENVELOPE(MutationStatus),
                POST("/api/teams/invitations/{}/accept", invitationId))
TUNDO_OPERATION(Teams, declineInvitation, (std::string invitationId), ENVELOPE(MutationStatus),
                POST("/api/teams/invitations/{}/decline", invitationId))
TUNDO_OPERATION(Teams, leaveTeam, (std::string teamId), ENVELOPE(MutationStatus), POST("/api/teams/{}/leave", teamId))
TUNDO_OPERATION(Teams, getTeam, (std::string teamId), ENVELOPE_AS(TeamEnvelope, Team, teamOf),
                GET("/api/teams/{}", teamId))
// The caller's map as a flat JSON object: every key it holds is sent, an
// absent value as null; a key left out of the map is not sent.
TUNDO_OPERATION(Teams, createTeam, (std::map<std::string, std::optional<std::string>> body),
                ENVELOPE_AS(TeamEnvelope, Team, teamOf), POST("/api/teams"), BODY(OptionalTextMap, std::move(body)))
TUNDO_OPERATION(Teams, updateTeam, (std::string teamId, std::map<std::string, std::optional<std::string>> body),
                ENVELOPE_AS(TeamEnvelope, Team, teamOf), PATCH("/api/teams/{}", teamId),
                BODY(OptionalTextMap, std::move(body)))
TUNDO_OPERATION(Teams, deleteTeam, (std::string teamId), ENVELOPE(MutationStatus), DELETE("/api/teams/{}", teamId))
// A flat JSON object of the caller's texts ("user_id", "role").
TUNDO_OPERATION(Teams, inviteToTeam, (std::string teamId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/teams/{}/invite", teamId), BODY(StringMapBody, std::move(body)))
// The invitations a team has sent.
TUNDO_OPERATION(Teams, listTeamInvitations, (std::string teamId), ENVELOPE(TeamInvitationsEnvelope),
                GET("/api/teams/{}/invitations", teamId))
