/*
 * Instantiates the record definitions for the task posting and editing bodies.
 */
#include "TundoCoreModel/TaskPostingRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(ScheduleSlotInput, AutoAcceptInput, RecurringInput, CreateTaskRequest, TaskEditPayload)

}  // namespace tundo
