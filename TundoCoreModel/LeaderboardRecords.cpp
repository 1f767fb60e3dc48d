#include "TundoCoreModel/LeaderboardRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(BadgeDoc, BadgeProgressDoc, BadgesEnvelope, AllBadgesEnvelope)

}  // namespace tundo
