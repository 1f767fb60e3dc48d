/*
 * Defines the coding of the payment records and then the payment operations, which come from
 * expanding the same list the header uses for its declarations.
 */
#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

// Names every record the header declares with TUNDO_RECORD, including nested ones such as
// FeeBreakdownPayload and HelperSession.
TUNDO_DEFINE_RECORDS(PaymentsConfigResponse, FeeBreakdownPayload, PaymentIntentResponse, SetupIntentResponse,
                     SubscriptionIntentResponse, SubscriptionConfirmResponse, TipIntentRequest,
                     SubscriptionIntentRequest, SubscriptionConfirmRequest, HelperSession, AgreementBillingView,
                     AgreementBillingViewEnvelope, CheckinRequest, CheckoutRequest, HourlyChargeOutcome,
                     CheckinResponse, CheckoutResponse, HourlyQuoteResponse, RetryChargeResponse)

#define TUNDO_OPERATION TUNDO_DEFINE_OPERATION
#include "TundoCoreNetwork/Operations/Payments.h"
#undef TUNDO_OPERATION

}  // namespace tundo
