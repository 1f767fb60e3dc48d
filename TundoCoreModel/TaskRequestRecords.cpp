/*
 * Instantiates the record definitions for helper requests and their task summary.
 */
#include "TundoCoreModel/TaskRequestRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(TaskSummaryInRequest, TaskRequestDocument, MyRequestsEnvelope)

}  // namespace tundo
