// The operations of TundoPaymentsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Payments, getConfig, (), ENVELOPE(PaymentsConfigResponse), GET("/api/payments/config"))
TUNDO_OPERATION(Payments, createTipIntent, (std::string agreementId, TipIntentRequest body),
                ENVELOPE(PaymentIntentResponse), POST("/api/payments/agreement/{}/tip/intent", agreementId),
                BODY(TipIntentRequest, std::move(body)))
TUNDO_OPERATION(Payments, createSubscriptionIntent, (SubscriptionIntentRequest body),
                ENVELOPE(SubscriptionIntentResponse), POST("/api/payments/subscription/intent"),
                BODY(SubscriptionIntentRequest, std::move(body)))
TUNDO_OPERATION(Payments, confirmSubscription, (SubscriptionConfirmRequest body), ENVELOPE(SubscriptionConfirmResponse),
                POST("/api/payments/subscription/confirm"), BODY(SubscriptionConfirmRequest, std::move(body)))
TUNDO_OPERATION(Payments, createSetupIntent, (std::string agreementId), ENVELOPE(SetupIntentResponse),
                POST("/api/payments/agreement/{}/setup-intent", agreementId))
TUNDO_OPERATION(Payments, retryCharge, (std::string agreementId), ENVELOPE(RetryChargeResponse),
                POST("/api/payments/agreement/{}/retry-charge", agreementId))
// The charge quote, under the payments root.
TUNDO_OPERATION(Payments, agreementChargeQuote, (std::string agreementId), ENVELOPE(HourlyQuoteResponse),
                GET("/api/payments/agreement/{}/quote", agreementId))
TUNDO_OPERATION(Payments, checkin, (std::string agreementId, CheckinRequest body), ENVELOPE(CheckinResponse),
                POST("/api/checkins/{}/checkin", agreementId), BODY(CheckinRequest, std::move(body)))
TUNDO_OPERATION(Payments, checkout, (std::string agreementId, CheckoutRequest body), ENVELOPE(CheckoutResponse),
                POST("/api/checkins/{}/checkout", agreementId), BODY(CheckoutRequest, std::move(body)))
// The hourly quote, under the check-in root.
TUNDO_OPERATION(Payments, hourlyQuote, (std::string agreementId), ENVELOPE(HourlyQuoteResponse),
                GET("/api/checkins/{}/quote", agreementId))
TUNDO_OPERATION(Payments, agreementBillingView, (std::string agreementId), ENVELOPE(AgreementBillingViewEnvelope),
                GET("/api/agreements/{}/billing-view", agreementId))
