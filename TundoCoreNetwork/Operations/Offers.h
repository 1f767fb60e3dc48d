// The operations of TundoOffersApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Offers, listOffers, (std::optional<std::int64_t> limit), ENVELOPE(OffersEnvelope), GET("/api/offers"),
                QUERY("limit", limit))
// The caller makes a fresh key for every send.
TUNDO_OPERATION(Offers, createOffer, (CreateOfferRequest request, std::string idempotencyKey), ENVELOPE(MutationStatus),
                POST("/api/offers"), BODY(CreateOfferRequest, std::move(request)), IDEMPOTENCY_KEY(idempotencyKey))
TUNDO_OPERATION(Offers, acceptOffer, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/offers/{}/accept", offerId))
TUNDO_OPERATION(Offers, acceptOfferByHelper, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/offers/{}/accept-by-helper", offerId))
TUNDO_OPERATION(Offers, declineOffer, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/offers/{}/decline", offerId))
TUNDO_OPERATION(Offers, requestRevision, (std::string offerId), ENVELOPE(MutationStatus),
                POST("/api/offers/{}/request-revision", offerId))
