// Every operation of the account API clients (verification and the realtime
// service's status included) against a transport that answers each request
// with the same refusal: what goes out (method, path as sent, query, body,
// extra headers) and that the refusal comes back as the ApiException of the
// wrapper.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoLocationApi.h"
#include "TundoCoreNetwork/TundoMetaApi.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"
#include "TundoCoreNetwork/TundoPushApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "TundoCoreNetwork/TundoVerificationApi.h"
#include "TundoCoreNetwork/TundoWebsocketApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>


using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::FilePart;
using tundo::testing::Json;
using tundo::testing::NoBody;

// Bundles one instance of every client under test. The rows name these members inside CALL, as in
// auth.login or users.getMe, so renaming a member breaks its rows. Adding a client takes four
// steps: a member here, its entry in the constructor, its rows in the table, and its name in the
// list that the coverage test passes on.
struct Apis {
    // Hands the same shared client to all eight interfaces, so whichever member a row calls, the
    // request leaves through the one NetworkClient that the test supplied. That lets a single
    // transport observe every row. The initializers follow the declaration order of the members,
    // which is the order C++ runs them in whatever the list says.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : auth(client), notifications(client), push(client), location(client), meta(client), users(client),
          verification(client), websocket(client) {}
    // The two-factor rows pin down argument order, which the compiler cannot check between two
    // strings: twoFactorVerify takes the code first and the password second, while
    // twoFactorDisable and twoFactorRegenerateRecoveryCodes take the password first. The register_
    // row gives eight values, yet its body also holds "is_helper":false, so that flag is written
    // even when the caller does not set it. In verifyEmail the token "t+k/=" becomes t%2Bk%2F%3D,
    // because a bare + or = has a meaning of its own in a query, and an empty token still goes out
    // as "token=".
    TundoAuthApi auth;
    // The list rows show that both parameters are sent on each call and that the limit is neither
    // clamped nor dropped: 0 goes out as limit=0 and -3 as limit=-3. Ids travel in the path as one
    // escaped segment, so archive("a/b c") asks for a%2Fb%20c/archive and the slash cannot split
    // it. markAllRead takes no argument but still sends an empty object. updatePreferences writes
    // its map keys as given, so "newBid" and "task_done" stay in their own styles instead of being
    // turned into one.
    TundoNotificationsApi notifications;
    // registerToken has two rows since its last three fields are optional: with only a token and a
    // device type the body has two keys, with all five values it has five, and no null is written
    // for those left out. unregisterToken sends an empty token as an empty string rather than
    // leaving the key out. An empty settings map becomes {} instead of a request with no body, and
    // "chatMessages" keeps its camel case because it is a map key, not a record field.
    TundoPushApi push;
    // resolveLocation fills its body from whatever is present: a postal code and country, a
    // coordinate pair, or nothing at all, which gives {}. A whole coordinate is expected without a
    // fraction, so -73.0 appears as -73 while 45.5017 keeps its digits. The other two operations
    // put their argument in the path: "H2X 1Y4" becomes H2X%201Y4, and the slash in "Le
    // Plateau/Mont-Royal" becomes %2F. An empty argument leaves the path ending in a slash, and
    // the request is still sent.
    TundoLocationApi location;
    // Has a single row, a GET without query or body. It sits under the same heading as the
    // location rows, but it is an interface of its own, so it also needs its own entry in the
    // coverage list.
    TundoMetaApi meta;
    // Optional query values have three cases here: getWallet(std::nullopt) sends no query, "30"
    // sends period=30 and "" sends period=. Optional body fields follow the same idea, as
    // deleteAccount({std::nullopt}) sends {} with its DELETE, and updateGeo({0, 0}) still writes
    // both zeros because zero is a value, not an absence. Path ids are escaped but not checked:
    // ".." goes out as %2E%2E, and an empty payout method id leaves a double slash before
    // "default". In searchUsers a space becomes %20 and a plus %2B, so the two stay distinct.
    TundoUsersApi users;
    // The uploadIdDocument row builds its content with an explicit length of 4, on the calling
    // side and on the expected side, because the third byte is zero. Taken as a plain C string,
    // the content would end after two bytes and the row would no longer show that binary data
    // passes through whole. An empty file is still sent as a part, and the part is called
    // "document" here but "photo" in uploadPhoto. addInsurance takes a map of strings, so
    // "1000000.0" stays a quoted string in the body and is not turned into a number.
    TundoVerificationApi verification;
    // Both rows are ordinary GET requests below /api/ws with no query or body, so they run through
    // the same table as the other clients and need no socket connection. They close the table,
    // which is why this interface also comes last in the coverage list.
    TundoWebsocketApi websocket;
};

// Keeps the rows short. The wrapped expression starts with a member of Apis, and no such object
// exists at namespace scope, so the call cannot run where the row is written: it has to be
// deferred until a test supplies an Apis. This is also what lets the table be constexpr although
// the arguments build strings, maps and vectors. Commas in braced arguments do no harm, since they
// sit inside the parentheses of the call itself. As a macro, the short name ignores the
// surrounding namespace and stays defined to the end of the translation unit.
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Authentication.
        {"TundoAuthApi", "login", CALL(auth.login({"ann", "s3cret"})), "POST", "/api/auth/login", {},
         Json(R"({"username":"ann","password":"s3cret"})")},
        {"TundoAuthApi", "loginTwoFactor", CALL(auth.loginTwoFactor({"ch-1", "ABC123"})), "POST",
         "/api/auth/login/2fa", {}, Json(R"({"challenge":"ch-1","code":"ABC123"})")},
        {"TundoAuthApi", "register_",
         CALL(auth.register_({"a@b.ca", "pw", "ann", "Ann", "Lee", "Montréal", "QC", "CAD"})), "POST",
         "/api/auth/register", {},
         Json(R"({"email":"a@b.ca","password":"pw","username":"ann","first_name":"Ann","last_name":"Lee",
                  "city":"Montréal","region":"QC","preferred_currency":"CAD","is_helper":false})")},
        {"TundoAuthApi", "logout", CALL(auth.logout()), "POST", "/api/auth/logout"},
        {"TundoAuthApi", "getCurrentUser", CALL(auth.getCurrentUser()), "GET", "/api/auth/me"},
        {"TundoAuthApi", "resetPassword", CALL(auth.resetPassword({"ann"})), "POST", "/api/auth/reset-password", {},
         Json(R"({"username":"ann"})")},
        {"TundoAuthApi", "confirmPasswordReset", CALL(auth.confirmPasswordReset({"tok", "n3w"})), "POST",
         "/api/auth/reset-password/confirm", {}, Json(R"({"token":"tok","password":"n3w"})")},
        {"TundoAuthApi", "verifyEmail", CALL(auth.verifyEmail("t+k/=")), "GET", "/api/auth/verify-email",
         {"token=t%2Bk%2F%3D"}},
        {"TundoAuthApi", "verifyEmail", CALL(auth.verifyEmail("")), "GET", "/api/auth/verify-email", {"token="}},
        {"TundoAuthApi", "resendVerification", CALL(auth.resendVerification()), "POST",
         "/api/auth/resend-verification"},
        {"TundoAuthApi", "twoFactorStatus", CALL(auth.twoFactorStatus()), "GET", "/api/auth/2fa/status"},
        {"TundoAuthApi", "twoFactorSetup", CALL(auth.twoFactorSetup()), "POST", "/api/auth/2fa/setup"},
        {"TundoAuthApi", "twoFactorVerify", CALL(auth.twoFactorVerify("123456", "pw")), "POST",
         "/api/auth/2fa/verify", {}, Json(R"({"code":"123456","password":"pw"})")},
        {"TundoAuthApi", "twoFactorDisable", CALL(auth.twoFactorDisable("pw", "rec-0de")), "POST",
         "/api/auth/2fa/disable", {}, Json(R"({"password":"pw","code":"rec-0de"})")},
        {"TundoAuthApi", "twoFactorRegenerateRecoveryCodes", CALL(auth.twoFactorRegenerateRecoveryCodes("", "")),
         "POST", "/api/auth/2fa/regenerate-recovery-codes", {}, Json(R"({"password":"","code":""})")},

        // Notifications.
        {"TundoNotificationsApi", "listNotifications", CALL(notifications.listNotifications(false, 20)), "GET",
         "/api/notifications", {"unread_only=false", "limit=20"}},
        {"TundoNotificationsApi", "listNotifications", CALL(notifications.listNotifications(true, 0)), "GET",
         "/api/notifications", {"unread_only=true", "limit=0"}},
        {"TundoNotificationsApi", "listNotifications", CALL(notifications.listNotifications(false, -3)), "GET",
         "/api/notifications", {"unread_only=false", "limit=-3"}},
        {"TundoNotificationsApi", "unreadCount", CALL(notifications.unreadCount()), "GET",
         "/api/notifications/unread-count"},
        {"TundoNotificationsApi", "markRead", CALL(notifications.markRead("abc")), "POST",
         "/api/notifications/abc/read"},
        {"TundoNotificationsApi", "markAllRead", CALL(notifications.markAllRead()), "POST",
         "/api/notifications/mark-read", {}, Json("{}")},
        {"TundoNotificationsApi", "archive", CALL(notifications.archive("a/b c")), "POST",
         "/api/notifications/a%2Fb%20c/archive"},
        {"TundoNotificationsApi", "cleanup", CALL(notifications.cleanup()), "DELETE", "/api/notifications/cleanup"},
        {"TundoNotificationsApi", "getPreferences", CALL(notifications.getPreferences()), "GET",
         "/api/notifications/preferences"},
        {"TundoNotificationsApi", "updatePreferences",
         CALL(notifications.updatePreferences({{"newBid", true}, {"task_done", false}})), "PATCH",
         "/api/notifications/preferences", {}, Json(R"({"newBid":true,"task_done":false})")},

        // Push.
        {"TundoPushApi", "registerToken", CALL(push.registerToken({"0a1bff", "ios"})), "POST", "/api/push/register",
         {}, Json(R"({"token":"0a1bff","device_type":"ios"})")},
        {"TundoPushApi", "registerToken",
         CALL(push.registerToken({"0a1bff", "ios", "6F9619FF-8B86-D011-B42D-00C04FC964FF", "Ann's phone", "1.4.2"})),
         "POST", "/api/push/register", {},
         Json(R"({"token":"0a1bff","device_type":"ios","device_id":"6F9619FF-8B86-D011-B42D-00C04FC964FF",
                  "device_name":"Ann's phone","app_version":"1.4.2"})")},
        {"TundoPushApi", "unregisterToken", CALL(push.unregisterToken("")), "POST", "/api/push/unregister", {},
         Json(R"({"token":""})")},
        {"TundoPushApi", "sendTest", CALL(push.sendTest("Hello", "Body text")), "POST", "/api/push/test", {},
         Json(R"({"title":"Hello","body":"Body text"})")},
        {"TundoPushApi", "getSettings", CALL(push.getSettings()), "GET", "/api/push/settings"},
        {"TundoPushApi", "updateSettings", CALL(push.updateSettings({})), "PATCH", "/api/push/settings", {},
         Json("{}")},
        {"TundoPushApi", "updateSettings", CALL(push.updateSettings({{"chatMessages", true}})), "PATCH",
         "/api/push/settings", {}, Json(R"({"chatMessages":true})")},
        {"TundoPushApi", "listDevices", CALL(push.listDevices()), "GET", "/api/push/list"},
        {"TundoPushApi", "getStats", CALL(push.getStats()), "GET", "/api/push/stats"},

        // Location and locales.
        {"TundoLocationApi", "resolveLocation", CALL(location.resolveLocation({"H2X 1Y4", "CA"})), "POST",
         "/api/location/resolve", {}, Json(R"({"postal_code":"H2X 1Y4","country":"CA"})")},
        {"TundoLocationApi", "resolveLocation",
         CALL(location.resolveLocation({std::nullopt, std::nullopt, 45.5017, -73.0})), "POST",
         "/api/location/resolve", {}, Json(R"({"lat":45.5017,"lng":-73})")},
        {"TundoLocationApi", "resolveLocation", CALL(location.resolveLocation({})), "POST", "/api/location/resolve",
         {}, Json("{}")},
        {"TundoLocationApi", "getAdjacentCodes", CALL(location.getAdjacentCodes("H2X 1Y4")), "GET",
         "/api/location/adjacent/H2X%201Y4"},
        {"TundoLocationApi", "getAdjacentCodes", CALL(location.getAdjacentCodes("")), "GET",
         "/api/location/adjacent/"},
        {"TundoLocationApi", "lookupLocation", CALL(location.lookupLocation("Le Plateau/Mont-Royal")), "GET",
         "/api/location/lookup/Le%20Plateau%2FMont-Royal"},
        {"TundoLocationApi", "lookupLocation", CALL(location.lookupLocation("H2X1Y4")), "GET",
         "/api/location/lookup/H2X1Y4"},
        {"TundoLocationApi", "lookupLocation", CALL(location.lookupLocation("")), "GET", "/api/location/lookup/"},
        {"TundoMetaApi", "listLocales", CALL(meta.listLocales()), "GET", "/api/meta/locales"},

        // Users: profile, settings and account security.
        {"TundoUsersApi", "getPaymentSettings", CALL(users.getPaymentSettings()), "GET", "/api/settings/payments"},
        {"TundoUsersApi", "getMe", CALL(users.getMe()), "GET", "/api/users/me"},
        {"TundoUsersApi", "getUser", CALL(users.getUser("u/1?x#y")), "GET", "/api/users/u%2F1%3Fx%23y"},
        {"TundoUsersApi", "getUserByUsername", CALL(users.getUserByUsername("ann lee")), "GET",
         "/api/users/by-username/ann%20lee"},
        {"TundoUsersApi", "searchUsers", CALL(users.searchUsers("", 20)), "GET", "/api/users/search",
         {"q=", "limit=20"}},
        {"TundoUsersApi", "searchUsers", CALL(users.searchUsers("a+b c", -1)), "GET", "/api/users/search",
         {"q=a%2Bb%20c", "limit=-1"}},
        {"TundoUsersApi", "updateProfile", CALL(users.updateProfile({.firstName = "Ann", .preferredLanguage = "fr"})),
         "POST", "/api/users/me/profile", {}, Json(R"({"first_name":"Ann","preferred_language":"fr"})")},
        {"TundoUsersApi", "updateAvailability",
         CALL(users.updateAvailability({.status = "available", .weeklyHours = std::map<std::string, std::vector<std::int64_t>>{{"mon", {9, 10}}}})), "POST",
         "/api/users/me/availability", {}, Json(R"({"status":"available","weekly_hours":{"mon":[9,10]}})")},
        {"TundoUsersApi", "updateSkills",
         CALL(users.updateSkills({.skills = std::vector<std::string>{"plumbing"}, .rateHourly = 45.0})), "POST",
         "/api/users/me/skills", {}, Json(R"({"skills":["plumbing"],"rate_hourly":45})")},
        {"TundoUsersApi", "updatePaymentPrefs", CALL(users.updatePaymentPrefs({true, false})), "POST",
         "/api/users/me/payment-prefs", {}, Json(R"({"auto_pay":true,"save_methods":false})")},
        {"TundoUsersApi", "updatePrivacy", CALL(users.updatePrivacy({.searchable = false})), "POST",
         "/api/users/me/privacy", {}, Json(R"({"searchable":false})")},
        {"TundoUsersApi", "updateNotifications",
         CALL(users.updateNotifications(
             {.emailReceived = true, .emailMessages = false, .emailDigest = true, .pushEnabled = true})),
         "POST", "/api/users/me/notifications", {},
         Json(R"({"email_received":true,"email_messages":false,"email_digest":true,"push_enabled":true})")},
        {"TundoUsersApi", "resetNotifications", CALL(users.resetNotifications()), "DELETE",
         "/api/users/me/notifications"},
        {"TundoUsersApi", "changePassword", CALL(users.changePassword({"old", "n3w"})), "POST",
         "/api/users/me/change-password", {}, Json(R"({"current_password":"old","new_password":"n3w"})")},
        {"TundoUsersApi", "requestEmailChange", CALL(users.requestEmailChange({"pw", "ann@new.ca"})), "POST",
         "/api/users/me/change-email", {}, Json(R"({"current_password":"pw","new_email":"ann@new.ca"})")},
        {"TundoUsersApi", "getSavedHelpers", CALL(users.getSavedHelpers()), "GET", "/api/users/me/saved-helpers"},
        {"TundoUsersApi", "saveHelper", CALL(users.saveHelper("h 1")), "PUT", "/api/users/me/saved-helpers/h%201"},
        {"TundoUsersApi", "unsaveHelper", CALL(users.unsaveHelper("h 1")), "DELETE",
         "/api/users/me/saved-helpers/h%201"},
        {"TundoUsersApi", "setSavedHelperNote", CALL(users.setSavedHelperNote("h/1", "")), "PUT",
         "/api/users/me/saved-helpers/h%2F1/note", {}, Json(R"({"note":""})")},
        {"TundoUsersApi", "setSavedHelperNote", CALL(users.setSavedHelperNote("h1", "Fixed the sink")), "PUT",
         "/api/users/me/saved-helpers/h1/note", {}, Json(R"({"note":"Fixed the sink"})")},
        {"TundoUsersApi", "setActiveNeighborhood", CALL(users.setActiveNeighborhood({"n1"})), "POST",
         "/api/users/me/active-neighborhood", {}, Json(R"({"neighborhood_id":"n1"})")},
        {"TundoUsersApi", "leaveNeighborhood", CALL(users.leaveNeighborhood("n#1")), "DELETE",
         "/api/users/me/neighborhoods/n%231"},
        {"TundoUsersApi", "unblockUser", CALL(users.unblockUser("u1")), "DELETE", "/api/users/me/blocked/u1"},
        {"TundoUsersApi", "listSessions", CALL(users.listSessions()), "GET", "/api/users/me/sessions"},
        {"TundoUsersApi", "revokeSession", CALL(users.revokeSession("s?1")), "DELETE",
         "/api/users/me/sessions/s%3F1"},
        {"TundoUsersApi", "revokeOtherSessions", CALL(users.revokeOtherSessions()), "DELETE",
         "/api/users/me/sessions"},
        {"TundoUsersApi", "listLoginHistory", CALL(users.listLoginHistory()), "GET", "/api/users/me/login-history"},
        {"TundoUsersApi", "listConnectedApps", CALL(users.listConnectedApps()), "GET",
         "/api/users/me/connected-apps"},
        {"TundoUsersApi", "revokeConnectedApp", CALL(users.revokeConnectedApp("..")), "DELETE",
         "/api/users/me/connected-apps/%2E%2E"},
        {"TundoUsersApi", "deactivateAccount", CALL(users.deactivateAccount({std::nullopt})), "POST",
         "/api/users/me/deactivate", {}, Json("{}")},
        {"TundoUsersApi", "deleteAccount", CALL(users.deleteAccount({"pw"})), "DELETE", "/api/users/me", {},
         Json(R"({"current_password":"pw"})")},
        {"TundoUsersApi", "deleteAccount", CALL(users.deleteAccount({std::nullopt})), "DELETE", "/api/users/me", {},
         Json("{}")},

        // Users: payment and payout methods, blocked users, wallet, transactions and receipts.
        {"TundoUsersApi", "saveBillingAddress",
         CALL(users.saveBillingAddress({"1 Main St", std::nullopt, "Montréal", "QC", "H2X 1Y4", "CA"})), "POST",
         "/api/users/me/billing-address", {},
         Json(R"({"line1":"1 Main St","city":"Montréal","state":"QC","postal_code":"H2X 1Y4","country":"CA"})")},
        {"TundoUsersApi", "uploadPhoto", CALL(users.uploadPhoto("avatar.jpg", "image/jpeg", "\xff\xd8JPEG")), "POST",
         "/api/users/me/photo", {}, FilePart("photo", "avatar.jpg", "image/jpeg", "\xff\xd8JPEG")},
        {"TundoUsersApi", "uploadPhoto", CALL(users.uploadPhoto("me.png", "image/png", "")), "POST",
         "/api/users/me/photo", {}, FilePart("photo", "me.png", "image/png", "")},
        {"TundoUsersApi", "deletePhoto", CALL(users.deletePhoto()), "DELETE", "/api/users/me/photo"},
        {"TundoUsersApi", "addPaymentMethod", CALL(users.addPaymentMethod({"card", "visa", "4242", 12, 2030})),
         "POST", "/api/users/me/payment-methods", {},
         Json(R"({"type":"card","brand":"visa","last4":"4242","exp_month":12,"exp_year":2030})")},
        {"TundoUsersApi", "setDefaultPaymentMethod", CALL(users.setDefaultPaymentMethod("pm 1")), "POST",
         "/api/users/me/payment-methods/pm%201/default"},
        {"TundoUsersApi", "deletePaymentMethod", CALL(users.deletePaymentMethod("pm 1")), "DELETE",
         "/api/users/me/payment-methods/pm%201"},
        {"TundoUsersApi", "addPayoutMethod",
         CALL(users.addPayoutMethod({.type = "paypal", .paypalEmail = "ann@pay.ca"})), "POST",
         "/api/users/me/payout-methods", {}, Json(R"({"type":"paypal","paypal_email":"ann@pay.ca"})")},
        {"TundoUsersApi", "setDefaultPayoutMethod", CALL(users.setDefaultPayoutMethod("")), "POST",
         "/api/users/me/payout-methods//default"},
        {"TundoUsersApi", "deletePayoutMethod", CALL(users.deletePayoutMethod("po/1")), "DELETE",
         "/api/users/me/payout-methods/po%2F1"},
        {"TundoUsersApi", "listPaymentMethods", CALL(users.listPaymentMethods()), "GET",
         "/api/users/me/payment-methods"},
        {"TundoUsersApi", "listPayoutMethods", CALL(users.listPayoutMethods()), "GET", "/api/users/me/payout-methods"},
        {"TundoUsersApi", "listBlockedUsers", CALL(users.listBlockedUsers()), "GET", "/api/users/me/blocked"},
        {"TundoUsersApi", "getWallet", CALL(users.getWallet(std::nullopt)), "GET", "/api/users/me/wallet"},
        {"TundoUsersApi", "getWallet", CALL(users.getWallet("30")), "GET", "/api/users/me/wallet", {"period=30"}},
        {"TundoUsersApi", "getWallet", CALL(users.getWallet("")), "GET", "/api/users/me/wallet", {"period="}},
        {"TundoUsersApi", "listTransactions", CALL(users.listTransactions()), "GET", "/api/transactions"},
        {"TundoUsersApi", "getTransaction", CALL(users.getTransaction("t 1/2")), "GET", "/api/transactions/t%201%2F2"},
        {"TundoUsersApi", "listReceipts", CALL(users.listReceipts(std::nullopt)), "GET", "/api/receipts"},
        {"TundoUsersApi", "listReceipts", CALL(users.listReceipts("ag-1")), "GET", "/api/receipts",
         {"agreement_id=ag-1"}},
        {"TundoUsersApi", "getReceipt", CALL(users.getReceipt("r?1")), "GET", "/api/receipts/r%3F1"},
        {"TundoUsersApi", "resendReceipt", CALL(users.resendReceipt("r?1")), "POST", "/api/receipts/r%3F1/resend"},

        // Users: announcements, boards, badges and the rest.
        {"TundoUsersApi", "listAnnouncements", CALL(users.listAnnouncements()), "GET", "/api/announcements"},
        {"TundoUsersApi", "dismissAnnouncement", CALL(users.dismissAnnouncement("")), "DELETE", "/api/announcements/"},
        {"TundoUsersApi", "dismissAnnouncement", CALL(users.dismissAnnouncement("an/1")), "DELETE",
         "/api/announcements/an%2F1"},
        {"TundoUsersApi", "getLeaderboard", CALL(users.getLeaderboard()), "GET", "/api/leaderboard"},
        {"TundoUsersApi", "getMyRank", CALL(users.getMyRank()), "GET", "/api/leaderboard/my-rank"},
        {"TundoUsersApi", "getTopRated", CALL(users.getTopRated()), "GET", "/api/leaderboard/top-rated"},
        {"TundoUsersApi", "getAllBadges", CALL(users.getAllBadges()), "GET", "/api/badges"},
        {"TundoUsersApi", "getMyBadges", CALL(users.getMyBadges()), "GET", "/api/badges/mine"},
        {"TundoUsersApi", "purchaseCredits", CALL(users.purchaseCredits({{"package", "p10"}})), "POST",
         "/api/users/me/credits/purchase", {}, Json(R"({"package":"p10"})")},
        {"TundoUsersApi", "purchaseCredits", CALL(users.purchaseCredits({})), "POST",
         "/api/users/me/credits/purchase", {}, Json("{}")},
        {"TundoUsersApi", "updatePayoutSettings",
         CALL(users.updatePayoutSettings({{"auto_payout", "weekly"}, {"auto_payout_min", "25.00"}})), "POST",
         "/api/users/me/payout-settings", {}, Json(R"({"auto_payout":"weekly","auto_payout_min":"25.00"})")},
        {"TundoUsersApi", "updatePayoutSettings", CALL(users.updatePayoutSettings({{"auto_payout", "off"}})), "POST",
         "/api/users/me/payout-settings", {}, Json(R"({"auto_payout":"off"})")},
        {"TundoUsersApi", "updateGeo", CALL(users.updateGeo({45.5017, -73.0})), "POST", "/api/geo/update", {},
         Json(R"({"lat":45.5017,"lng":-73})")},
        {"TundoUsersApi", "updateGeo", CALL(users.updateGeo({0, 0})), "POST", "/api/geo/update", {},
         Json(R"({"lat":0,"lng":0})")},
        {"TundoUsersApi", "exportData", CALL(users.exportData()), "GET", "/api/users/me/export", {}, NoBody, {},
         true},
        {"TundoUsersApi", "checkUsernameAvailable", CALL(users.checkUsernameAvailable("a+b")), "GET",
         "/api/users/check-username", {"username=a%2Bb"}},
        {"TundoUsersApi", "checkUsernameAvailable", CALL(users.checkUsernameAvailable("")), "GET",
         "/api/users/check-username", {"username="}},
        {"TundoUsersApi", "blockUser", CALL(users.blockUser("u/2")), "PUT", "/api/users/me/blocked/u%2F2"},
        {"TundoUsersApi", "getHelperCategories", CALL(users.getHelperCategories()), "GET",
         "/api/me/helper/categories"},
        {"TundoUsersApi", "addHelperCategory", CALL(users.addHelperCategory({{"categorySlug", "garden"}})), "POST",
         "/api/me/helper/categories", {}, Json(R"({"categorySlug":"garden"})")},
        {"TundoUsersApi", "addHelperCategory", CALL(users.addHelperCategory({})), "POST", "/api/me/helper/categories",
         {}, Json("{}")},
        {"TundoUsersApi", "removeHelperCategory", CALL(users.removeHelperCategory("yard/garden")), "DELETE",
         "/api/me/helper/categories/yard%2Fgarden"},

        // Verification and the realtime service's status.
        {"TundoVerificationApi", "requestIdVerification", CALL(verification.requestIdVerification()), "POST",
         "/api/verification/id"},
        {"TundoVerificationApi", "uploadIdDocument",
         CALL(verification.uploadIdDocument("id.jpg", "image/jpeg", std::string("\xff\xd8\0\x01", 4))), "POST",
         "/api/verification/id/upload", {}, FilePart("document", "id.jpg", "image/jpeg", {"\xff\xd8\0\x01", 4})},
        {"TundoVerificationApi", "uploadIdDocument", CALL(verification.uploadIdDocument("scan.PNG", "image/png", "")),
         "POST", "/api/verification/id/upload", {}, FilePart("document", "scan.PNG", "image/png", "")},
        {"TundoVerificationApi", "requestBackgroundCheck",
         CALL(verification.requestBackgroundCheck({{"provider", "certn"}, {"check_type", "standard"}})), "POST",
         "/api/verification/background-check", {}, Json(R"({"provider":"certn","check_type":"standard"})")},
        {"TundoVerificationApi", "requestBackgroundCheck", CALL(verification.requestBackgroundCheck({})), "POST",
         "/api/verification/background-check", {}, Json("{}")},
        {"TundoVerificationApi", "addInsurance",
         CALL(verification.addInsurance(
             {{"partner", "Intact"}, {"policy_number", "P-1"}, {"coverage_amount", "1000000.0"}})),
         "POST", "/api/verification/insurance", {},
         Json(R"({"partner":"Intact","policy_number":"P-1","coverage_amount":"1000000.0"})")},
        {"TundoVerificationApi", "addInsurance", CALL(verification.addInsurance({})), "POST",
         "/api/verification/insurance", {}, Json("{}")},
        {"TundoVerificationApi", "getProviders", CALL(verification.getProviders()), "GET",
         "/api/verification/providers"},
        {"TundoWebsocketApi", "onlineUsers", CALL(websocket.onlineUsers()), "GET", "/api/ws/online"},
        {"TundoWebsocketApi", "status", CALL(websocket.status()), "GET", "/api/ws/status"},
};

} // namespace

// Ties the three pieces together: the suite name, the bundle that the calls are made on, and the
// rows. A new case therefore needs a new row and no new test body. The operation name does not
// identify a row by itself, since several operations appear more than once, for example getWallet
// with three rows and verifyEmail with two. The rows live in the unnamed namespace above, which is
// still visible here because it belongs to the same translation unit.
TUNDO_OPERATION_TABLE_TESTS(AccountApiOperations, Apis, operationRows);

// The table-driven tests can only exercise rows that exist, so an operation that nobody wrote a
// row for would go unnoticed by them. This test looks at the table as a whole to close that gap.
// It also concerns order: keep the rows of one operation next to each other, and put a new
// operation at the place it has in its interface, not at the end of the table.
TEST(AccountApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // These names have to match the first column of the rows letter for letter, as they are plain
    // strings that the compiler cannot compare with the types. They stand in the order in which
    // the interfaces appear in the table, with TundoLocationApi before TundoMetaApi and
    // TundoWebsocketApi last, which is also the member order of Apis. The views point at string
    // literals, which live for the whole program, so nothing here can dangle.
    const std::string_view apis[] = {
        "TundoAuthApi", "TundoNotificationsApi", "TundoPushApi", "TundoLocationApi", "TundoMetaApi",
        "TundoUsersApi", "TundoVerificationApi", "TundoWebsocketApi",
    };
    // Passes the complete table and the list of interfaces in one call. No Apis is built and no
    // request is made in this test, so a failure here concerns the contents of the table and not
    // the behaviour of a client.
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
