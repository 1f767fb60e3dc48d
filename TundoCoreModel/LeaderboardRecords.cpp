/*
 * Defines the leaderboard and badge records; the embedded UserDocument comes from UserRecords.h.
 */
#include "TundoCoreModel/LeaderboardRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(LeaderEntry, LeaderboardEnvelope, MyRankEnvelope, BadgeDoc, BadgeProgressDoc, BadgesEnvelope,
                     AllBadgesEnvelope)

}  // namespace tundo
