/*
 * Hands the slot, claim, schedule and extension records to TUNDO_DEFINE_RECORDS in one list.
 */
#include "TundoCoreModel/AgreementScheduleRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(AgreementScheduleClaim, AgreementScheduleSlot, AgreementSchedule, AgreementExtension)

}  // namespace tundo
