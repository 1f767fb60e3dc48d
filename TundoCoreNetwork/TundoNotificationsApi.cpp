#include "TundoCoreNetwork/TundoNotificationsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(NotificationSummary, NotificationsListEnvelope, UnreadCountEnvelope, MarkAllReadRequest)

namespace {

// A flat JSON object of the row's values.
using FlagsBody = std::map<std::string, bool>;

}  // namespace

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Notifications.h"
#undef TUNDO_OPERATION

}  // namespace tundo
