/*
 * Instantiates the record definitions for tasks, their pay, place and time parts, the person card
 * and the task answers.
 */
#include "TundoCoreModel/TaskRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskBudget, TaskComp, TaskLocation, TaskTime, TaskTeam, TaskSchedulePool,
                     TaskPersonSummary, TaskDocument, TasksEnvelope, TaskEnvelope, TaskIdResponse,
                     PhotoUploadResponse)

}  // namespace tundo
