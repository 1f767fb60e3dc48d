/*
 * Defines the coding of the three template records, then expands the operation list that the
 * header turns into declarations.
 */
#include "TundoCoreNetwork/TundoTaskTemplatesApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskTemplateSummary, TaskTemplatesListEnvelope, TaskTemplateEnvelope)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/TaskTemplates.h"
#undef TUNDO_OPERATION

}  // namespace tundo
