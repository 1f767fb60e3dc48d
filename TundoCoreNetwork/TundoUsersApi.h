#pragma once

// The client of the server's users domain: the signed-in user's profile,
// settings, security, payment and payout methods, wallet and receipts, and
// the user-facing boards, badges and helper categories.

#include "Platform/Runtime/Task.h"
#include "TundoCoreModel/AccountRecords.h"
#include "TundoCoreModel/AgreementActionRecords.h"
#include "TundoCoreModel/AnnouncementRecords.h"
#include "TundoCoreModel/Coding/TundoCoders.h"
#include "TundoCoreModel/LeaderboardRecords.h"
#include "TundoCoreModel/MutationStatus.h"
#include "TundoCoreModel/NeighborhoodRecords.h"
#include "TundoCoreModel/PaymentRecords.h"
#include "TundoCoreModel/PayoutRecords.h"
#include "TundoCoreModel/ReceiptRecords.h"
#include "TundoCoreModel/UserRecords.h"
#include "TundoCoreModel/WalletRecords.h"
#include "TundoCoreNetwork/StringMapBody.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tundo {

class NetworkClient;

// A service category that the signed-in helper offers.
struct HelperCategoryDocument {
    std::optional<std::string> id;
    std::optional<std::string> name;
    std::optional<std::string> slug;
    std::optional<std::string> description;
    // Set for a sub-category.
    std::optional<std::string> parentId;
    std::optional<std::string> icon;
    std::optional<std::string> color;
    std::optional<bool> active;

    TUNDO_RECORD(HelperCategoryDocument, id, name, slug, description, parentId, icon, color, active)
};

struct HelperCategoriesEnvelope {
    std::optional<std::vector<HelperCategoryDocument>> categories;

    TUNDO_RECORD(HelperCategoriesEnvelope, categories)
};

class TundoUsersApi {
public:
    virtual ~TundoUsersApi() = default;

    // Profile, settings and account security.
    virtual platform::Task<PaymentSettingsDoc> getPaymentSettings() = 0;
    virtual platform::Task<UserEnvelope> getMe() = 0;
    virtual platform::Task<UserEnvelope> getUser(std::string userId) = 0;
    virtual platform::Task<UserEnvelope> getUserByUsername(std::string username) = 0;
    virtual platform::Task<UsersEnvelope> searchUsers(std::string q, std::int64_t limit) = 0;
    virtual platform::Task<UserEnvelope> updateProfile(ProfileUpdateRequest request) = 0;
    virtual platform::Task<MutationStatus> updateAvailability(AvailabilityUpdateRequest request) = 0;
    virtual platform::Task<MutationStatus> updateSkills(SkillsUpdateRequest request) = 0;
    virtual platform::Task<MutationStatus> updatePaymentPrefs(PaymentPrefsRequest request) = 0;
    virtual platform::Task<MutationStatus> updatePrivacy(UserPrivacySettings settings) = 0;
    virtual platform::Task<MutationStatus> updateNotifications(UserNotificationSettings settings) = 0;
    virtual platform::Task<MutationStatus> resetNotifications() = 0;
    virtual platform::Task<MutationStatus> changePassword(ChangePasswordRequest request) = 0;
    virtual platform::Task<MutationStatus> requestEmailChange(ChangeEmailRequest request) = 0;
    virtual platform::Task<HelpersEnvelope> getSavedHelpers() = 0;
    virtual platform::Task<MutationStatus> saveHelper(std::string helperId) = 0;
    virtual platform::Task<MutationStatus> unsaveHelper(std::string helperId) = 0;
    virtual platform::Task<MutationStatus> setSavedHelperNote(std::string helperId, std::string note) = 0;
    virtual platform::Task<MutationStatus> setActiveNeighborhood(ActiveNeighborhoodRequest request) = 0;
    virtual platform::Task<MutationStatus> leaveNeighborhood(std::string neighborhoodId) = 0;
    virtual platform::Task<MutationStatus> unblockUser(std::string userId) = 0;
    virtual platform::Task<SessionsEnvelope> listSessions() = 0;
    virtual platform::Task<MutationStatus> revokeSession(std::string sessionId) = 0;
    virtual platform::Task<MutationStatus> revokeOtherSessions() = 0;
    virtual platform::Task<LoginHistoryEnvelope> listLoginHistory() = 0;
    virtual platform::Task<ConnectedAppsEnvelope> listConnectedApps() = 0;
    virtual platform::Task<MutationStatus> revokeConnectedApp(std::string appId) = 0;
    virtual platform::Task<MutationStatus> deactivateAccount(ReauthRequest request) = 0;
    virtual platform::Task<MutationStatus> deleteAccount(ReauthRequest request) = 0;

    // Payment and payout methods, blocked users, wallet, transactions and receipts.
    virtual platform::Task<MutationStatus> saveBillingAddress(BillingAddressRequest request) = 0;
    virtual platform::Task<MutationStatus> uploadPhoto(std::string filename, std::string mimeType,
                                                       std::string data) = 0;
    virtual platform::Task<MutationStatus> deletePhoto() = 0;
    virtual platform::Task<PaymentMethodIdResponse> addPaymentMethod(AddPaymentMethodRequest request) = 0;
    virtual platform::Task<MutationStatus> setDefaultPaymentMethod(std::string id) = 0;
    virtual platform::Task<MutationStatus> deletePaymentMethod(std::string id) = 0;
    virtual platform::Task<PayoutMethodIdResponse> addPayoutMethod(AddPayoutMethodRequest request) = 0;
    virtual platform::Task<MutationStatus> setDefaultPayoutMethod(std::string id) = 0;
    virtual platform::Task<MutationStatus> deletePayoutMethod(std::string id) = 0;
    virtual platform::Task<PaymentMethodsEnvelope> listPaymentMethods() = 0;
    virtual platform::Task<PayoutMethodsEnvelope> listPayoutMethods() = 0;
    virtual platform::Task<BlockedUsersEnvelope> listBlockedUsers() = 0;
    // `period`: a count of days in text ("30"); none for all time.
    virtual platform::Task<WalletEnvelope> getWallet(std::optional<std::string> period) = 0;
    virtual platform::Task<TransactionsEnvelope> listTransactions() = 0;
    virtual platform::Task<TransactionDetailEnvelope> getTransaction(std::string transactionId) = 0;
    virtual platform::Task<ReceiptsEnvelope> listReceipts(std::optional<std::string> agreementId) = 0;
    virtual platform::Task<ReceiptDetailEnvelope> getReceipt(std::string receiptId) = 0;
    virtual platform::Task<MutationStatus> resendReceipt(std::string receiptId) = 0;

    // Announcements, boards, badges and the rest.
    virtual platform::Task<AnnouncementsEnvelope> listAnnouncements() = 0;
    virtual platform::Task<MutationStatus> dismissAnnouncement(std::string id) = 0;
    virtual platform::Task<LeaderboardEnvelope> getLeaderboard() = 0;
    virtual platform::Task<MyRankEnvelope> getMyRank() = 0;
    virtual platform::Task<LeaderboardEnvelope> getTopRated() = 0;
    virtual platform::Task<AllBadgesEnvelope> getAllBadges() = 0;
    virtual platform::Task<BadgesEnvelope> getMyBadges() = 0;
    virtual platform::Task<MutationStatus> purchaseCredits(StringMapBody body) = 0;
    // "auto_payout" and, unless it is "off", "auto_payout_min".
    virtual platform::Task<MutationStatus> updatePayoutSettings(StringMapBody body) = 0;
    virtual platform::Task<GeoUpdateResponse> updateGeo(GeoUpdateRequest request) = 0;
    // The export's raw bytes; fails with NetworkError or TransportError,
    // never ApiException.
    virtual platform::Task<std::string> exportData() = 0;
    virtual platform::Task<MutationStatus> checkUsernameAvailable(std::string username) = 0;
    virtual platform::Task<MutationStatus> blockUser(std::string userId) = 0;
    virtual platform::Task<HelperCategoriesEnvelope> getHelperCategories() = 0;
    virtual platform::Task<MutationStatus> addHelperCategory(StringMapBody body) = 0;
    virtual platform::Task<MutationStatus> removeHelperCategory(std::string categorySlug) = 0;
};

class TundoUsersApiImpl final : public TundoUsersApi {
public:
    explicit TundoUsersApiImpl(std::shared_ptr<NetworkClient> client) : client(std::move(client)) {}

    platform::Task<PaymentSettingsDoc> getPaymentSettings() override;
    platform::Task<UserEnvelope> getMe() override;
    platform::Task<UserEnvelope> getUser(std::string userId) override;
    platform::Task<UserEnvelope> getUserByUsername(std::string username) override;
    platform::Task<UsersEnvelope> searchUsers(std::string q, std::int64_t limit) override;
    platform::Task<UserEnvelope> updateProfile(ProfileUpdateRequest request) override;
    platform::Task<MutationStatus> updateAvailability(AvailabilityUpdateRequest request) override;
    platform::Task<MutationStatus> updateSkills(SkillsUpdateRequest request) override;
    platform::Task<MutationStatus> updatePaymentPrefs(PaymentPrefsRequest request) override;
    platform::Task<MutationStatus> updatePrivacy(UserPrivacySettings settings) override;
    platform::Task<MutationStatus> updateNotifications(UserNotificationSettings settings) override;
    platform::Task<MutationStatus> resetNotifications() override;
    platform::Task<MutationStatus> changePassword(ChangePasswordRequest request) override;
    platform::Task<MutationStatus> requestEmailChange(ChangeEmailRequest request) override;
    platform::Task<HelpersEnvelope> getSavedHelpers() override;
    platform::Task<MutationStatus> saveHelper(std::string helperId) override;
    platform::Task<MutationStatus> unsaveHelper(std::string helperId) override;
    platform::Task<MutationStatus> setSavedHelperNote(std::string helperId, std::string note) override;
    platform::Task<MutationStatus> setActiveNeighborhood(ActiveNeighborhoodRequest request) override;
    platform::Task<MutationStatus> leaveNeighborhood(std::string neighborhoodId) override;
    platform::Task<MutationStatus> unblockUser(std::string userId) override;
    platform::Task<SessionsEnvelope> listSessions() override;
    platform::Task<MutationStatus> revokeSession(std::string sessionId) override;
    platform::Task<MutationStatus> revokeOtherSessions() override;
    platform::Task<LoginHistoryEnvelope> listLoginHistory() override;
    platform::Task<ConnectedAppsEnvelope> listConnectedApps() override;
    platform::Task<MutationStatus> revokeConnectedApp(std::string appId) override;
    platform::Task<MutationStatus> deactivateAccount(ReauthRequest request) override;
    platform::Task<MutationStatus> deleteAccount(ReauthRequest request) override;

    platform::Task<MutationStatus> saveBillingAddress(BillingAddressRequest request) override;
    platform::Task<MutationStatus> uploadPhoto(std::string filename, std::string mimeType, std::string data) override;
    platform::Task<MutationStatus> deletePhoto() override;
    platform::Task<PaymentMethodIdResponse> addPaymentMethod(AddPaymentMethodRequest request) override;
    platform::Task<MutationStatus> setDefaultPaymentMethod(std::string id) override;
    platform::Task<MutationStatus> deletePaymentMethod(std::string id) override;
    platform::Task<PayoutMethodIdResponse> addPayoutMethod(AddPayoutMethodRequest request) override;
    platform::Task<MutationStatus> setDefaultPayoutMethod(std::string id) override;
    platform::Task<MutationStatus> deletePayoutMethod(std::string id) override;
    platform::Task<PaymentMethodsEnvelope> listPaymentMethods() override;
    platform::Task<PayoutMethodsEnvelope> listPayoutMethods() override;
    platform::Task<BlockedUsersEnvelope> listBlockedUsers() override;
    platform::Task<WalletEnvelope> getWallet(std::optional<std::string> period) override;
    platform::Task<TransactionsEnvelope> listTransactions() override;
    platform::Task<TransactionDetailEnvelope> getTransaction(std::string transactionId) override;
    platform::Task<ReceiptsEnvelope> listReceipts(std::optional<std::string> agreementId) override;
    platform::Task<ReceiptDetailEnvelope> getReceipt(std::string receiptId) override;
    platform::Task<MutationStatus> resendReceipt(std::string receiptId) override;

    platform::Task<AnnouncementsEnvelope> listAnnouncements() override;
    platform::Task<MutationStatus> dismissAnnouncement(std::string id) override;
    platform::Task<LeaderboardEnvelope> getLeaderboard() override;
    platform::Task<MyRankEnvelope> getMyRank() override;
    platform::Task<LeaderboardEnvelope> getTopRated() override;
    platform::Task<AllBadgesEnvelope> getAllBadges() override;
    platform::Task<BadgesEnvelope> getMyBadges() override;
    platform::Task<MutationStatus> purchaseCredits(StringMapBody body) override;
    platform::Task<MutationStatus> updatePayoutSettings(StringMapBody body) override;
    platform::Task<GeoUpdateResponse> updateGeo(GeoUpdateRequest request) override;
    platform::Task<std::string> exportData() override;
    platform::Task<MutationStatus> checkUsernameAvailable(std::string username) override;
    platform::Task<MutationStatus> blockUser(std::string userId) override;
    platform::Task<HelperCategoriesEnvelope> getHelperCategories() override;
    platform::Task<MutationStatus> addHelperCategory(StringMapBody body) override;
    platform::Task<MutationStatus> removeHelperCategory(std::string categorySlug) override;

    const std::shared_ptr<NetworkClient> client;
};

}  // namespace tundo
