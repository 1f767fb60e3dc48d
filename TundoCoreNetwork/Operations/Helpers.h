// The operations of TundoHelpersApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(Helpers, listHelpers, (std::optional<std::string> category, std::int64_t limit),
                ENVELOPE(HelpersEnvelope), GET("/api/helpers"), QUERY("category", category), QUERY("limit", limit))
TUNDO_OPERATION(Helpers, getHelper, (std::string helperId), ENVELOPE(HelperDetailEnvelope),
                GET("/api/helpers/{}", helperId))
TUNDO_OPERATION(Helpers, setAvailability, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/helpers/available"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Helpers, setHelperMode, (bool enabled), ENVELOPE(MutationStatus), POST("/api/helpers/mode"),
                BODY(FlagsBody, {"enabled", enabled}))
TUNDO_OPERATION(Helpers, updateListingLocation, (HelperListingLocationRequest request), ENVELOPE(MutationStatus),
                POST("/api/helpers/listing-location"), BODY(HelperListingLocationRequest, std::move(request)))
TUNDO_OPERATION(Helpers, updateSettings, (StringMapBody body), ENVELOPE(MutationStatus), PATCH("/api/helpers/settings"),
                BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Helpers, listAvailable,
                (std::optional<std::string> city, std::optional<double> lat, std::optional<double> lng,
                 std::optional<std::string> neighborhoodId, std::optional<std::int64_t> maxDistanceKm,
                 std::int64_t limit),
                ENVELOPE(HelpersEnvelope), GET("/api/helpers/available"), QUERY("city", city), QUERY("lat", lat),
                QUERY("lng", lng), QUERY("neighborhood_id", neighborhoodId), QUERY("max_distance_km", maxDistanceKm),
                QUERY("limit", limit))
TUNDO_OPERATION(Helpers, listPreferred, (), ENVELOPE(HelpersEnvelope), GET("/api/helpers/preferred"))
TUNDO_OPERATION(Helpers, addPreferred, (std::string helperId), ENVELOPE(MutationStatus),
                PUT("/api/helpers/preferred/{}", helperId))
TUNDO_OPERATION(Helpers, removePreferred, (std::string helperId), ENVELOPE(MutationStatus),
                DELETE("/api/helpers/preferred/{}", helperId))
TUNDO_OPERATION(Helpers, suggestPreferred, (), ENVELOPE(HelpersEnvelope), GET("/api/helpers/preferred/suggestions"))
// "helper_id" and "task_id".
TUNDO_OPERATION(Helpers, rebookHelper, (StringMapBody body), ENVELOPE(MutationStatus), POST("/api/helpers/rebook"),
                BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Helpers, getMyRoles, (), ENVELOPE(HelperRolesResponse), GET("/api/helpers/roles"))
TUNDO_OPERATION(Helpers, optInEmergency, (), ENVELOPE(MutationStatus), POST("/api/helpers/roles/emergency-helper"))
TUNDO_OPERATION(Helpers, optOutEmergency, (), ENVELOPE(MutationStatus),
                POST("/api/helpers/roles/emergency-helper/opt-out"))
TUNDO_OPERATION(Helpers, getGuaranteeBalance, (), ENVELOPE(GuaranteeBalanceResponse),
                GET("/api/helpers/guarantee/balance"))
TUNDO_OPERATION(Helpers, getGuaranteeClaim, (), ENVELOPE(GuaranteeClaimEnvelope), GET("/api/helpers/guarantee/claim"))
TUNDO_OPERATION(Helpers, getGuaranteePool, (), ENVELOPE(GuaranteePoolEnvelope), GET("/api/helpers/guarantee/pool"))
TUNDO_OPERATION(Helpers, getFeeBreakdown, (double amount, std::string currency), ENVELOPE(FeeBreakdownResponse),
                GET("/api/helpers/fee-breakdown"), QUERY("amount", amount), QUERY("currency", currency))
TUNDO_OPERATION(Helpers, suggestForTask, (std::string taskId), ENVELOPE(HelpersEnvelope),
                GET("/api/helpers/suggest/{}", taskId))
// The server's "captains" (or "mentors") list as helpers; empty when it
// sends none. A failure to re-read the list is the coders' own error.
TUNDO_OPERATION(Helpers, listCaptains, (), ENVELOPE_AS(CaptainsWrapper, HelpersEnvelope, captainsAsHelpers),
                GET("/api/helpers/captains"))
TUNDO_OPERATION(Helpers, listMentors, (), ENVELOPE_AS(MentorsWrapper, HelpersEnvelope, mentorsAsHelpers),
                GET("/api/helpers/mentors"))
TUNDO_OPERATION(Helpers, applyCaptain, (), ENVELOPE(MutationStatus), POST("/api/helpers/roles/captain/apply"))
