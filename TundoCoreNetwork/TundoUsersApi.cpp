#include "TundoCoreNetwork/TundoUsersApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(HelperCategoryDocument, HelperCategoriesEnvelope)

// Profile, settings and account security.

// Payment and payout methods, blocked users, wallet, transactions and receipts.

// Announcements, boards, badges and the rest.

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Users.h"
#undef TUNDO_OPERATION

}  // namespace tundo
