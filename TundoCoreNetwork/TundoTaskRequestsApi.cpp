/*
 * Defines the two task-request records declared in the header, then expands the shared operation
 * list into definitions.
 */
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(UpdateTaskRequestBody, TaskRequestEnvelope)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/TaskRequests.h"
#undef TUNDO_OPERATION

}  // namespace tundo
