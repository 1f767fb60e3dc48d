#include "TundoCoreNetwork/TundoTeamsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(Team, TeamsEnvelope, TeamInvitation, TeamInvitationsEnvelope, TeamEnvelope)

using platform::Task;

namespace {

// A map of optional texts, an absent one written as null.
using OptionalTextMap = std::map<std::string, std::optional<std::string>>;

// The team of an answer about one team.
Task<Team> teamOf(Task<TeamEnvelope> answer) { co_return (co_await std::move(answer)).team; }

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Teams.h"
#undef TUNDO_OPERATION

}  // namespace tundo
