// The operations of TundoClaimsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// A flat JSON object of the caller's texts, keys as given; the claim form
// sends "agreement_id", "amount_cents" (integer cents in decimal) and
// "description".
TUNDO_OPERATION(Claims, fileClaim, (StringMapBody body), ENVELOPE(MutationStatus), POST("/api/claims"),
                BODY(StringMapBody, std::move(body)))
