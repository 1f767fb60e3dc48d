// The operations of TundoTrustApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Trust, createVouch, (CreateVouchRequest request), ENVELOPE(MutationStatus), POST("/api/vouches"),
                BODY(CreateVouchRequest, std::move(request)))
TUNDO_OPERATION(Trust, withdrawVouch, (std::string vouchId), ENVELOPE(MutationStatus),
                DELETE("/api/vouches/{}", vouchId))
TUNDO_OPERATION(Trust, listIncomingVouchRequests, (), ENVELOPE(VouchRequestsEnvelope),
                GET("/api/vouches/requests/incoming"))
TUNDO_OPERATION(Trust, approveVouchRequest, (std::string requestId), ENVELOPE(MutationStatus),
                POST("/api/vouches/requests/{}/approve", requestId))
TUNDO_OPERATION(Trust, declineVouchRequest, (std::string requestId), ENVELOPE(MutationStatus),
                POST("/api/vouches/requests/{}/decline", requestId))
TUNDO_OPERATION(Trust, getUserTrust, (std::string userId), ENVELOPE(TrustInfo), GET("/api/trust/user/{}", userId))
// The answer names no review: the new one is the first of getMyReviews' `given`.
TUNDO_OPERATION(Trust, createReview, (std::string agreementId, CreateReviewRequest body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/reviews", agreementId), BODY(CreateReviewRequest, std::move(body)))
TUNDO_OPERATION(Trust, getMyVouches, (), ENVELOPE(VouchesEnvelope), GET("/api/vouches/mine"))
TUNDO_OPERATION(Trust, getMyReviews, (), ENVELOPE(ReviewsEnvelope), GET("/api/reviews/mine"))
TUNDO_OPERATION(Trust, getUserReviews, (std::string userId), ENVELOPE(ReviewListEnvelope),
                GET("/api/users/{}/reviews", userId))
// The reviewed user's reply, sent as given.
TUNDO_OPERATION(Trust, respondToReview, (std::string reviewId, std::string text), ENVELOPE(MutationStatus),
                POST("/api/reviews/{}/response", reviewId), BODY(ReviewReplyBody, std::move(text)))
TUNDO_OPERATION(Trust, voteReviewHelpful, (std::string reviewId, bool helpful), ENVELOPE(MutationStatus),
                POST("/api/reviews/{}/helpful", reviewId), BODY(HelpfulVoteBody, helpful))
// One photo, sent as the form's "file" file.
TUNDO_OPERATION(Trust, addReviewMedia,
                (std::string reviewId, std::string filename, std::string mimeType, std::string data),
                ENVELOPE(MutationStatus), POST("/api/reviews/{}/media", reviewId),
                FILE_PART("file", filename, mimeType, data))
// The edit is the caller's own encodable record, sent as it encodes.
TUNDO_OPERATION(Trust, updateReview, (std::string reviewId, AnyEncodable body), ENVELOPE(MutationStatus),
                PATCH("/api/reviews/{}", reviewId), BODY(AnyEncodable, std::move(body)))
// A flat JSON object of the caller's texts, keys as given.
TUNDO_OPERATION(Trust, createVouchRequest, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/vouches/requests"), BODY(StringMapBody, std::move(body)))
