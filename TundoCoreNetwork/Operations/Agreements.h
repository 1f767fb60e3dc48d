// The operations of TundoAgreementsApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// `status` may name several statuses joined by ",".
TUNDO_OPERATION(Agreements, listAgreements,
                (std::optional<std::string> role, std::optional<std::string> status, std::int64_t limit),
                ENVELOPE(AgreementsEnvelope), GET("/api/agreements"), QUERY("role", role), QUERY("status", status),
                QUERY("limit", limit))
TUNDO_OPERATION(Agreements, getAgreement, (std::string agreementId), ENVELOPE(AgreementEnvelope),
                GET("/api/agreements/{}", agreementId))
TUNDO_OPERATION(Agreements, completeAgreement, (std::string agreementId), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/complete", agreementId))
TUNDO_OPERATION(Agreements, editCap, (std::string agreementId, AgreementCapEditRequest body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/cap", agreementId), BODY(AgreementCapEditRequest, std::move(body)))
TUNDO_OPERATION(Agreements, cancelAgreement, (std::string agreementId), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/cancel", agreementId))
TUNDO_OPERATION(Agreements, reportNoShow, (std::string agreementId, NoShowRequest body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/no_show", agreementId), BODY(NoShowRequest, std::move(body)))
TUNDO_OPERATION(Agreements, shareAddress, (std::string agreementId, ShareAddressRequest body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/share-address", agreementId), BODY(ShareAddressRequest, std::move(body)))
TUNDO_OPERATION(Agreements, getLiveLocation, (std::string agreementId), ENVELOPE(LiveLocationEnvelope),
                GET("/api/agreements/{}/live-location", agreementId))
// The device's own position; it names no agreement.
TUNDO_OPERATION(Agreements, updateGeo, (GeoUpdateRequest body), ENVELOPE(MutationStatus), POST("/api/geo/update"),
                BODY(GeoUpdateRequest, std::move(body)))
TUNDO_OPERATION(Agreements, requestExtension, (std::string agreementId, ExtensionRequest body),
                ENVELOPE(MutationStatus), POST("/api/agreements/{}/extension/request", agreementId),
                BODY(ExtensionRequest, std::move(body)))
TUNDO_OPERATION(Agreements, approveExtension, (std::string agreementId, ExtensionIdRequest body),
                ENVELOPE(MutationStatus), POST("/api/agreements/{}/extension/approve", agreementId),
                BODY(ExtensionIdRequest, std::move(body)))
TUNDO_OPERATION(Agreements, declineExtension, (std::string agreementId, ExtensionIdRequest body),
                ENVELOPE(MutationStatus), POST("/api/agreements/{}/extension/decline", agreementId),
                BODY(ExtensionIdRequest, std::move(body)))
TUNDO_OPERATION(Agreements, addScheduleSlot, (std::string agreementId, ScheduleAddRequest body),
                ENVELOPE(MutationStatus), POST("/api/agreements/{}/schedule/add", agreementId),
                BODY(ScheduleAddRequest, std::move(body)))
TUNDO_OPERATION(Agreements, removeScheduleSlot, (std::string agreementId, SlotIdRequest body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/schedule/remove", agreementId), BODY(SlotIdRequest, std::move(body)))
TUNDO_OPERATION(Agreements, selectScheduleSlots, (std::string agreementId, ScheduleSelectRequest body),
                ENVELOPE(MutationStatus), POST("/api/agreements/{}/schedule/select", agreementId),
                BODY(ScheduleSelectRequest, std::move(body)))
// A refusal the server words in the answer's `error` is an ordinary answer.
TUNDO_OPERATION(Agreements, requestRefund, (std::string agreementId, RefundRequest body), ENVELOPE(RefundEnvelope),
                POST("/api/agreements/{}/request-refund", agreementId), BODY(RefundRequest, std::move(body)))
TUNDO_OPERATION(Agreements, vouch, (std::string agreementId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/vouch", agreementId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Agreements, getPaymentStatus, (std::string agreementId), ENVELOPE(MutationStatus),
                GET("/api/agreements/{}/payment/status", agreementId))
TUNDO_OPERATION(Agreements, openDispute, (std::string agreementId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/dispute/open", agreementId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Agreements, resolveDispute, (std::string agreementId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/dispute/resolve", agreementId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Agreements, getAgreementReviews, (std::string agreementId), ENVELOPE(MutationStatus),
                GET("/api/agreements/{}/reviews", agreementId))
TUNDO_OPERATION(Agreements, revokeShareAddress, (std::string agreementId), ENVELOPE(MutationStatus),
                DELETE("/api/agreements/{}/share-address", agreementId))
TUNDO_OPERATION(Agreements, createPaypalTip, (std::string agreementId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/tip/paypal", agreementId), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Agreements, confirmPaypalTip, (std::string agreementId, StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/agreements/{}/tip/paypal-success", agreementId), BODY(StringMapBody, std::move(body)))
