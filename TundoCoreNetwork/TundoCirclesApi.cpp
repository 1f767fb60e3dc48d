/*
 * Generates the invite records' coding, then expands the shared circles operation list, which the
 * header expands into declarations, into definitions.
 */
#include "TundoCoreNetwork/TundoCirclesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CircleInviteDocument::CircleRef, CircleInviteDocument, CircleInvitesEnvelope)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Circles.h"
#undef TUNDO_OPERATION

}  // namespace tundo
