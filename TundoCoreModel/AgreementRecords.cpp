/*
 * Hands the agreement, its parts and its envelopes to TUNDO_DEFINE_RECORDS.
 */
#include "TundoCoreModel/AgreementRecords.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"

namespace tundo {

// AgreementSchedule and AgreementExtension, though members of AgreementDocument, are listed with
// the schedule records.
TUNDO_DEFINE_RECORDS(AgreementLocation, AgreementExpense, AgreementClaim, AgreementDispute, AgreementTip,
                     AgreementReview, TaskVouchDocument, AgreementTerms, AgreementPayment, AgreementDocument,
                     AgreementsEnvelope, AgreementEnvelope)

}  // namespace tundo
