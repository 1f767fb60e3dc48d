// The operations of TundoSubscriptionApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Subscription, getTiers, (), ENVELOPE(SubscriptionTiersEnvelope), GET("/api/subscription/tiers"))
TUNDO_OPERATION(Subscription, getStatus, (), ENVELOPE(SubscriptionStatusEnvelope), GET("/api/subscription/status"))
// The subscription screen sends "tier_id" and "interval".
TUNDO_OPERATION(Subscription, upgrade, (StringMapBody body), ENVELOPE(SubscriptionUpgradeResponse),
                POST("/api/subscription/upgrade"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Subscription, paymentSuccess, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/subscription/payment-success"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Subscription, cancel, (), ENVELOPE(MutationStatus), POST("/api/subscription/cancel"))
TUNDO_OPERATION(Subscription, getSchema, (), ENVELOPE(SubscriptionSchemaEnvelope), GET("/api/subscription/schema"))
