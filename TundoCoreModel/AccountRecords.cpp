/*
 * Hands the account's request bodies and its session, sign-in and connected-app records to
 * TUNDO_DEFINE_RECORDS, naming each struct that the header marks with TUNDO_RECORD.
 */
#include "TundoCoreModel/AccountRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// DayOverride, used by AvailabilityUpdateRequest, is absent because this header does not declare
// it.
TUNDO_DEFINE_RECORDS(ProfileUpdateRequest, ChangeEmailRequest, ChangePasswordRequest, ReauthRequest,
                     AvailabilityUpdateRequest, HelperListingLocationRequest, SkillsUpdateRequest,
                     PaymentPrefsRequest, BillingAddressRequest, ActiveNeighborhoodRequest,
                     SavedHelperNoteRequest, SavedHelperMutation, SessionDoc, SessionsEnvelope,
                     LoginHistoryDoc, LoginHistoryEnvelope, ConnectedAppDoc, ConnectedAppsEnvelope)

}  // namespace tundo
