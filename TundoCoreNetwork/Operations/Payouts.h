// The operations of TundoPayoutsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Payouts, listPayouts, (std::int64_t page, std::int64_t limit), ENVELOPE(PayoutsEnvelope),
                GET("/api/payouts"), QUERY("page", page), QUERY("limit", limit))
// The payout request screen sends "amount", "payout_method_id" and "currency".
TUNDO_OPERATION(Payouts, requestPayout, (StringMapBody body), ENVELOPE(MutationStatus), POST("/api/payouts"),
                BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Payouts, cancelPayout, (std::string payoutId), ENVELOPE(MutationStatus),
                POST("/api/payouts/{}/cancel", payoutId))
