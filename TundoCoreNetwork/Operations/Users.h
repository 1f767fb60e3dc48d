// The operations of TundoUsersApi, one row each (TundoCoreNetwork/ApiOperation.h),
// in the server's slot order. No include guard: the class, its .cpp and the
// operations list each include the rows where they want them.

// Profile, settings and account security.
TUNDO_OPERATION(Users, getPaymentSettings, (), ENVELOPE(PaymentSettingsDoc), GET("/api/settings/payments"))
TUNDO_OPERATION(Users, getMe, (), ENVELOPE(UserEnvelope), GET("/api/users/me"))
TUNDO_OPERATION(Users, getUser, (std::string userId), ENVELOPE(UserEnvelope), GET("/api/users/{}", userId))
TUNDO_OPERATION(Users, getUserByUsername, (std::string username), ENVELOPE(UserEnvelope),
                GET("/api/users/by-username/{}", username))
TUNDO_OPERATION(Users, searchUsers, (std::string q, std::int64_t limit), ENVELOPE(UsersEnvelope),
                GET("/api/users/search"), QUERY("q", q), QUERY("limit", limit))
TUNDO_OPERATION(Users, updateProfile, (ProfileUpdateRequest request), ENVELOPE(UserEnvelope),
                POST("/api/users/me/profile"), BODY(ProfileUpdateRequest, std::move(request)))
TUNDO_OPERATION(Users, updateAvailability, (AvailabilityUpdateRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/availability"), BODY(AvailabilityUpdateRequest, std::move(request)))
TUNDO_OPERATION(Users, updateSkills, (SkillsUpdateRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/skills"), BODY(SkillsUpdateRequest, std::move(request)))
TUNDO_OPERATION(Users, updatePaymentPrefs, (PaymentPrefsRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/payment-prefs"), BODY(PaymentPrefsRequest, std::move(request)))
TUNDO_OPERATION(Users, updatePrivacy, (UserPrivacySettings settings), ENVELOPE(MutationStatus),
                POST("/api/users/me/privacy"), BODY(UserPrivacySettings, std::move(settings)))
TUNDO_OPERATION(Users, updateNotifications, (UserNotificationSettings settings), ENVELOPE(MutationStatus),
                POST("/api/users/me/notifications"), BODY(UserNotificationSettings, std::move(settings)))
TUNDO_OPERATION(Users, resetNotifications, (), ENVELOPE(MutationStatus), DELETE("/api/users/me/notifications"))
TUNDO_OPERATION(Users, changePassword, (ChangePasswordRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/change-password"), BODY(ChangePasswordRequest, std::move(request)))
TUNDO_OPERATION(Users, requestEmailChange, (ChangeEmailRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/change-email"), BODY(ChangeEmailRequest, std::move(request)))
TUNDO_OPERATION(Users, getSavedHelpers, (), ENVELOPE(HelpersEnvelope), GET("/api/users/me/saved-helpers"))
TUNDO_OPERATION(Users, saveHelper, (std::string helperId), ENVELOPE(MutationStatus),
                PUT("/api/users/me/saved-helpers/{}", helperId))
TUNDO_OPERATION(Users, unsaveHelper, (std::string helperId), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/saved-helpers/{}", helperId))
TUNDO_OPERATION(Users, setSavedHelperNote, (std::string helperId, std::string note), ENVELOPE(MutationStatus),
                PUT("/api/users/me/saved-helpers/{}/note", helperId), BODY(SavedHelperNoteRequest, std::move(note)))
TUNDO_OPERATION(Users, setActiveNeighborhood, (ActiveNeighborhoodRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/active-neighborhood"), BODY(ActiveNeighborhoodRequest, std::move(request)))
TUNDO_OPERATION(Users, leaveNeighborhood, (std::string neighborhoodId), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/neighborhoods/{}", neighborhoodId))
TUNDO_OPERATION(Users, unblockUser, (std::string userId), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/blocked/{}", userId))
TUNDO_OPERATION(Users, listSessions, (), ENVELOPE(SessionsEnvelope), GET("/api/users/me/sessions"))
TUNDO_OPERATION(Users, revokeSession, (std::string sessionId), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/sessions/{}", sessionId))
TUNDO_OPERATION(Users, revokeOtherSessions, (), ENVELOPE(MutationStatus), DELETE("/api/users/me/sessions"))
TUNDO_OPERATION(Users, listLoginHistory, (), ENVELOPE(LoginHistoryEnvelope), GET("/api/users/me/login-history"))
TUNDO_OPERATION(Users, listConnectedApps, (), ENVELOPE(ConnectedAppsEnvelope), GET("/api/users/me/connected-apps"))
TUNDO_OPERATION(Users, revokeConnectedApp, (std::string appId), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/connected-apps/{}", appId))
TUNDO_OPERATION(Users, deactivateAccount, (ReauthRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/deactivate"), BODY(ReauthRequest, std::move(request)))
TUNDO_OPERATION(Users, deleteAccount, (ReauthRequest request), ENVELOPE(MutationStatus), DELETE("/api/users/me"),
                BODY(ReauthRequest, std::move(request)))
// Payment and payout methods, blocked users, wallet, transactions and receipts.
TUNDO_OPERATION(Users, saveBillingAddress, (BillingAddressRequest request), ENVELOPE(MutationStatus),
                POST("/api/users/me/billing-address"), BODY(BillingAddressRequest, std::move(request)))
TUNDO_OPERATION(Users, uploadPhoto, (std::string filename, std::string mimeType, std::string data),
                ENVELOPE(MutationStatus), POST("/api/users/me/photo"), FILE_PART("photo", filename, mimeType, data))
TUNDO_OPERATION(Users, deletePhoto, (), ENVELOPE(MutationStatus), DELETE("/api/users/me/photo"))
TUNDO_OPERATION(Users, addPaymentMethod, (AddPaymentMethodRequest request), ENVELOPE(PaymentMethodIdResponse),
                POST("/api/users/me/payment-methods"), BODY(AddPaymentMethodRequest, std::move(request)))
TUNDO_OPERATION(Users, setDefaultPaymentMethod, (std::string id), ENVELOPE(MutationStatus),
                POST("/api/users/me/payment-methods/{}/default", id))
TUNDO_OPERATION(Users, deletePaymentMethod, (std::string id), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/payment-methods/{}", id))
TUNDO_OPERATION(Users, addPayoutMethod, (AddPayoutMethodRequest request), ENVELOPE(PayoutMethodIdResponse),
                POST("/api/users/me/payout-methods"), BODY(AddPayoutMethodRequest, std::move(request)))
TUNDO_OPERATION(Users, setDefaultPayoutMethod, (std::string id), ENVELOPE(MutationStatus),
                POST("/api/users/me/payout-methods/{}/default", id))
TUNDO_OPERATION(Users, deletePayoutMethod, (std::string id), ENVELOPE(MutationStatus),
                DELETE("/api/users/me/payout-methods/{}", id))
TUNDO_OPERATION(Users, listPaymentMethods, (), ENVELOPE(PaymentMethodsEnvelope), GET("/api/users/me/payment-methods"))
TUNDO_OPERATION(Users, listPayoutMethods, (), ENVELOPE(PayoutMethodsEnvelope), GET("/api/users/me/payout-methods"))
TUNDO_OPERATION(Users, listBlockedUsers, (), ENVELOPE(BlockedUsersEnvelope), GET("/api/users/me/blocked"))
// `period`: a count of days in text ("30"); none for all time.
TUNDO_OPERATION(Users, getWallet, (std::optional<std::string> period), ENVELOPE(WalletEnvelope),
                GET("/api/users/me/wallet"), QUERY("period", period))
TUNDO_OPERATION(Users, listTransactions, (), ENVELOPE(TransactionsEnvelope), GET("/api/transactions"))
TUNDO_OPERATION(Users, getTransaction, (std::string transactionId), ENVELOPE(TransactionDetailEnvelope),
                GET("/api/transactions/{}", transactionId))
TUNDO_OPERATION(Users, listReceipts, (std::optional<std::string> agreementId), ENVELOPE(ReceiptsEnvelope),
                GET("/api/receipts"), QUERY("agreement_id", agreementId))
TUNDO_OPERATION(Users, getReceipt, (std::string receiptId), ENVELOPE(ReceiptDetailEnvelope),
                GET("/api/receipts/{}", receiptId))
TUNDO_OPERATION(Users, resendReceipt, (std::string receiptId), ENVELOPE(MutationStatus),
                POST("/api/receipts/{}/resend", receiptId))
// Announcements, boards, badges and the rest.
TUNDO_OPERATION(Users, listAnnouncements, (), ENVELOPE(AnnouncementsEnvelope), GET("/api/announcements"))
TUNDO_OPERATION(Users, dismissAnnouncement, (std::string id), ENVELOPE(MutationStatus),
                DELETE("/api/announcements/{}", id))
TUNDO_OPERATION(Users, getLeaderboard, (), ENVELOPE(LeaderboardEnvelope), GET("/api/leaderboard"))
TUNDO_OPERATION(Users, getMyRank, (), ENVELOPE(MyRankEnvelope), GET("/api/leaderboard/my-rank"))
TUNDO_OPERATION(Users, getTopRated, (), ENVELOPE(LeaderboardEnvelope), GET("/api/leaderboard/top-rated"))
TUNDO_OPERATION(Users, getAllBadges, (), ENVELOPE(AllBadgesEnvelope), GET("/api/badges"))
TUNDO_OPERATION(Users, getMyBadges, (), ENVELOPE(BadgesEnvelope), GET("/api/badges/mine"))
TUNDO_OPERATION(Users, purchaseCredits, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/users/me/credits/purchase"), BODY(StringMapBody, std::move(body)))
// "auto_payout" and, unless it is "off", "auto_payout_min".
TUNDO_OPERATION(Users, updatePayoutSettings, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/users/me/payout-settings"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Users, updateGeo, (GeoUpdateRequest request), ENVELOPE(GeoUpdateResponse), POST("/api/geo/update"),
                BODY(GeoUpdateRequest, std::move(request)))
// The export's raw bytes; fails with NetworkError or TransportError,
// never ApiException.
TUNDO_OPERATION(Users, exportData, (), RAW_BYTES, GET("/api/users/me/export"))
TUNDO_OPERATION(Users, checkUsernameAvailable, (std::string username), ENVELOPE(MutationStatus),
                GET("/api/users/check-username"), QUERY("username", username))
TUNDO_OPERATION(Users, blockUser, (std::string userId), ENVELOPE(MutationStatus),
                PUT("/api/users/me/blocked/{}", userId))
TUNDO_OPERATION(Users, getHelperCategories, (), ENVELOPE(HelperCategoriesEnvelope), GET("/api/me/helper/categories"))
TUNDO_OPERATION(Users, addHelperCategory, (StringMapBody body), ENVELOPE(MutationStatus),
                POST("/api/me/helper/categories"), BODY(StringMapBody, std::move(body)))
TUNDO_OPERATION(Users, removeHelperCategory, (std::string categorySlug), ENVELOPE(MutationStatus),
                DELETE("/api/me/helper/categories/{}", categorySlug))
