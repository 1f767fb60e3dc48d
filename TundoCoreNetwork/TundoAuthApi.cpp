/*
 * Generates the coding of the two-factor records and the operation bodies, the latter from the
 * same list that the header declares them with.
 */
#include "TundoCoreNetwork/TundoAuthApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TwoFactorStatusResponse, TwoFactorSetupResponse, TwoFactorEnabledResponse,
                     TwoFactorVerifyRequest, TwoFactorProofRequest)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Auth.h"
#undef TUNDO_OPERATION

}  // namespace tundo
