#include "TundoCoreNetwork/TundoPaymentsApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(PaymentsConfigResponse, FeeBreakdownPayload, PaymentIntentResponse, SetupIntentResponse,
                     SubscriptionIntentResponse, SubscriptionConfirmResponse, TipIntentRequest,
                     SubscriptionIntentRequest, SubscriptionConfirmRequest, HelperSession, AgreementBillingView,
                     AgreementBillingViewEnvelope, CheckinRequest, CheckoutRequest, HourlyChargeOutcome,
                     CheckinResponse, CheckoutResponse, HourlyQuoteResponse, RetryChargeResponse)

using platform::Task;
using Impl = TundoPaymentsApiImpl;

Task<PaymentsConfigResponse> Impl::getConfig() {
    return client->getEnvelope<PaymentsConfigResponse>("/api/payments/config");
}

Task<PaymentIntentResponse> Impl::createTipIntent(std::string agreementId, TipIntentRequest body) {
    return client->postEnvelope<PaymentIntentResponse>(apiPath("/api/payments/agreement/{}/tip/intent", agreementId),
                                                       std::move(body));
}

Task<SubscriptionIntentResponse> Impl::createSubscriptionIntent(SubscriptionIntentRequest body) {
    return client->postEnvelope<SubscriptionIntentResponse>("/api/payments/subscription/intent", std::move(body));
}

Task<SubscriptionConfirmResponse> Impl::confirmSubscription(SubscriptionConfirmRequest body) {
    return client->postEnvelope<SubscriptionConfirmResponse>("/api/payments/subscription/confirm", std::move(body));
}

Task<SetupIntentResponse> Impl::createSetupIntent(std::string agreementId) {
    return client->postEnvelope<SetupIntentResponse>(apiPath("/api/payments/agreement/{}/setup-intent", agreementId));
}

Task<RetryChargeResponse> Impl::retryCharge(std::string agreementId) {
    return client->postEnvelope<RetryChargeResponse>(apiPath("/api/payments/agreement/{}/retry-charge", agreementId));
}

Task<HourlyQuoteResponse> Impl::agreementChargeQuote(std::string agreementId) {
    return client->getEnvelope<HourlyQuoteResponse>(apiPath("/api/payments/agreement/{}/quote", agreementId));
}

Task<CheckinResponse> Impl::checkin(std::string agreementId, CheckinRequest body) {
    return client->postEnvelope<CheckinResponse>(apiPath("/api/checkins/{}/checkin", agreementId), std::move(body));
}

Task<CheckoutResponse> Impl::checkout(std::string agreementId, CheckoutRequest body) {
    return client->postEnvelope<CheckoutResponse>(apiPath("/api/checkins/{}/checkout", agreementId),
                                                  std::move(body));
}

Task<HourlyQuoteResponse> Impl::hourlyQuote(std::string agreementId) {
    return client->getEnvelope<HourlyQuoteResponse>(apiPath("/api/checkins/{}/quote", agreementId));
}

Task<AgreementBillingViewEnvelope> Impl::agreementBillingView(std::string agreementId) {
    return client->getEnvelope<AgreementBillingViewEnvelope>(apiPath("/api/agreements/{}/billing-view", agreementId));
}

}  // namespace tundo
