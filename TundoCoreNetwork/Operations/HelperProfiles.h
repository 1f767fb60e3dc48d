// The operations of TundoHelperProfilesApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

TUNDO_OPERATION(HelperProfiles, getPublicProfile, (std::string userId), ENVELOPE(HelperEnhancedProfile),
                GET("/api/helper-profiles/profile/{}", userId))
TUNDO_OPERATION(HelperProfiles, getMyProfile, (), ENVELOPE(HelperEnhancedProfile),
                GET("/api/helper-profiles/my-profile"))
// The completeness the server computed; every field absent when the
// answer carries none.
TUNDO_OPERATION(HelperProfiles, updateMyProfile, (UpdateHelperProfileRequest request),
                ENVELOPE_AS(Wrapper, HelperProfileCompleteness, completenessOf),
                PATCH("/api/helper-profiles/my-profile"), BODY(UpdateHelperProfileRequest, std::move(request)))
// `category`: none for every category.
TUNDO_OPERATION(HelperProfiles, getTopHelpers, (std::int64_t limit, std::optional<std::string> category),
                ENVELOPE(std::vector<HelperEnhancedProfile>), GET("/api/helper-profiles/top-helpers"),
                QUERY("limit", limit), QUERY("category", category))
TUNDO_OPERATION(HelperProfiles, verifyField, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/helper-profiles/verify-field"), BODY(StringMapBody, std::move(body)))
