/*
 * Expands the friends operation list into definitions matching the header's declarations.
 */
#include "TundoCoreNetwork/TundoFriendsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Friends.h"
#undef TUNDO_OPERATION

}  // namespace tundo
