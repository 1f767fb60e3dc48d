/*
 * Applies the record-definition macro to the circle, membership and invitation records, both
 * request bodies and answers.
 */
#include "TundoCoreModel/CircleRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CircleDocument, CirclesEnvelope, CircleEnvelope, CreateCircleRequest, CreateCircleResponse,
                     JoinCircleRequest, CircleInviteLinkRequest, CircleInviteLinkResponse, CircleMemberDoc,
                     CircleMembersEnvelope)

}  // namespace tundo
