/*
 * Defines the client's methods by expanding the same operation list its header declares from.
 */
#include "TundoCoreNetwork/TundoVerificationApi.h"

#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Verification.h"
#undef TUNDO_OPERATION

}  // namespace tundo
