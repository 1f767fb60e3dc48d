/*
 * Applies the record-definition macro to the request bodies and answers of the account operations,
 * apart from their declarations.
 */
#include "TundoCoreModel/AuthRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(LoginRequest, LoginTwoFactorRequest, RegisterRequest, PasswordResetRequest,
                     PasswordResetConfirmRequest, AuthSessionSummary, AuthCurrentUser, LogoutStatus,
                     ResetPasswordStatus, VerifyEmailStatus)

}  // namespace tundo
