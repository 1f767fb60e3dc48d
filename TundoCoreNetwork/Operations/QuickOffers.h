// The operations of TundoQuickOffersApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(QuickOffers, createQuickOffer, (CreateOfferRequest request, std::string idempotencyKey),
                ENVELOPE(MutationStatus), POST("/api/quick-offers"), BODY(CreateOfferRequest, std::move(request)),
                IDEMPOTENCY_KEY(idempotencyKey))
TUNDO_OPERATION(QuickOffers, acceptQuickOffer, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/quick-offers/{}/accept", offerId))
TUNDO_OPERATION(QuickOffers, declineQuickOffer, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/quick-offers/{}/decline", offerId))
// Withdraws a quick offer the caller sent.
TUNDO_OPERATION(QuickOffers, cancelQuickOffer, (std::string offerId), ENVELOPE(MutationStatus),
                DELETE("/api/quick-offers/{}", offerId))
// No status: all of them.
TUNDO_OPERATION(QuickOffers, listIncoming, (std::optional<std::string> status), ENVELOPE(OffersEnvelope),
                GET("/api/quick-offers/incoming"), QUERY("status", status))
TUNDO_OPERATION(QuickOffers, listOutgoing, (std::optional<std::string> status), ENVELOPE(OffersEnvelope),
                GET("/api/quick-offers/outgoing"), QUERY("status", status))
