/*
 * Instantiates the record definition for the viewer-dependent task page document.
 */
#include "TundoCoreModel/TaskDetailRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskDetailDocument)

}  // namespace tundo
