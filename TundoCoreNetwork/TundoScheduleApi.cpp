/*
 * Defines the coders of the check-in history records and expands the schedule operation list into
 * the client's method definitions.
 */
#include "TundoCoreNetwork/TundoScheduleApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(CheckinHistoryLocation, CheckinHistoryRecord, CheckinHistoryResponse)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Schedule.h"
#undef TUNDO_OPERATION

}  // namespace tundo
