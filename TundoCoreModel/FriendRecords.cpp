/*
 * Defines the friend, friend-request and relationship records in one macro call; the header gives
 * their fields through TUNDO_RECORD.
 */
#include "TundoCoreModel/FriendRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(FriendUserCard, FriendRow, FriendListEnvelope, FriendRequestRow, FriendRequestsEnvelope,
                     FriendRequestCreate, FriendRequestCreated, FriendRequestAction, FriendFlagsUpdate,
                     FriendStatusEnvelope)

}  // namespace tundo
