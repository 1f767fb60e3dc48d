/*
 * Turns the shared tips operation list into the definitions of this client.
 */
#include "TundoCoreNetwork/TundoTipsApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Tips.h"
#undef TUNDO_OPERATION

}  // namespace tundo
