#include "TundoCoreNetwork/TundoUsersApi.h"

#include "TundoCoreModel/Coding/RecordDefinition.h"
#include "TundoCoreNetwork/ApiRequestParts.h"

namespace tundo {

TUNDO_DEFINE_RECORDS(HelperCategoryDocument, HelperCategoriesEnvelope)

using platform::Task;
using Impl = TundoUsersApiImpl;

// Profile, settings and account security.

Task<PaymentSettingsDoc> Impl::getPaymentSettings() {
    return client->getEnvelope<PaymentSettingsDoc>("/api/settings/payments");
}

Task<UserEnvelope> Impl::getMe() { return client->getEnvelope<UserEnvelope>("/api/users/me"); }

Task<UserEnvelope> Impl::getUser(std::string userId) {
    return client->getEnvelope<UserEnvelope>(apiPath("/api/users/{}", userId));
}

Task<UserEnvelope> Impl::getUserByUsername(std::string username) {
    return client->getEnvelope<UserEnvelope>(apiPath("/api/users/by-username/{}", username));
}

Task<UsersEnvelope> Impl::searchUsers(std::string q, std::int64_t limit) {
    return client->getEnvelope<UsersEnvelope>("/api/users/search", makeQuery({{"q", std::move(q)}, {"limit", limit}}));
}

Task<UserEnvelope> Impl::updateProfile(ProfileUpdateRequest request) {
    return client->postEnvelope<UserEnvelope>("/api/users/me/profile", std::move(request));
}

Task<MutationStatus> Impl::updateAvailability(AvailabilityUpdateRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/availability", std::move(request));
}

Task<MutationStatus> Impl::updateSkills(SkillsUpdateRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/skills", std::move(request));
}

Task<MutationStatus> Impl::updatePaymentPrefs(PaymentPrefsRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/payment-prefs", std::move(request));
}

Task<MutationStatus> Impl::updatePrivacy(UserPrivacySettings settings) {
    return client->postEnvelope<MutationStatus>("/api/users/me/privacy", std::move(settings));
}

Task<MutationStatus> Impl::updateNotifications(UserNotificationSettings settings) {
    return client->postEnvelope<MutationStatus>("/api/users/me/notifications", std::move(settings));
}

Task<MutationStatus> Impl::resetNotifications() {
    return client->deleteEnvelope<MutationStatus>("/api/users/me/notifications");
}

Task<MutationStatus> Impl::changePassword(ChangePasswordRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/change-password", std::move(request));
}

Task<MutationStatus> Impl::requestEmailChange(ChangeEmailRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/change-email", std::move(request));
}

Task<HelpersEnvelope> Impl::getSavedHelpers() {
    return client->getEnvelope<HelpersEnvelope>("/api/users/me/saved-helpers");
}

Task<MutationStatus> Impl::saveHelper(std::string helperId) {
    return client->putEnvelopeNoBody<MutationStatus>(apiPath("/api/users/me/saved-helpers/{}", helperId));
}

Task<MutationStatus> Impl::unsaveHelper(std::string helperId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/saved-helpers/{}", helperId));
}

Task<MutationStatus> Impl::setSavedHelperNote(std::string helperId, std::string note) {
    return client->putEnvelope<MutationStatus>(apiPath("/api/users/me/saved-helpers/{}/note", helperId),
                                               SavedHelperNoteRequest{std::move(note)});
}

Task<MutationStatus> Impl::setActiveNeighborhood(ActiveNeighborhoodRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/active-neighborhood", std::move(request));
}

Task<MutationStatus> Impl::leaveNeighborhood(std::string neighborhoodId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/neighborhoods/{}", neighborhoodId));
}

Task<MutationStatus> Impl::unblockUser(std::string userId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/blocked/{}", userId));
}

Task<SessionsEnvelope> Impl::listSessions() {
    return client->getEnvelope<SessionsEnvelope>("/api/users/me/sessions");
}

Task<MutationStatus> Impl::revokeSession(std::string sessionId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/sessions/{}", sessionId));
}

Task<MutationStatus> Impl::revokeOtherSessions() {
    return client->deleteEnvelope<MutationStatus>("/api/users/me/sessions");
}

Task<LoginHistoryEnvelope> Impl::listLoginHistory() {
    return client->getEnvelope<LoginHistoryEnvelope>("/api/users/me/login-history");
}

Task<ConnectedAppsEnvelope> Impl::listConnectedApps() {
    return client->getEnvelope<ConnectedAppsEnvelope>("/api/users/me/connected-apps");
}

Task<MutationStatus> Impl::revokeConnectedApp(std::string appId) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/connected-apps/{}", appId));
}

Task<MutationStatus> Impl::deactivateAccount(ReauthRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/deactivate", std::move(request));
}

Task<MutationStatus> Impl::deleteAccount(ReauthRequest request) {
    return client->deleteEnvelope<MutationStatus>("/api/users/me", std::move(request));
}

// Payment and payout methods, blocked users, wallet, transactions and receipts.

Task<MutationStatus> Impl::saveBillingAddress(BillingAddressRequest request) {
    return client->postEnvelope<MutationStatus>("/api/users/me/billing-address", std::move(request));
}

Task<MutationStatus> Impl::uploadPhoto(std::string filename, std::string mimeType, std::string data) {
    return client->uploadFileEnvelope<MutationStatus>("/api/users/me/photo", "photo", std::move(filename),
                                                      std::move(mimeType), std::move(data));
}

Task<MutationStatus> Impl::deletePhoto() { return client->deleteEnvelope<MutationStatus>("/api/users/me/photo"); }

Task<PaymentMethodIdResponse> Impl::addPaymentMethod(AddPaymentMethodRequest request) {
    return client->postEnvelope<PaymentMethodIdResponse>("/api/users/me/payment-methods", std::move(request));
}

Task<MutationStatus> Impl::setDefaultPaymentMethod(std::string id) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/users/me/payment-methods/{}/default", id));
}

Task<MutationStatus> Impl::deletePaymentMethod(std::string id) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/payment-methods/{}", id));
}

Task<PayoutMethodIdResponse> Impl::addPayoutMethod(AddPayoutMethodRequest request) {
    return client->postEnvelope<PayoutMethodIdResponse>("/api/users/me/payout-methods", std::move(request));
}

Task<MutationStatus> Impl::setDefaultPayoutMethod(std::string id) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/users/me/payout-methods/{}/default", id));
}

Task<MutationStatus> Impl::deletePayoutMethod(std::string id) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/users/me/payout-methods/{}", id));
}

Task<PaymentMethodsEnvelope> Impl::listPaymentMethods() {
    return client->getEnvelope<PaymentMethodsEnvelope>("/api/users/me/payment-methods");
}

Task<PayoutMethodsEnvelope> Impl::listPayoutMethods() {
    return client->getEnvelope<PayoutMethodsEnvelope>("/api/users/me/payout-methods");
}

Task<BlockedUsersEnvelope> Impl::listBlockedUsers() {
    return client->getEnvelope<BlockedUsersEnvelope>("/api/users/me/blocked");
}

Task<WalletEnvelope> Impl::getWallet(std::optional<std::string> period) {
    return client->getEnvelope<WalletEnvelope>("/api/users/me/wallet", makeQuery({{"period", std::move(period)}}));
}

Task<TransactionsEnvelope> Impl::listTransactions() {
    return client->getEnvelope<TransactionsEnvelope>("/api/transactions");
}

Task<TransactionDetailEnvelope> Impl::getTransaction(std::string transactionId) {
    return client->getEnvelope<TransactionDetailEnvelope>(apiPath("/api/transactions/{}", transactionId));
}

Task<ReceiptsEnvelope> Impl::listReceipts(std::optional<std::string> agreementId) {
    return client->getEnvelope<ReceiptsEnvelope>("/api/receipts",
                                                 makeQuery({{"agreement_id", std::move(agreementId)}}));
}

Task<ReceiptDetailEnvelope> Impl::getReceipt(std::string receiptId) {
    return client->getEnvelope<ReceiptDetailEnvelope>(apiPath("/api/receipts/{}", receiptId));
}

Task<MutationStatus> Impl::resendReceipt(std::string receiptId) {
    return client->postEnvelope<MutationStatus>(apiPath("/api/receipts/{}/resend", receiptId));
}

// Announcements, boards, badges and the rest.

Task<AnnouncementsEnvelope> Impl::listAnnouncements() {
    return client->getEnvelope<AnnouncementsEnvelope>("/api/announcements");
}

Task<MutationStatus> Impl::dismissAnnouncement(std::string id) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/announcements/{}", id));
}

Task<LeaderboardEnvelope> Impl::getLeaderboard() {
    return client->getEnvelope<LeaderboardEnvelope>("/api/leaderboard");
}

Task<MyRankEnvelope> Impl::getMyRank() { return client->getEnvelope<MyRankEnvelope>("/api/leaderboard/my-rank"); }

Task<LeaderboardEnvelope> Impl::getTopRated() {
    return client->getEnvelope<LeaderboardEnvelope>("/api/leaderboard/top-rated");
}

Task<AllBadgesEnvelope> Impl::getAllBadges() { return client->getEnvelope<AllBadgesEnvelope>("/api/badges"); }

Task<BadgesEnvelope> Impl::getMyBadges() { return client->getEnvelope<BadgesEnvelope>("/api/badges/mine"); }

Task<MutationStatus> Impl::purchaseCredits(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/users/me/credits/purchase", std::move(body));
}

Task<MutationStatus> Impl::updatePayoutSettings(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/users/me/payout-settings", std::move(body));
}

Task<GeoUpdateResponse> Impl::updateGeo(GeoUpdateRequest request) {
    return client->postEnvelope<GeoUpdateResponse>("/api/geo/update", std::move(request));
}

Task<std::string> Impl::exportData() { return client->download("/api/users/me/export"); }

Task<MutationStatus> Impl::checkUsernameAvailable(std::string username) {
    return client->getEnvelope<MutationStatus>("/api/users/check-username",
                                               makeQuery({{"username", std::move(username)}}));
}

Task<MutationStatus> Impl::blockUser(std::string userId) {
    return client->putEnvelopeNoBody<MutationStatus>(apiPath("/api/users/me/blocked/{}", userId));
}

Task<HelperCategoriesEnvelope> Impl::getHelperCategories() {
    return client->getEnvelope<HelperCategoriesEnvelope>("/api/me/helper/categories");
}

Task<MutationStatus> Impl::addHelperCategory(StringMapBody body) {
    return client->postEnvelope<MutationStatus>("/api/me/helper/categories", std::move(body));
}

Task<MutationStatus> Impl::removeHelperCategory(std::string categorySlug) {
    return client->deleteEnvelope<MutationStatus>(apiPath("/api/me/helper/categories/{}", categorySlug));
}

}  // namespace tundo
