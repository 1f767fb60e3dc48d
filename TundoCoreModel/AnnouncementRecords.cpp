/*
 * Applies the record-definition macro to the announcement and its list envelope.
 */
#include "TundoCoreModel/AnnouncementRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(AnnouncementDoc, AnnouncementsEnvelope)

}  // namespace tundo
