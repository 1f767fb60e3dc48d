// The operation walk: every operation the client declares, through the real
// client over libcurl on a real main loop, against the stand-in server run
// from its sample data. Each row signs in as the sample user the operation
// belongs to and must reach the operation's handler (never "route_not_found");
// an answer must decode into the client's record. Rows that expect a refusal
// (the wrong user, a conflict) pass on any refusal by the handler.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "tests/ServiceWalk/ServiceWalk.h"
#include "tests/ServiceWalk/StandInServer.h"
#include "tests/TundoCoreNetwork/Support/OperationTable.h"

#include "TundoCoreNetwork/ApiException.h"
#include "TundoCoreNetwork/ApiOperation.h"
#include "TundoCoreNetwork/NetworkError.h"
#include "TundoCoreNetwork/ParsedApiErrorBody.h"

#include "Platform/Http/CurlTransport.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Security/SecureStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>

using namespace tundo;
using namespace tundo::platform;
using tundo::testing::Apis;
using tundo::testing::Expect;
using tundo::testing::Walk;
using tundo::testing::WalkRow;
using tundo::testing::Who;
using std::nullopt;

namespace {

// A whole picture of one pixel: the stand-in takes only pictures whose
// header says their size.
const std::string onePixelPng = std::string(
    "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
    "\0\0\0\x0aIDATx\x9c\x63\0\x01\0\0\x05\0\x01\x0d\x0a\x2d\xb4\0\0\0\0IEND\xae\x42\x60\x82",
    67);

// What a call ended in, as text. Clients that read the answer without the
// envelope fail with the transport's NetworkError; its body's code counts the
// same as an ApiException's.
template <class T>
[[gnu::noinline]] Task<std::string> outcome(Task<T> call) {
    // The text is filled in exactly one branch below and then read by isAnswer() and
    // isHandlerRefusal(), so its wording is a small protocol. "a value" and "bytes ..." are
    // answers, "ApiException <code>: ..." may be a refusal, and anything else fails an ok, refused
    // or reached row. Changing a prefix here means changing those two functions as well.
    std::string text;
    // The handlers are tried from top to bottom, so std::exception has to stay last. Placed higher
    // it would take the errors derived from it, and their codes would be lost in a plain "another
    // error". An exception of some other type is not caught here; it leaves the coroutine and ends
    // up in the fixture's run().
    try {
        // The task is a by-value parameter, so it lives in this coroutine's own frame and is given
        // up here by the move; it can be awaited only once. The result must be something that can
        // be stored: a Task<void> would not compile here, while attempt() below accepts one.
        auto value = co_await std::move(call);
        // The check is made at compile time, because joining the value to a string is valid only
        // when T is std::string. Other records are not looked into: that the call returned one at
        // all proves the answer was decoded. An empty string still gives "bytes ", which
        // isAnswer() accepts by its prefix.
        if constexpr (std::is_same_v<T, std::string>) text = "bytes " + value;
        else text = "a value";
    } catch (const ApiException& e) {
        // The code must come straight after "ApiException " and end at the first colon, since
        // isHandlerRefusal() cuts it out by those two marks. The message after the colon is there
        // for the person who reads the failed row and plays no part in the verdict.
        text = "ApiException " + e.code + ": " + e.message;
    } catch (const NetworkError& e) {
        // The kind decides how much the failure says about the handler. A decoding failure means
        // an answer came but did not fit the record, an http failure carries a status and a body
        // from the server, and the remaining kinds give no code that could be judged.
        if (e.kind() == NetworkError::Kind::decoding) {
            // This writes the code "decoding", which is in the notReached list of
            // isHandlerRefusal(). An answer the client cannot read therefore fails a refused row
            // and a reached row too, whichever of the two exception types reported it.
            text = "ApiException decoding: " + e.underlyingDescription();
        } else if (e.kind() == NetworkError::Kind::http) {
            // The body may be something other than the server's error format, so both the parsed
            // result and the code inside it can be missing. Both are tested before the code is
            // read on the next line.
            const auto parsed = ParsedApiErrorBody::parse(e.body());
            // The condition groups as (parsed && parsed->code) ? code : fallback. A body with the
            // code "conflict" and status 409 gives "ApiException conflict: HTTP status 409"; a 409
            // whose body has no code gives "ApiException http_409: HTTP status 409". The status
            // stands after the colon, so it shows in the report without becoming part of the code.
            text = "ApiException " + (parsed && parsed->code ? *parsed->code : "http_" + std::to_string(e.statusCode())) +
                   ": HTTP status " + std::to_string(e.statusCode());
        } else {
            // This text starts with neither "ApiException " nor an answer's prefix, so isAnswer()
            // and isHandlerRefusal() both say no. A row that ends here fails as ok, refused or
            // reached, and is skipped as pending.
            text = std::string("another error: ") + e.what();
        }
    } catch (const std::exception& e) {
        // Whatever else the client throws is turned into text instead of leaving the coroutine.
        // The report of the row then shows what() of the real error, and the wording keeps it
        // apart from "a step failed", which run() writes for an error in a preparing step.
        text = std::string("another error: ") + e.what();
    }
    // Both the normal path and the handled errors end here, so a caller gets a text to judge and
    // needs no handlers of its own for a failed call.
    co_return text;
}

// A call as the row's user: ROW(api, operation, who, expect, apisMember.call(...)).
#define ROW(api, op, who, expect, ...)                                                                       \
    WalkRow {                                                                                                \
        api, op, Who::who, Expect::expect,                                                                   \
            +[](Walk& w) { return outcome(w.as(Who::who).__VA_ARGS__); }                 \
    }
// A row whose call needs earlier steps; the body is a coroutine over `w`.
#define STEPS(api, op, who, expect, ...) \
    WalkRow { api, op, Who::who, Expect::expect, +[](Walk& w) -> Task<std::string> __VA_ARGS__ }
// Ends the body of a STEPS row with the one call that is judged. Steps before it are awaited bare:
// if one throws, the error passes this macro by, run() turns it into "a step failed: ...", and the
// row fails even when it expects a refusal. The arguments are variadic because braced initialisers
// contain commas the preprocessor would split on. The earlier steps often make what the last call
// uses up: the deleteExpense row deletes the expense it has just created, through made.expense.id,
// and leaves the sample expenses alone.
#define LAST(...) co_return co_await outcome(__VA_ARGS__)

// A step whose failure does not matter (it may have run before, in the same process).
template <class T>
Task<void> attempt(Task<T> step) {
    // Used where a step prepares the ground but may already have been done. In a full run the
    // checkin row comes before the checkout row, so the second check-in may be turned down; when
    // the checkout row runs alone, this same step is what starts the work. If a needed step really
    // did fail, the call passed to LAST is where it shows.
    try {
        // The result is dropped on purpose, which also lets T be void. The empty handler below
        // takes exceptions of every type, so nothing thrown by the step can end the row early. Do
        // not use this for a step whose result the row goes on to need.
        co_await std::move(step);
    } catch (...) {
    }
}

// A Tuesday, shared by the rows that ask for a day's schedule, a helper's week and suggested
// slots. The booking row spells the same day out in its times, 10:00 to 12:00 UTC, and the week
// row starts on the Monday before, 2027-01-04. When this date moves, move those literal dates with
// it so the rows keep talking about the same week.
const std::string kFuture = "2027-01-05";

// A full run goes through the table from top to bottom against one server, so a row sees the
// changes made by the rows above it: rpt_ladder is hidden before it is restored, and the preferred
// helper is added before being removed. An operation may have several rows, usually an ok one and
// a refused one for another user or bad input. The core's domains expect only reached, which also
// accepts a refusal, so ids such as "pm_none" do there. A new operation needs a row here or the
// table test at the end of the file fails.
const WalkRow walkRows[] = {
        // ---- The core's domains.
        ROW("TundoAuthApi", "login", guest, reached, auth.login({"paula@tundo.test", "poster-pass-1"})),
        ROW("TundoAuthApi", "loginTwoFactor", guest, reached, auth.loginTwoFactor({"ch-1", "ABC123"})),
        ROW("TundoAuthApi", "register_", guest, reached, auth.register_({"walker0@example.com", "walk-pass-123", "walker0", "Wal", "Ker", "Portland", "OR", "USD"})),
        ROW("TundoAuthApi", "logout", guest, reached, auth.logout()),
        ROW("TundoAuthApi", "getCurrentUser", poster, reached, auth.getCurrentUser()),
        ROW("TundoAuthApi", "resetPassword", guest, reached, auth.resetPassword({"paula@tundo.test"})),
        ROW("TundoAuthApi", "confirmPasswordReset", guest, reached, auth.confirmPasswordReset({"tok", "n3w"})),
        ROW("TundoAuthApi", "verifyEmail", guest, reached, auth.verifyEmail("not-a-token")),
        ROW("TundoAuthApi", "resendVerification", poster, reached, auth.resendVerification()),
        ROW("TundoAuthApi", "twoFactorStatus", poster, reached, auth.twoFactorStatus()),
        ROW("TundoAuthApi", "twoFactorSetup", poster, reached, auth.twoFactorSetup()),
        ROW("TundoAuthApi", "twoFactorVerify", poster, reached, auth.twoFactorVerify("123456", "pw")),
        ROW("TundoAuthApi", "twoFactorDisable", poster, reached, auth.twoFactorDisable("pw", "rec-0de")),
        ROW("TundoAuthApi", "twoFactorRegenerateRecoveryCodes", poster, reached, auth.twoFactorRegenerateRecoveryCodes("", "")),
        ROW("TundoNotificationsApi", "listNotifications", poster, reached, notifications.listNotifications(false, 20)),
        ROW("TundoNotificationsApi", "unreadCount", poster, reached, notifications.unreadCount()),
        ROW("TundoNotificationsApi", "markRead", poster, reached, notifications.markRead("ntf_s_1")),
        ROW("TundoNotificationsApi", "markAllRead", poster, reached, notifications.markAllRead()),
        ROW("TundoNotificationsApi", "archive", poster, reached, notifications.archive("ntf_s_2")),
        ROW("TundoNotificationsApi", "cleanup", poster, reached, notifications.cleanup()),
        ROW("TundoNotificationsApi", "getPreferences", poster, reached, notifications.getPreferences()),
        ROW("TundoNotificationsApi", "updatePreferences", poster, reached, notifications.updatePreferences({{"new_bid", true}, {"task_completed", false}})),
        ROW("TundoPushApi", "registerToken", poster, reached, push.registerToken({"walk-device-token-0a1bff", "ios"})),
        ROW("TundoPushApi", "unregisterToken", poster, reached, push.unregisterToken("walk-device-token-0a1bff")),
        ROW("TundoPushApi", "sendTest", poster, reached, push.sendTest("Hello", "Body text")),
        ROW("TundoPushApi", "getSettings", poster, reached, push.getSettings()),
        ROW("TundoPushApi", "updateSettings", poster, reached, push.updateSettings({})),
        ROW("TundoPushApi", "listDevices", poster, reached, push.listDevices()),
        ROW("TundoPushApi", "getStats", poster, reached, push.getStats()),
        ROW("TundoLocationApi", "resolveLocation", poster, reached, location.resolveLocation({})),
        ROW("TundoLocationApi", "getAdjacentCodes", poster, reached, location.getAdjacentCodes("97214")),
        ROW("TundoLocationApi", "lookupLocation", poster, reached, location.lookupLocation("Portland")),
        ROW("TundoMetaApi", "listLocales", poster, reached, meta.listLocales()),
        ROW("TundoUsersApi", "getPaymentSettings", poster, reached, users.getPaymentSettings()),
        ROW("TundoUsersApi", "getMe", poster, reached, users.getMe()),
        ROW("TundoUsersApi", "getUser", poster, reached, users.getUser("u_helper")),
        ROW("TundoUsersApi", "getUserByUsername", poster, reached, users.getUserByUsername("hectorh")),
        ROW("TundoUsersApi", "searchUsers", poster, reached, users.searchUsers("hec", 20)),
        ROW("TundoUsersApi", "updateProfile", poster, reached, users.updateProfile({.firstName = "Paula", .preferredLanguage = "en"})),
        ROW("TundoUsersApi", "updateAvailability", poster, reached, users.updateAvailability({.status = "available", .weeklyHours = std::map<std::string, std::vector<std::int64_t>>{{"mon", {9, 10}}}})),
        ROW("TundoUsersApi", "updateSkills", poster, reached, users.updateSkills({.skills = std::vector<std::string>{"plumbing"}, .rateHourly = 45.0})),
        ROW("TundoUsersApi", "updatePaymentPrefs", poster, reached, users.updatePaymentPrefs({true, false})),
        ROW("TundoUsersApi", "updatePrivacy", poster, reached, users.updatePrivacy({.searchable = false})),
        ROW("TundoUsersApi", "updateNotifications", poster, reached, users.updateNotifications( {.emailReceived = true, .emailMessages = false, .emailDigest = true, .pushEnabled = true})),
        ROW("TundoUsersApi", "resetNotifications", poster, reached, users.resetNotifications()),
        ROW("TundoUsersApi", "changePassword", poster, reached, users.changePassword({"old", "n3w"})),
        ROW("TundoUsersApi", "requestEmailChange", poster, reached, users.requestEmailChange({"pw", "ann@new.ca"})),
        ROW("TundoUsersApi", "getSavedHelpers", poster, reached, users.getSavedHelpers()),
        ROW("TundoUsersApi", "saveHelper", poster, reached, users.saveHelper("u_helper")),
        ROW("TundoUsersApi", "unsaveHelper", poster, reached, users.unsaveHelper("u_both")),
        ROW("TundoUsersApi", "setSavedHelperNote", poster, reached, users.setSavedHelperNote("u_helper", "Great with fences")),
        ROW("TundoUsersApi", "setActiveNeighborhood", poster, reached, users.setActiveNeighborhood({"nb_maple"})),
        ROW("TundoUsersApi", "leaveNeighborhood", poster, reached, users.leaveNeighborhood("nb_cedar")),
        ROW("TundoUsersApi", "unblockUser", poster, reached, users.unblockUser("u_mod")),
        ROW("TundoUsersApi", "listSessions", poster, reached, users.listSessions()),
        ROW("TundoUsersApi", "revokeSession", poster, reached, users.revokeSession("ses_none")),
        ROW("TundoUsersApi", "revokeOtherSessions", poster, reached, users.revokeOtherSessions()),
        ROW("TundoUsersApi", "listLoginHistory", poster, reached, users.listLoginHistory()),
        ROW("TundoUsersApi", "listConnectedApps", poster, reached, users.listConnectedApps()),
        ROW("TundoUsersApi", "revokeConnectedApp", poster, reached, users.revokeConnectedApp("app_none")),
        STEPS("TundoUsersApi", "deactivateAccount", guest, reached, {
            auto& a = w.fresh();
            co_await attempt(a.auth.register_({"walker1@example.com", "walk-pass-123", "walker1", "Wal", "Ker", "Portland", "OR", "USD"}));
            co_await attempt(a.auth.login({"walker1@example.com", "walk-pass-123"}));
            LAST(a.users.deactivateAccount({"walk-pass-123"}));
        }),
        STEPS("TundoUsersApi", "deleteAccount", guest, reached, {
            auto& a = w.fresh();
            co_await attempt(a.auth.register_({"walker2@example.com", "walk-pass-123", "walker2", "Wal", "Ker", "Portland", "OR", "USD"}));
            co_await attempt(a.auth.login({"walker2@example.com", "walk-pass-123"}));
            LAST(a.users.deleteAccount({"walk-pass-123"}));
        }),
        ROW("TundoUsersApi", "saveBillingAddress", poster, reached, users.saveBillingAddress({"1420 SE Maple St", std::nullopt, "Portland", "OR", "97214", "US"})),
        ROW("TundoUsersApi", "uploadPhoto", poster, reached, users.uploadPhoto("me.png", "image/png", "\x89PNG\r\n\x1a\n")),
        ROW("TundoUsersApi", "deletePhoto", poster, reached, users.deletePhoto()),
        ROW("TundoUsersApi", "addPaymentMethod", poster, reached, users.addPaymentMethod({"card", "visa", "4242", 12, 2030})),
        ROW("TundoUsersApi", "setDefaultPaymentMethod", poster, reached, users.setDefaultPaymentMethod("pm_none")),
        ROW("TundoUsersApi", "deletePaymentMethod", poster, reached, users.deletePaymentMethod("pm_none")),
        ROW("TundoUsersApi", "addPayoutMethod", poster, reached, users.addPayoutMethod({.type = "paypal", .paypalEmail = "ann@pay.ca"})),
        ROW("TundoUsersApi", "setDefaultPayoutMethod", poster, reached, users.setDefaultPayoutMethod("po_none")),
        ROW("TundoUsersApi", "deletePayoutMethod", poster, reached, users.deletePayoutMethod("po_none")),
        ROW("TundoUsersApi", "listPaymentMethods", poster, reached, users.listPaymentMethods()),
        ROW("TundoUsersApi", "listPayoutMethods", poster, reached, users.listPayoutMethods()),
        ROW("TundoUsersApi", "listBlockedUsers", poster, reached, users.listBlockedUsers()),
        ROW("TundoUsersApi", "purchaseCredits", poster, reached, users.purchaseCredits({})),
        ROW("TundoUsersApi", "updatePayoutSettings", poster, reached, users.updatePayoutSettings({{"auto_payout", "off"}})),
        ROW("TundoUsersApi", "updateGeo", poster, reached, users.updateGeo({45.5122, -122.6587})),
        ROW("TundoUsersApi", "exportData", poster, reached, users.exportData()),
        ROW("TundoUsersApi", "checkUsernameAvailable", poster, reached, users.checkUsernameAvailable("newname")),
        ROW("TundoUsersApi", "blockUser", poster, reached, users.blockUser("u_mod")),
        ROW("TundoUsersApi", "getHelperCategories", poster, reached, users.getHelperCategories()),
        ROW("TundoUsersApi", "addHelperCategory", poster, reached, users.addHelperCategory({})),
        ROW("TundoUsersApi", "removeHelperCategory", poster, reached, users.removeHelperCategory("yard_work")),
        ROW("TundoVerificationApi", "requestIdVerification", poster, reached, verification.requestIdVerification()),
        ROW("TundoVerificationApi", "uploadIdDocument", poster, reached, verification.uploadIdDocument("scan.png", "image/png", "\x89PNG\r\n\x1a\n")),
        ROW("TundoVerificationApi", "requestBackgroundCheck", poster, reached, verification.requestBackgroundCheck({})),
        ROW("TundoVerificationApi", "addInsurance", poster, reached, verification.addInsurance({})),
        ROW("TundoVerificationApi", "getProviders", poster, reached, verification.getProviders()),
        ROW("TundoWebsocketApi", "onlineUsers", poster, reached, websocket.onlineUsers()),
        ROW("TundoWebsocketApi", "status", poster, reached, websocket.status()),
        ROW("TundoTasksApi", "listTasks", poster, reached, tasks.listTasks("open", std::nullopt, std::nullopt, 45.5122, -122.6587, std::nullopt, std::nullopt, 20)),
        ROW("TundoTasksApi", "listMyTasks", poster, reached, tasks.listMyTasks("open,scheduled,in_progress")),
        ROW("TundoTasksApi", "getTask", poster, reached, tasks.getTask("task_s_leaves")),
        ROW("TundoTasksApi", "getTaskDetail", poster, reached, tasks.getTaskDetail("t_fence", "agr_fence")),
        ROW("TundoTasksApi", "createTask", poster, reached, tasks.createTask({"Paint the shed"}, "5B0E6F2A-key")),
        ROW("TundoTasksApi", "patchTask", poster, reached, tasks.patchTask("task_s_couch", {})),
        ROW("TundoTasksApi", "deleteTask", poster, reached, tasks.deleteTask("task_s_dogwalk")),
        ROW("TundoTasksApi", "closeTask", poster, reached, tasks.closeTask("task_s_couch")),
        ROW("TundoTasksApi", "createBuyerOffer", poster, reached, tasks.createBuyerOffer("task_s_leaves", {"u_helper", {.mode = "fixed", .amount = 45.0, .currency = "USD"}, "Hi"})),
        ROW("TundoTasksApi", "repostTask", poster, reached, tasks.repostTask("task_s_garage")),
        ROW("TundoTasksApi", "requestTask", helper, reached, tasks.requestTask("task_s_couch", {{"message", "I can help"}})),
        ROW("TundoTasksApi", "withdrawTaskRequest", helper, reached, tasks.withdrawTaskRequest("task_s_leaves")),
        ROW("TundoTasksApi", "requestTaskCompletion", helper, reached, tasks.requestTaskCompletion("task_s_faucet")),
        ROW("TundoTasksApi", "getMatchingTasks", helper, reached, tasks.getMatchingTasks()),
        ROW("TundoTasksApi", "listTaskConversations", poster, reached, tasks.listTaskConversations("task_s_leaves")),
        ROW("TundoTasksApi", "listTaskOffers", poster, reached, tasks.listTaskOffers("task_s_fence")),
        ROW("TundoTasksApi", "uploadTaskPhoto", poster, reached, tasks.uploadTaskPhoto("photo.jpg", "image/jpeg", "\xff\xd8\xff")),
        ROW("TundoTasksApi", "getBundleSuggestions", poster, reached, tasks.getBundleSuggestions("task_s_leaves", 5)),
        ROW("TundoTasksApi", "claimTaskSlot", helper, reached, tasks.claimTaskSlot("task_s_fence", "slot_s_fence1")),
        ROW("TundoTasksApi", "unclaimTaskSlot", helper, reached, tasks.unclaimTaskSlot("task_s_fence", "slot_s_fence1")),
        ROW("TundoTaskRequestsApi", "listMyRequests", helper, reached, taskRequests.listMyRequests()),
        ROW("TundoTaskRequestsApi", "acceptTaskRequest", poster, reached, taskRequests.acceptTaskRequest("treq_s_leaves_h")),
        ROW("TundoTaskRequestsApi", "declineTaskRequest", poster, reached, taskRequests.declineTaskRequest("treq_s_leaves_b")),
        ROW("TundoTaskRequestsApi", "updateTaskRequest", helper, reached, taskRequests.updateTaskRequest("treq_s_plants_h", {})),
        ROW("TundoOffersApi", "listOffers", poster, reached, offers.listOffers(20)),
        ROW("TundoOffersApi", "createOffer", helper, reached, offers.createOffer({"task_s_couch", std::nullopt, "I can do it Saturday"}, "k-1")),
        ROW("TundoOffersApi", "acceptOffer", poster, reached, offers.acceptOffer("offer_s_dog_b")),
        ROW("TundoOffersApi", "acceptOfferByHelper", helper, reached, offers.acceptOfferByHelper("offer_s_fence_h")),
        ROW("TundoOffersApi", "declineOffer", poster, reached, offers.declineOffer("offer_s_fence_h")),
        ROW("TundoOffersApi", "requestRevision", poster, reached, offers.requestRevision("offer_s_fence_h")),
        ROW("TundoQuickOffersApi", "createQuickOffer", poster, reached, quickOffers.createQuickOffer({std::nullopt, "u_helper", "Quick job?"}, "k")),
        ROW("TundoQuickOffersApi", "acceptQuickOffer", helper, reached, quickOffers.acceptQuickOffer("qoffer_s_gutter")),
        ROW("TundoQuickOffersApi", "declineQuickOffer", helper, reached, quickOffers.declineQuickOffer("qoffer_s_gutter")),
        ROW("TundoQuickOffersApi", "cancelQuickOffer", poster, reached, quickOffers.cancelQuickOffer("qoffer_s_gutter")),
        ROW("TundoQuickOffersApi", "listIncoming", poster, reached, quickOffers.listIncoming(std::nullopt)),
        ROW("TundoQuickOffersApi", "listOutgoing", poster, reached, quickOffers.listOutgoing(std::nullopt)),
        ROW("TundoCategoriesApi", "listCategories", poster, reached, categories.listCategories()),
        ROW("TundoCategoriesApi", "popular", poster, reached, categories.popular()),
        ROW("TundoCategoriesApi", "search", poster, reached, categories.search("yard")),
        ROW("TundoCategoriesApi", "tree", poster, reached, categories.tree()),
        ROW("TundoCategoriesApi", "getBySlug", poster, reached, categories.getBySlug("yard_work")),
        ROW("TundoCategoriesApi", "getById", poster, reached, categories.getById("cat_yard_work")),
        ROW("TundoCategoriesApi", "getHelpers", poster, reached, categories.getHelpers("cat_handyman")),
        ROW("TundoCategoriesApi", "getPath", poster, reached, categories.getPath("cat_yard_work")),
        ROW("TundoCategoriesApi", "suggest", poster, reached, categories.suggest("Rake the leaves", "Front yard", 3)),
        ROW("TundoSavedSearchesApi", "listSaved", helper, reached, savedSearches.listSaved()),
        ROW("TundoSavedSearchesApi", "saveSearch", helper, reached, savedSearches.saveSearch({"Lawn jobs", "tasks", {"lawn"}})),
        ROW("TundoSavedSearchesApi", "getSaved", helper, reached, savedSearches.getSaved("ss_s_yard")),
        ROW("TundoSavedSearchesApi", "updateSaved", helper, reached, savedSearches.updateSaved("ss_s_yard", {})),
        ROW("TundoSavedSearchesApi", "deleteSaved", helper, reached, savedSearches.deleteSaved("ss_s_yard")),
        ROW("TundoSavedSearchesApi", "runSaved", helper, reached, savedSearches.runSaved("ss_s_yard")),
        ROW("TundoSearchApi", "recommendedHelpers", poster, reached, search.recommendedHelpers("task_s_leaves", 5)),
        ROW("TundoSearchApi", "recommendedTasks", helper, reached, search.recommendedTasks(5)),
        ROW("TundoTaskTemplatesApi", "listTemplates", poster, reached, templates.listTemplates()),
        ROW("TundoTaskTemplatesApi", "createTemplate", poster, reached, templates.createTemplate({{"name", "Gutters"}, {"title", "Clean the gutters"}})),
        ROW("TundoTaskTemplatesApi", "listSystemTemplates", poster, reached, templates.listSystemTemplates()),
        ROW("TundoTaskTemplatesApi", "getTemplate", poster, reached, templates.getTemplate("tpl_s_paula")),
        ROW("TundoTaskTemplatesApi", "updateTemplate", poster, reached, templates.updateTemplate("tpl_s_paula", {{"name", "Gutters twice a year"}})),
        ROW("TundoTaskTemplatesApi", "deleteTemplate", poster, reached, templates.deleteTemplate("tpl_s_paula")),
        ROW("TundoTaskTemplatesApi", "createTaskFromTemplate", poster, reached, templates.createTaskFromTemplate("tpl_sys_lawn", {})),
        ROW("TundoChatApi", "listConversations", poster, reached, chat.listConversations(20, 0)),
        ROW("TundoChatApi", "conversationExistsWith", poster, reached, chat.conversationExistsWith("u_helper")),
        ROW("TundoChatApi", "startConversation", poster, reached, chat.startConversation({"u_mod", std::nullopt})),
        ROW("TundoChatApi", "getMessages", poster, reached, chat.getMessages("conv_s_faucet")),
        ROW("TundoChatApi", "sendMessage", poster, reached, chat.sendMessage("conv_s_faucet", {"Hi \"there\"", std::nullopt, std::nullopt})),
        ROW("TundoChatApi", "markRead", poster, reached, chat.markRead("conv_s_faucet")),
        ROW("TundoChatApi", "getUnreadCount", poster, reached, chat.getUnreadCount()),
        ROW("TundoChatApi", "sendTyping", poster, reached, chat.sendTyping("conv_s_faucet")),
        ROW("TundoChatApi", "uploadChatFile", poster, reached, chat.uploadChatFile("photo.jpg", "image/jpeg", "\xff\xd8\xff")),
        // ---- Users: wallet, ledger, receipts, announcements, leaderboard, badges.
        ROW("TundoUsersApi", "getWallet", helper, ok, users.getWallet("30")),
        ROW("TundoUsersApi", "listTransactions", helper, ok, users.listTransactions()),
        ROW("TundoUsersApi", "getTransaction", helper, ok, users.getTransaction("txn_done_helper")),
        ROW("TundoUsersApi", "getTransaction", poster, refused, users.getTransaction("txn_done_helper")),
        ROW("TundoUsersApi", "listReceipts", poster, ok, users.listReceipts(nullopt)),
        ROW("TundoUsersApi", "getReceipt", poster, ok, users.getReceipt("rcpt_done_buyer")),
        ROW("TundoUsersApi", "resendReceipt", poster, ok, users.resendReceipt("rcpt_done_buyer")),
        ROW("TundoUsersApi", "listAnnouncements", poster, ok, users.listAnnouncements()),
        ROW("TundoUsersApi", "dismissAnnouncement", poster, ok, users.dismissAnnouncement("ann_holidays")),
        ROW("TundoUsersApi", "getLeaderboard", poster, ok, users.getLeaderboard()),
        ROW("TundoUsersApi", "getMyRank", helper, ok, users.getMyRank()),
        ROW("TundoUsersApi", "getTopRated", poster, ok, users.getTopRated()),
        ROW("TundoUsersApi", "getAllBadges", poster, ok, users.getAllBadges()),
        ROW("TundoUsersApi", "getMyBadges", helper, ok, users.getMyBadges()),

        // ---- Analytics (the helper is on the Pro plan).
        ROW("TundoAnalyticsApi", "getDashboard", helper, ok, analytics.getDashboard()),
        ROW("TundoAnalyticsApi", "getEarnings", helper, ok, analytics.getEarnings("2026-01-01", nullopt)),
        ROW("TundoAnalyticsApi", "getTimeline", helper, ok, analytics.getTimeline("weekly")),
        ROW("TundoAnalyticsApi", "getProjections", helper, ok, analytics.getProjections()),
        ROW("TundoAnalyticsApi", "getProjections", poster, refused, analytics.getProjections()),
        ROW("TundoAnalyticsApi", "getTaxReport", helper, ok, analytics.getTaxReport(2026)),
        ROW("TundoAnalyticsApi", "getComparative", helper, ok, analytics.getComparative()),
        ROW("TundoAnalyticsApi", "getTaxReportExport", helper, ok, analytics.getTaxReportExport(2026)),

        // ---- Expenses.
        ROW("TundoExpensesApi", "listExpenses", helper, ok,
            expenses.listExpenses(20, 0, nullopt, nullopt, nullopt, nullopt, nullopt, nullopt)),
        ROW("TundoExpensesApi", "listCategories", helper, ok, expenses.listCategories()),
        ROW("TundoExpensesApi", "summary", helper, ok, expenses.summary(nullopt, nullopt)),
        ROW("TundoExpensesApi", "createExpense", helper, ok,
            expenses.createExpense({"fuel", 12.5, "USD", "Gas", "2026-12-15", nullopt, nullopt, true, false, nullopt})),
        ROW("TundoExpensesApi", "updateExpense_1", helper, ok,
            expenses.updateExpense("exp_fuel", ExpenseCreateRequest{"fuel", 19.75, "USD", "Fuel", "2026-12-09", nullopt,
                                                                    nullopt, true, false, ""})),
        ROW("TundoExpensesApi", "updateExpense_2", helper, ok, expenses.updateExpense("exp_fuel", ExpenseUpdateRequest{})),
        STEPS("TundoExpensesApi", "deleteExpense", helper, ok, {
            auto& a = w.as(Who::helper);
            const auto made = co_await a.expenses.createExpense(
                {"parking", 4, "USD", "Meter", "2026-12-15", nullopt, nullopt, false, false, nullopt});
            LAST(a.expenses.deleteExpense(made.expense.id));
        }),
        ROW("TundoExpensesApi", "getExpense", helper, ok, expenses.getExpense("exp_paint")),
        ROW("TundoExpensesApi", "getExpense", mod, refused, expenses.getExpense("exp_paint")),
        ROW("TundoExpensesApi", "approveExpense", poster, ok, expenses.approveExpense("exp_paint")),
        ROW("TundoExpensesApi", "rejectExpense", poster, ok, expenses.rejectExpense("exp_brushes")),

        // ---- Referrals and campaigns.
        ROW("TundoReferralsApi", "getCode", poster, ok, referrals.getCode()),
        ROW("TundoReferralsApi", "invite", poster, ok, referrals.invite({"email", "sam@example.com"})),
        ROW("TundoReferralsApi", "getStats", poster, ok, referrals.getStats()),
        ROW("TundoReferralsApi", "listInvites", poster, ok, referrals.listInvites()),
        ROW("TundoReferralsApi", "listRewards", poster, ok, referrals.listRewards()),
        ROW("TundoReferralsApi", "getAnalytics", poster, ok, referrals.getAnalytics()),
        ROW("TundoReferralsApi", "getLeaderboard", poster, ok, referrals.getLeaderboard(10, "week")),
        ROW("TundoReferralsApi", "getTiers", poster, ok, referrals.getTiers()),
        ROW("TundoReferralsApi", "getMyReferralSummary", poster, ok, referrals.getMyReferralSummary()),
        ROW("TundoReferralsApi", "processCompletion", helper, ok, referrals.processCompletion({{"user_id", "u_helper"}})),
        ROW("TundoReferralsApi", "processCompletion", poster, refused, referrals.processCompletion({{"user_id", "u_helper"}})),
        STEPS("TundoReferralsApi", "processSignup", helper, ok, {
            const auto code = co_await w.as(Who::mod).referrals.getCode();
            LAST(w.as(Who::helper).referrals.processSignup({{"referralCode", code.referralCode}}));
        }),
        ROW("TundoReferralCampaignsApi", "getMyAnalytics", poster, ok, campaigns.getMyAnalytics()),
        ROW("TundoReferralCampaignsApi", "getMyTier", poster, ok, campaigns.getMyTier()),
        ROW("TundoReferralCampaignsApi", "getLeaderboard", poster, ok, campaigns.getLeaderboard("all", 20)),

        // ---- Helpers.
        ROW("TundoHelpersApi", "listHelpers", poster, ok, helpers.listHelpers(nullopt, 20)),
        ROW("TundoHelpersApi", "getHelper", poster, ok, helpers.getHelper("u_helper")),
        ROW("TundoHelpersApi", "getHelper", poster, refused, helpers.getHelper("u_mod")),
        ROW("TundoHelpersApi", "setAvailability", helper, ok, helpers.setAvailability({{"available", "true"}})),
        ROW("TundoHelpersApi", "setHelperMode", helper, ok, helpers.setHelperMode(true)),
        ROW("TundoHelpersApi", "updateListingLocation", helper, ok,
            helpers.updateListingLocation({"Portland", "OR", "nb_maple"})),
        ROW("TundoHelpersApi", "updateSettings", helper, ok, helpers.updateSettings({{"instantBook", "on"}})),
        ROW("TundoHelpersApi", "listAvailable", poster, ok,
            helpers.listAvailable(nullopt, 45.5122, -122.6587, nullopt, 25.0, 20)),
        ROW("TundoHelpersApi", "listPreferred", poster, ok, helpers.listPreferred()),
        ROW("TundoHelpersApi", "addPreferred", poster, ok, helpers.addPreferred("u_helper")),
        ROW("TundoHelpersApi", "removePreferred", poster, ok, helpers.removePreferred("u_helper")),
        ROW("TundoHelpersApi", "suggestPreferred", poster, ok, helpers.suggestPreferred()),
        ROW("TundoHelpersApi", "rebookHelper", poster, ok, helpers.rebookHelper({{"helper_id", "u_helper"}})),
        ROW("TundoHelpersApi", "getMyRoles", helper, ok, helpers.getMyRoles()),
        ROW("TundoHelpersApi", "optInEmergency", helper, ok, helpers.optInEmergency()),
        ROW("TundoHelpersApi", "optOutEmergency", helper, ok, helpers.optOutEmergency()),
        ROW("TundoHelpersApi", "getGuaranteeBalance", helper, ok, helpers.getGuaranteeBalance()),
        ROW("TundoHelpersApi", "getGuaranteeClaim", helper, ok, helpers.getGuaranteeClaim()),
        ROW("TundoHelpersApi", "getGuaranteePool", helper, ok, helpers.getGuaranteePool()),
        ROW("TundoHelpersApi", "getFeeBreakdown", poster, ok, helpers.getFeeBreakdown(50.0, "USD")),
        STEPS("TundoHelpersApi", "suggestForTask", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.tasks.createTask({"Trim the hedge", "Front hedge", "yard_work"}, "walk-suggest");
            LAST(a.helpers.suggestForTask(made.taskId));
        }),
        ROW("TundoHelpersApi", "listCaptains", poster, ok, helpers.listCaptains()),
        ROW("TundoHelpersApi", "listMentors", poster, ok, helpers.listMentors()),
        ROW("TundoHelpersApi", "applyCaptain", helper, ok, helpers.applyCaptain()),
        ROW("TundoHelpersApi", "applyCaptain", poster, refused, helpers.applyCaptain()),

        // ---- Schedules.
        ROW("TundoScheduleApi", "getMyDaySchedule", helper, ok, schedule.getMyDaySchedule(kFuture, "America/Los_Angeles")),
        ROW("TundoScheduleApi", "getMyWeekSchedule", helper, ok, schedule.getMyWeekSchedule("2027-01-04", "UTC")),
        ROW("TundoScheduleApi", "getHelperSchedule", poster, ok, schedule.getHelperSchedule("u_helper", kFuture, "week", "UTC")),
        ROW("TundoScheduleApi", "bookHelperSlot", poster, ok,
            schedule.bookHelperSlot("u_helper", {nullopt, "2027-01-05T10:00:00Z", "2027-01-05T12:00:00Z"})),
        ROW("TundoScheduleApi", "aiSuggestSlots", poster, ok, schedule.aiSuggestSlots({"u_helper", nullopt, kFuture, 60, "UTC"})),
        ROW("TundoScheduleApi", "blockSlot", helper, ok, schedule.blockSlot({"2027-01-06", 9, "Dentist"})),
        ROW("TundoScheduleApi", "unblockSlot", helper, ok, schedule.unblockSlot({"2027-01-04", 12})),
        ROW("TundoScheduleApi", "toggleHour", helper, ok, schedule.toggleHour({"2027-01-07", 8, true})),
        ROW("TundoScheduleApi", "getCheckinHistory", helper, ok, schedule.getCheckinHistory()),

        // ---- Packages.
        ROW("TundoPackagesApi", "listPackages", poster, ok, packages.listPackages()),
        ROW("TundoPackagesApi", "createPackage", helper, ok,
            packages.createPackage({"Gutter care", "Twice a year", {{nullopt, "Clean the gutters"}}, 80.0, "USD"})),
        ROW("TundoPackagesApi", "createPackage", mod, refused,
            packages.createPackage({"Gutter care", nullopt, {{nullopt, "Clean the gutters"}}, 80.0, "USD"})),
        ROW("TundoPackagesApi", "getPackage", poster, ok, packages.getPackage("pkg_yard")),
        ROW("TundoPackagesApi", "getPackage", poster, refused, packages.getPackage("pkg_private")),
        ROW("TundoPackagesApi", "updatePackage", helper, ok, packages.updatePackage("pkg_yard", {{"total_price", "129.00"}})),
        ROW("TundoPackagesApi", "updatePackage", poster, refused, packages.updatePackage("pkg_yard", {{"total_price", "1.00"}})),
        ROW("TundoPackagesApi", "deletePackage", helper, ok, packages.deletePackage("pkg_private")),
        ROW("TundoPackagesApi", "bookPackage", poster, ok, packages.bookPackage("pkg_yard", {{"start_date", "2027-01-09"}})),

        // ---- Recurring series.
        ROW("TundoRecurringTasksApi", "listRecurringTasks", poster, ok, recurring.listRecurringTasks(false)),
        STEPS("TundoRecurringTasksApi", "createRecurringTask", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.tasks.createTask({"Water the plants"}, "walk-recurring");
            LAST(a.recurring.createRecurringTask({{"task_id", made.taskId}, {"frequency", "weekly"}, {"preferred_day", "monday"}}));
        }),
        ROW("TundoRecurringTasksApi", "getRecurringTask", poster, ok, recurring.getRecurringTask("rec_garden")),
        ROW("TundoRecurringTasksApi", "getRecurringTask", helper, refused, recurring.getRecurringTask("rec_garden")),
        ROW("TundoRecurringTasksApi", "updateRecurringTask", poster, ok,
            recurring.updateRecurringTask("rec_garden", {{"frequency", "biweekly"}})),
        ROW("TundoRecurringTasksApi", "deleteRecurringTask", poster, ok, recurring.deleteRecurringTask("rec_old")),
        ROW("TundoRecurringTasksApi", "pauseRecurringTask", poster, ok, recurring.pauseRecurringTask("rec_garden")),
        ROW("TundoRecurringTasksApi", "resumeRecurringTask", poster, ok, recurring.resumeRecurringTask("rec_paused")),
        ROW("TundoRecurringTasksApi", "recurringTaskHistory", poster, ok, recurring.recurringTaskHistory("rec_garden")),

        // ---- Helper profiles.
        ROW("TundoHelperProfilesApi", "getPublicProfile", poster, ok, helperProfiles.getPublicProfile("u_helper")),
        ROW("TundoHelperProfilesApi", "getMyProfile", helper, ok, helperProfiles.getMyProfile()),
        ROW("TundoHelperProfilesApi", "updateMyProfile", helper, ok,
            helperProfiles.updateMyProfile({.bio = "Handyman, gardener and painter.", .languages = std::vector<std::string>{"en"},
                                            .billingMinBillableMinutes = 30, .billingRoundingMinutes = 15})),
        ROW("TundoHelperProfilesApi", "updateMyProfile", helper, refused,
            helperProfiles.updateMyProfile({.billingRoundingMinutes = 7})),
        ROW("TundoHelperProfilesApi", "getTopHelpers", poster, ok, helperProfiles.getTopHelpers(10, nullopt)),
        ROW("TundoHelperProfilesApi", "verifyField", helper, ok,
            helperProfiles.verifyField({{"field", "insurance"}, {"value", "PM-884213"}})),

        // ---- Support tickets, admin reports, e-mail, FAQ, emergency, feedback.
        ROW("TundoSupportApi", "listTickets", helper, ok, support.listTickets()),
        ROW("TundoSupportApi", "getTicket", helper, ok, support.getTicket("tkt_payout")),
        ROW("TundoSupportApi", "getTicket", poster, refused, support.getTicket("tkt_payout")),
        ROW("TundoSupportApi", "replyToTicket", helper, ok, support.replyToTicket("tkt_payout", "Thanks, it arrived.")),
        ROW("TundoAdminReportsApi", "listReports", mod, ok,
            adminReports.listReports(nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, 0, 1, 100)),
        ROW("TundoAdminReportsApi", "listReports", poster, refused,
            adminReports.listReports(nullopt, nullopt, nullopt, nullopt, nullopt, nullopt, 0, 1, 100)),
        ROW("TundoAdminReportsApi", "dismiss", mod, ok, adminReports.dismiss("rpt_user")),
        ROW("TundoAdminReportsApi", "warn", mod, ok, adminReports.warn("rpt_comment")),
        ROW("TundoAdminReportsApi", "hide", mod, ok, adminReports.hide("rpt_ladder")),
        ROW("TundoAdminReportsApi", "restore", mod, ok, adminReports.restore("rpt_ladder")),
        ROW("TundoAdminReportsApi", "restrict", mod, ok, adminReports.restrict("rpt_user")),
        ROW("TundoAdminReportsApi", "liftRestriction", mod, ok, adminReports.liftRestriction("rpt_user")),
        ROW("TundoAdminReportsApi", "escalate", mod, ok, adminReports.escalate("rpt_comment")),
        ROW("TundoEmailApi", "getAccount", poster, ok, email.getAccount()),
        ROW("TundoEmailApi", "getInbox", poster, ok, email.getInbox(1, 50, "inbox")),
        ROW("TundoEmailApi", "getEmail", poster, ok, email.getEmail("mail_welcome_poster")),
        ROW("TundoEmailApi", "getEmail", helper, refused, email.getEmail("mail_welcome_poster")),
        ROW("TundoEmailApi", "sendEmail", helper, ok, email.sendEmail({"paulap@tundo.local", "Paint", "Green it is."})),
        ROW("TundoEmailApi", "markRead", poster, ok, email.markRead("mail_welcome_poster", true)),
        ROW("TundoEmailApi", "deleteEmail", poster, ok, email.deleteEmail("mail_helper_to_poster")),
        ROW("TundoEmailApi", "getUnreadCount", poster, ok, email.getUnreadCount()),
        ROW("TundoFaqApi", "getFaq", poster, ok, faq.getFaq(nullopt, nullopt)),
        ROW("TundoEmergencyApi", "listContacts", poster, ok, emergency.listContacts()),
        ROW("TundoEmergencyApi", "addContact", poster, ok, emergency.addContact({"Sam Porter", "sam@example.com", nullopt, nullopt})),
        ROW("TundoEmergencyApi", "updateContact", poster, ok,
            emergency.updateContact("ec_poster_sister", {"Pia Porter", "pia@example.com", "+1 503 555 0199", "sister"})),
        ROW("TundoEmergencyApi", "updateContact", helper, refused,
            emergency.updateContact("ec_poster_sister", {"Pia", "pia@example.com", nullopt, nullopt})),
        STEPS("TundoEmergencyApi", "removeContact", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.emergency.addContact({"Temp", "temp@example.com", nullopt, nullopt});
            LAST(a.emergency.removeContact(made.id.value_or("")));
        }),
        ROW("TundoEmergencyApi", "triggerAlert", poster, ok, emergency.triggerAlert({"panic", "Help", 45.51, -122.65, nullopt})),
        ROW("TundoEmergencyApi", "listAlerts", poster, ok, emergency.listAlerts()),
        STEPS("TundoEmergencyApi", "resolveAlert", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto alert = co_await a.emergency.triggerAlert({"medical", nullopt, nullopt, nullopt, nullopt});
            LAST(a.emergency.resolveAlert(alert.alertId.value_or(""), {}));
        }),
        STEPS("TundoEmergencyApi", "updateAlertLocation", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto alert = co_await a.emergency.triggerAlert({"safety", nullopt, nullopt, nullopt, nullopt});
            LAST(a.emergency.updateAlertLocation(alert.alertId.value_or(""), 45.5, -122.6));
        }),
        ROW("TundoFeedbackApi", "submitFeedback", poster, ok,
            feedback.submitFeedback({"bug", "The map froze", nullopt, 4, true, {{"build", "42"}}},
                                    FeedbackAttachment{"shot.png", "image/png", onePixelPng})),

        // ---- Agreements.
        ROW("TundoAgreementsApi", "listAgreements", poster, ok, agreements.listAgreements(nullopt, nullopt, 20)),
        ROW("TundoAgreementsApi", "listAgreements", helper, ok, agreements.listAgreements("helper", "scheduled,in_progress", 30)),
        ROW("TundoAgreementsApi", "getAgreement", poster, ok, agreements.getAgreement("agr_fence")),
        ROW("TundoAgreementsApi", "getAgreement", mod, ok, agreements.getAgreement("agr_moving")),
        ROW("TundoAgreementsApi", "completeAgreement", poster, ok, agreements.completeAgreement("agr_done")),
        ROW("TundoAgreementsApi", "completeAgreement", helper, ok, agreements.completeAgreement("agr_extend")),
        ROW("TundoAgreementsApi", "editCap", poster, ok, agreements.editCap("agr_hourly", {150.0})),
        ROW("TundoAgreementsApi", "editCap", helper, refused, agreements.editCap("agr_hourly", {500.0})),
        ROW("TundoAgreementsApi", "cancelAgreement", helper, ok, agreements.cancelAgreement("agr_cancel")),
        ROW("TundoAgreementsApi", "cancelAgreement", mod, refused, agreements.cancelAgreement("agr_fence")),
        ROW("TundoAgreementsApi", "reportNoShow", poster, ok, agreements.reportNoShow("agr_noshow", {"helper"})),
        ROW("TundoAgreementsApi", "shareAddress", poster, ok, agreements.shareAddress("agr_fence", {"1420 SE Maple St"})),
        ROW("TundoAgreementsApi", "getLiveLocation", poster, ok, agreements.getLiveLocation("agr_fence")),
        ROW("TundoAgreementsApi", "updateGeo", helper, ok, agreements.updateGeo({45.5125, -122.6590})),
        ROW("TundoAgreementsApi", "requestExtension", poster, ok,
            agreements.requestExtension("agr_extend", {30, 15.0, "More boxes than planned"})),
        ROW("TundoAgreementsApi", "approveExtension", helper, ok, agreements.approveExtension("agr_fence", {"ext_fence_1"})),
        ROW("TundoAgreementsApi", "declineExtension", helper, ok, agreements.declineExtension("agr_hourly", {"ext_hourly_1"})),
        ROW("TundoAgreementsApi", "addScheduleSlot", poster, ok,
            agreements.addScheduleSlot("agr_fence", {"2027-01-16T17:00:00Z", "2027-01-16T19:00:00Z", nullopt})),
        STEPS("TundoAgreementsApi", "removeScheduleSlot", poster, ok, {
            auto& a = w.as(Who::poster);
            co_await a.agreements.addScheduleSlot("agr_hourly", {"2027-01-20T17:00:00Z", "2027-01-20T18:00:00Z", "Spare"});
            const auto now = co_await a.agreements.getAgreement("agr_hourly");
            const auto& slots = now.agreement.schedule->proposals.value();
            LAST(a.agreements.removeScheduleSlot("agr_hourly", {slots.back().id.value_or("")}));
        }),
        ROW("TundoAgreementsApi", "selectScheduleSlots", poster, ok,
            agreements.selectScheduleSlots("agr_fence", {std::vector<std::string>{"slot_fence_1"}})),
        ROW("TundoAgreementsApi", "requestRefund", poster, ok, agreements.requestRefund("agr_refund", {"The tap still drips"})),
        ROW("TundoAgreementsApi", "vouch", helper, ok, agreements.vouch("agr_done", {{"vouch", "yes"}, {"noteText", "Clear brief"}})),
        ROW("TundoAgreementsApi", "getPaymentStatus", poster, ok, agreements.getPaymentStatus("agr_done")),
        ROW("TundoAgreementsApi", "openDispute", helper, ok, agreements.openDispute("agr_disputable", {{"reason", "Not paid for the extra hour"}})),
        ROW("TundoAgreementsApi", "resolveDispute", mod, ok, agreements.resolveDispute("agr_moving", {{"resolution", "refund"}})),
        ROW("TundoAgreementsApi", "resolveDispute", helper, refused, agreements.resolveDispute("agr_moving", {{"resolution", "none"}})),
        ROW("TundoAgreementsApi", "getAgreementReviews", poster, ok, agreements.getAgreementReviews("agr_done")),
        ROW("TundoAgreementsApi", "revokeShareAddress", poster, ok, agreements.revokeShareAddress("agr_hourly")),
        ROW("TundoAgreementsApi", "createPaypalTip", poster, ok, agreements.createPaypalTip("agr_done", {{"amount", "5.00"}})),
        STEPS("TundoAgreementsApi", "confirmPaypalTip", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto order = co_await a.agreements.createPaypalTip("agr_done", {{"amount", "3.00"}});
            LAST(a.agreements.confirmPaypalTip("agr_done", {{"order_id", order.offerId.value_or("")}, {"payer_id", "P-2"}}));
        }),

        // ---- Payments and hourly work.
        ROW("TundoPaymentsApi", "getConfig", poster, ok, payments.getConfig()),
        ROW("TundoPaymentsApi", "createTipIntent", poster, ok, payments.createTipIntent("agr_done", {5, "USD"})),
        ROW("TundoPaymentsApi", "createTipIntent", helper, refused, payments.createTipIntent("agr_done", {5, "USD"})),
        STEPS("TundoPaymentsApi", "createTipIntent", poster, ok, {
            // A declined card leaves no tip; an accepted one is the agreement's tip.
            auto& a = w.as(Who::poster);
            const auto config = co_await a.payments.getConfig();
            const auto before = co_await a.agreements.getAgreement("agr_done");
            const double tipBefore = before.agreement.tip ? before.agreement.tip->amount.value_or(0) : 0;
            const auto intent = co_await a.payments.createTipIntent("agr_done", {4, "USD"});
            const std::string secret = intent.clientSecret.value_or("");
            const std::string key = config.publishableKey.value_or("");
            if (co_await w.confirmCard(secret, key, "4000000000000002") != 402) co_return "a declined card was accepted";
            const auto unchanged = co_await a.agreements.getAgreement("agr_done");
            if (unchanged.agreement.tip != before.agreement.tip) co_return "a declined card left a tip";
            if (co_await w.confirmCard(secret, key, "4242424242424242") != 200) co_return "the card was not accepted";
            const auto tipped = co_await a.agreements.getAgreement("agr_done");
            if (!tipped.agreement.tip || tipped.agreement.tip->amount.value_or(0) < tipBefore + 4 - 0.001)
                co_return "the tip is not on the agreement";
            co_return "a value";
        }),
        ROW("TundoPaymentsApi", "createSubscriptionIntent", poster, ok,
            payments.createSubscriptionIntent({"plus", "month", "6F9619FF-8B86-D011-B42D-00C04FC964FF"})),
        STEPS("TundoPaymentsApi", "confirmSubscription", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto intent = co_await a.payments.createSubscriptionIntent({"pro", "year", "walk-confirm"});
            LAST(a.payments.confirmSubscription({intent.paymentIntentId.value_or("")}));
        }),
        ROW("TundoPaymentsApi", "createSetupIntent", poster, ok, payments.createSetupIntent("agr_tutoring")),
        STEPS("TundoPaymentsApi", "createSetupIntent", poster, ok, {
            // A saved card makes the agreement scheduled; completing it then
            // charges that card and issues the receipt.
            auto& a = w.as(Who::poster);
            const auto config = co_await a.payments.getConfig();
            const auto intent = co_await a.payments.createSetupIntent("agr_tutoring");
            const int status = co_await w.confirmCard(intent.clientSecret.value_or(""), config.publishableKey.value_or(""),
                                                      "4242 4242 4242 4242");
            if (status != 200) co_return "the card was not accepted: " + std::to_string(status);
            const auto saved = co_await a.agreements.getAgreement("agr_tutoring");
            if (saved.agreement.status != "scheduled") co_return "not scheduled after the card was saved";
            const auto done = co_await a.agreements.completeAgreement("agr_tutoring");
            if (done.status != "completed") co_return "completion did not charge the saved card";
            const auto receipts = co_await a.users.listReceipts("agr_tutoring");
            if (!receipts.receipts || receipts.receipts->empty()) co_return "no receipt";
            co_return "a value";
        }),
        ROW("TundoPaymentsApi", "retryCharge", poster, ok, payments.retryCharge("agr_done")),
        ROW("TundoPaymentsApi", "agreementChargeQuote", poster, ok, payments.agreementChargeQuote("agr_hourly")),
        ROW("TundoPaymentsApi", "checkin", helper, ok, payments.checkin("agr_checkin", {45.5122, -122.6587, nullopt, "At the gate"})),
        ROW("TundoPaymentsApi", "checkin", poster, refused, payments.checkin("agr_checkin", {45.5122, -122.6587, nullopt, nullopt})),
        STEPS("TundoPaymentsApi", "checkout", helper, ok, {
            auto& a = w.as(Who::helper);
            co_await attempt(a.payments.checkin("agr_checkin", {45.5122, -122.6587, nullopt, nullopt}));
            LAST(a.payments.checkout("agr_checkin", CheckoutRequest::make(45.5122, -122.6587, true, nullopt, "Done")));
        }),
        ROW("TundoPaymentsApi", "hourlyQuote", poster, ok, payments.hourlyQuote("agr_hourly")),
        ROW("TundoPaymentsApi", "agreementBillingView", helper, ok, payments.agreementBillingView("agr_hourly")),

        // ---- Payouts, subscription, direct invoices.
        ROW("TundoPayoutsApi", "listPayouts", helper, ok, payouts.listPayouts()),
        ROW("TundoPayoutsApi", "requestPayout", helper, ok, payouts.requestPayout({{"amount", "10.00"}, {"currency", "USD"}})),
        // More than the poster's free balance.
        ROW("TundoPayoutsApi", "requestPayout", poster, refused, payouts.requestPayout({{"amount", "1000.00"}, {"currency", "USD"}})),
        ROW("TundoPayoutsApi", "cancelPayout", helper, ok, payouts.cancelPayout("po_pending")),
        ROW("TundoSubscriptionApi", "getTiers", poster, ok, subscription.getTiers()),
        ROW("TundoSubscriptionApi", "getStatus", helper, ok, subscription.getStatus()),
        ROW("TundoSubscriptionApi", "upgrade", poster, ok, subscription.upgrade({{"tier_id", "plus"}, {"interval", "month"}})),
        STEPS("TundoSubscriptionApi", "paymentSuccess", poster, refused, {
            // The card was never confirmed, so the plan must not change.
            auto& a = w.as(Who::poster);
            const auto intent = co_await a.payments.createSubscriptionIntent({"plus", "month", "walk-success"});
            LAST(a.subscription.paymentSuccess({{"payment_intent_id", intent.paymentIntentId.value_or("")}, {"tierId", "plus"}}));
        }),
        ROW("TundoSubscriptionApi", "cancel", helper, ok, subscription.cancel()),
        ROW("TundoSubscriptionApi", "getSchema", poster, ok, subscription.getSchema()),
        ROW("TundoDirectInvoicesApi", "createInvoice", helper, ok, invoices.createInvoice({"Hedge trim", 4500, "USD"})),
        ROW("TundoDirectInvoicesApi", "listMyInvoices", helper, ok, invoices.listMyInvoices(nullopt, 50)),
        ROW("TundoDirectInvoicesApi", "getInvoice", helper, ok, invoices.getInvoice("inv_gutters")),
        ROW("TundoDirectInvoicesApi", "getInvoice", poster, refused, invoices.getInvoice("inv_gutters")),
        ROW("TundoDirectInvoicesApi", "cancelInvoice", helper, ok, invoices.cancelInvoice("inv_gutters")),
        ROW("TundoDirectInvoicesApi", "retryAccounting", helper, ok, invoices.retryAccounting("inv_paid")),

        // ---- Community.
        ROW("TundoCommunityApi", "listPosts", poster, ok,
            community.listPosts(nullopt, nullopt, nullopt, nullopt, nullopt, 20, false, false, false)),
        ROW("TundoCommunityApi", "listPosts", poster, ok,
            community.listPosts("nb_maple", nullopt, nullopt, nullopt, nullopt, 20, false, false, true)),
        ROW("TundoCommunityApi", "createPost", poster, ok,
            community.createPost({.bodyMd = "Lost a grey cat near the park <b>tonight</b> #pets", .category = "lost-found"}, "walk-1")),
        ROW("TundoCommunityApi", "getPost", helper, ok, community.getPost("post_ladder")),
        ROW("TundoCommunityApi", "getPost", helper, refused, community.getPost("post_draft")),
        ROW("TundoCommunityApi", "updatePost", poster, ok,
            community.updatePost("post_ladder", {.bodyMd = "Found one, thanks! #tools", .title = "Ladder found", .category = "question"})),
        ROW("TundoCommunityApi", "updatePost", helper, refused,
            community.updatePost("post_ladder", {.bodyMd = "Mine now", .category = "question"})),
        STEPS("TundoCommunityApi", "deletePost", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.community.createPost({.bodyMd = "Short-lived", .category = "general"}, "walk-delete");
            LAST(a.community.deletePost(made.post.id));
        }),
        ROW("TundoCommunityApi", "pinOwnPost", poster, ok, community.pinOwnPost("post_poll")),
        ROW("TundoCommunityApi", "unpinOwnPost", poster, ok, community.unpinOwnPost("post_poll")),
        ROW("TundoCommunityApi", "listDrafts", poster, ok, community.listDrafts()),
        ROW("TundoCommunityApi", "listComments", poster, ok, community.listComments("post_ladder", nullopt, 50)),
        ROW("TundoCommunityApi", "createComment", helper, ok, community.createComment("post_ladder", {"Any time, @paulap", "cmt_ladder_2"})),
        ROW("TundoCommunityApi", "updateComment", poster, ok, community.updateComment("cmt_ladder_2", {"Thank you so much!"})),
        ROW("TundoCommunityApi", "updateComment", helper, refused, community.updateComment("cmt_ladder_2", {"Not mine"})),
        STEPS("TundoCommunityApi", "deleteComment", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.community.createComment("post_welcome", {"Hello!"});
            LAST(a.community.deleteComment(made.comment.id));
        }),
        ROW("TundoCommunityApi", "setReaction", poster, ok, community.setReaction("post", "post_event", "🎉")),
        ROW("TundoCommunityApi", "clearReaction", poster, ok, community.clearReaction("comment", "cmt_ladder_1")),
        ROW("TundoCommunityApi", "listReactions", poster, ok, community.listReactions("post", "post_ladder")),
        ROW("TundoCommunityApi", "setRsvp", poster, ok, community.setRsvp("post_event", "going")),
        ROW("TundoCommunityApi", "setRsvp", poster, refused, community.setRsvp("post_ladder", "going")),
        ROW("TundoCommunityApi", "clearRsvp", poster, ok, community.clearRsvp("post_event")),
        ROW("TundoCommunityApi", "listRsvps", helper, ok, community.listRsvps("post_event", nullopt, nullopt, 50)),
        ROW("TundoCommunityApi", "listRsvps", mod, ok, community.listRsvps("post_event", "going", nullopt, 10)),
        ROW("TundoCommunityApi", "votePoll", poster, ok, community.votePoll("post_poll", std::vector<std::string>{"opt_1"})),
        ROW("TundoCommunityApi", "votePoll", helper, refused, community.votePoll("post_poll", std::vector<std::string>{"opt_1", "opt_2"})),
        ROW("TundoCommunityApi", "clearPollVote", helper, ok, community.clearPollVote("post_poll")),
        ROW("TundoCommunityApi", "getPollResults", poster, ok, community.getPollResults("post_poll")),
        ROW("TundoCommunityApi", "trendingTags", poster, ok, community.trendingTags(nullopt, 24 * 365, 10)),
        ROW("TundoCommunityApi", "postsForTag", poster, ok, community.postsForTag("tools", nullopt, 20)),
        ROW("TundoCommunityApi", "mentionSearch", poster, ok, community.mentionSearch("hec", 8)),
        ROW("TundoCommunityApi", "search", poster, ok, community.search("ladder", nullopt, nullopt, nullopt, 20)),
        ROW("TundoCommunityApi", "savePost", poster, ok, community.savePost("post_ladder")),
        ROW("TundoCommunityApi", "unsavePost", poster, ok, community.unsavePost("post_event")),
        ROW("TundoCommunityApi", "listSaved", poster, ok, community.listSaved(nullopt, 20)),
        ROW("TundoCommunityApi", "getMutes", poster, ok, community.getMutes()),
        ROW("TundoCommunityApi", "setMutes", poster, ok, community.setMutes({{"noise"}, {"for-sale"}})),
        ROW("TundoCommunityApi", "userStreak", poster, ok, community.userStreak("u_poster")),
        ROW("TundoCommunityApi", "userPosts", poster, ok, community.userPosts("u_helper", nullopt, 20)),
        ROW("TundoCommunityApi", "uploadImage", poster, ok, community.uploadImage("cat.png", "image/png", onePixelPng)),
        ROW("TundoCommunityApi", "uploadImage", poster, refused, community.uploadImage("notes.txt", "text/plain", "hello")),
        ROW("TundoCommunityApi", "adminPinPost", mod, ok, community.adminPinPost("post_event")),
        ROW("TundoCommunityApi", "adminPinPost", poster, refused, community.adminPinPost("post_event")),
        ROW("TundoCommunityApi", "adminUnpinPost", mod, ok, community.adminUnpinPost("post_welcome")),
        STEPS("TundoCommunityApi", "adminRemovePost", mod, ok, {
            const auto made = co_await w.as(Who::helper).community.createPost({.bodyMd = "Buy cheap watches", .category = "for-sale"}, "walk-spam");
            LAST(w.as(Who::mod).community.adminRemovePost(made.post.id));
        }),

        // ---- Circles.
        ROW("TundoCirclesApi", "listCircles", poster, ok, circles.listCircles()),
        ROW("TundoCirclesApi", "listCirclesByNeighborhood", helper, ok, circles.listCirclesByNeighborhood("nb_maple")),
        ROW("TundoCirclesApi", "listInvites", poster, ok, circles.listInvites()),
        ROW("TundoCirclesApi", "getCircle", poster, ok, circles.getCircle("cir_garden")),
        ROW("TundoCirclesApi", "getCircle", helper, refused, circles.getCircle("cir_parents")),
        ROW("TundoCirclesApi", "createCircle", poster, ok, circles.createCircle({"Book club", "Monthly reads", "public"})),
        ROW("TundoCirclesApi", "joinCircle", mod, ok, circles.joinCircle({"garden-join-8Xq2Lm5Rt"})),
        ROW("TundoCirclesApi", "joinCircle", mod, refused, circles.joinCircle({"no-such-token"})),
        ROW("TundoCirclesApi", "createInviteLink", poster, ok, circles.createInviteLink("cir_garden", {7, 10})),
        ROW("TundoCirclesApi", "listCircleMembers", helper, ok, circles.listCircleMembers("cir_garden")),
        ROW("TundoCirclesApi", "addMember", poster, ok, circles.addMember("cir_parents", {{"user_id", "u_helper"}, {"role", "member"}})),
        ROW("TundoCirclesApi", "addMember", helper, refused, circles.addMember("cir_garden", {{"user_id", "u_mod"}, {"role", "admin"}})),
        STEPS("TundoCirclesApi", "removeMember", poster, ok, {
            auto& a = w.as(Who::poster);
            co_await a.circles.addMember("cir_parents", {{"user_id", "u_mod"}, {"role", "member"}});
            LAST(a.circles.removeMember("cir_parents", "u_mod"));
        }),
        ROW("TundoCirclesApi", "updateCircle", poster, ok, circles.updateCircle("cir_garden", {{"description", "Seeds and tips"}, {"iconKey", "leaf"}})),
        STEPS("TundoCirclesApi", "deleteCircle", poster, ok, {
            auto& a = w.as(Who::poster);
            const auto made = co_await a.circles.createCircle({"Short-lived", nullopt, "private"});
            LAST(a.circles.deleteCircle(made.circleId));
        }),

        // ---- Claims, friends, neighbourhoods, teams.
        ROW("TundoClaimsApi", "fileClaim", poster, ok,
            claims.fileClaim({{"agreement_id", "agr_done"}, {"amount_cents", "2500"}, {"description", "Scratched wall"}})),
        ROW("TundoClaimsApi", "fileClaim", mod, refused,
            claims.fileClaim({{"agreement_id", "agr_done"}, {"amount_cents", "2500"}, {"description", "Not mine"}})),
        ROW("TundoFriendsApi", "listFriends", poster, ok, friends.listFriends(false)),
        ROW("TundoFriendsApi", "listRequests", poster, ok, friends.listRequests()),
        ROW("TundoFriendsApi", "sendRequest", helper, ok, friends.sendRequest("u_both", "Hi Bea")),
        ROW("TundoFriendsApi", "respond", poster, ok, friends.respond("frq_both_poster", true)),
        ROW("TundoFriendsApi", "respond", helper, refused, friends.respond("frq_both_poster", true)),
        ROW("TundoFriendsApi", "cancel", mod, ok, friends.cancel("frq_mod_helper")),
        ROW("TundoFriendsApi", "setFamily", poster, ok, friends.setFamily("u_helper", true)),
        ROW("TundoFriendsApi", "remove", helper, ok, friends.remove("u_poster")),
        ROW("TundoFriendsApi", "status", poster, ok, friends.status("u_helper")),
        ROW("TundoNeighborhoodsApi", "listNeighborhoods", poster, ok, neighborhoods.listNeighborhoods(100)),
        ROW("TundoNeighborhoodsApi", "searchNeighborhoods", poster, ok, neighborhoods.searchNeighborhoods("maple", "", 50)),
        ROW("TundoNeighborhoodsApi", "nearbyNeighborhoods", poster, ok, neighborhoods.nearbyNeighborhoods(45.51, -122.65, 5)),
        ROW("TundoNeighborhoodsApi", "listCities", poster, ok, neighborhoods.listCities()),
        ROW("TundoNeighborhoodsApi", "getNeighborhood", poster, ok, neighborhoods.getNeighborhood("nb_maple")),
        ROW("TundoNeighborhoodsApi", "getNeighborhoodStats", poster, ok, neighborhoods.getNeighborhoodStats("nb_maple")),
        ROW("TundoNeighborhoodsApi", "getNeighborhoodLeaders", poster, ok, neighborhoods.getNeighborhoodLeaders("nb_maple")),
        ROW("TundoNeighborhoodsApi", "byPostalCode", poster, ok, neighborhoods.byPostalCode("97214")),
        ROW("TundoTeamsApi", "listTeams", helper, ok, teams.listTeams()),
        ROW("TundoTeamsApi", "listMyInvitations", helper, ok, teams.listMyInvitations()),
        ROW("TundoTeamsApi", "acceptInvitation", helper, ok, teams.acceptInvitation("tinv_helper_pets")),
        ROW("TundoTeamsApi", "declineInvitation", helper, ok, teams.declineInvitation("tinv_helper_tutors")),
        ROW("TundoTeamsApi", "declineInvitation", poster, refused, teams.declineInvitation("tinv_helper_tutors")),
        ROW("TundoTeamsApi", "leaveTeam", helper, ok, teams.leaveTeam("team_cleaners")),
        ROW("TundoTeamsApi", "getTeam", helper, ok, teams.getTeam("team_movers")),
        ROW("TundoTeamsApi", "createTeam", helper, ok, teams.createTeam({{"name", "Garden crew"}, {"description", nullopt}})),
        ROW("TundoTeamsApi", "updateTeam", helper, ok, teams.updateTeam("team_movers", {{"description", "Moving and lifting"}})),
        ROW("TundoTeamsApi", "updateTeam", poster, refused, teams.updateTeam("team_movers", {{"name", "Mine"}})),
        STEPS("TundoTeamsApi", "deleteTeam", helper, ok, {
            auto& a = w.as(Who::helper);
            const auto made = co_await a.teams.createTeam({{"name", "Short-lived"}});
            LAST(a.teams.deleteTeam(made.id));
        }),
        STEPS("TundoTeamsApi", "inviteToTeam", helper, ok, {
            auto& a = w.as(Who::helper);
            const auto made = co_await a.teams.createTeam({{"name", "Painters"}});
            LAST(a.teams.inviteToTeam(made.id, {{"user_id", "u_both"}, {"role", "member"}}));
        }),
        ROW("TundoTeamsApi", "listTeamInvitations", helper, ok, teams.listTeamInvitations("team_movers")),

        // ---- Trust.
        ROW("TundoTrustApi", "createVouch", helper, ok, trust.createVouch({"u_poster", "Clear and fair"})),
        ROW("TundoTrustApi", "createVouch", helper, refused, trust.createVouch({"u_helper", nullopt})),
        ROW("TundoTrustApi", "withdrawVouch", poster, ok, trust.withdrawVouch("vch_poster_helper")),
        ROW("TundoTrustApi", "withdrawVouch", helper, refused, trust.withdrawVouch("vch_poster_helper")),
        ROW("TundoTrustApi", "listIncomingVouchRequests", helper, ok, trust.listIncomingVouchRequests()),
        ROW("TundoTrustApi", "approveVouchRequest", helper, ok, trust.approveVouchRequest("vrq_both_helper")),
        ROW("TundoTrustApi", "declineVouchRequest", helper, ok, trust.declineVouchRequest("vrq_mod_helper")),
        ROW("TundoTrustApi", "getUserTrust", poster, ok, trust.getUserTrust("u_helper")),
        ROW("TundoTrustApi", "createReview", helper, ok, trust.createReview("agr_done", {5, "Clear brief, paid at once"})),
        ROW("TundoTrustApi", "createReview", mod, refused, trust.createReview("agr_done", {1})),
        ROW("TundoTrustApi", "getMyVouches", helper, ok, trust.getMyVouches()),
        ROW("TundoTrustApi", "getMyReviews", helper, ok, trust.getMyReviews()),
        ROW("TundoTrustApi", "getUserReviews", poster, ok, trust.getUserReviews("u_helper")),
        ROW("TundoTrustApi", "respondToReview", helper, ok, trust.respondToReview("rev_done_poster", "Thank you!")),
        ROW("TundoTrustApi", "voteReviewHelpful", mod, ok, trust.voteReviewHelpful("rev_done_poster", true)),
        ROW("TundoTrustApi", "addReviewMedia", poster, ok, trust.addReviewMedia("rev_done_poster", "shelf.png", "image/png", onePixelPng)),
        ROW("TundoTrustApi", "updateReview", poster, ok,
            trust.updateReview("rev_done_poster", std::map<std::string, std::int64_t>{{"rating", 4}})),
        ROW("TundoTrustApi", "createVouchRequest", poster, ok, trust.createVouchRequest({{"target_user_id", "u_mod"}, {"message", "Hi"}})),

        // ---- Reports and tips.
        ROW("TundoReportsApi", "createReport", poster, ok,
            reports.createReport({{"target_type", "post"}, {"target_id", "post_event"}, {"reason", "spam"}, {"details", ""}})),
        ROW("TundoTipsApi", "randomTip", poster, ok, tips.randomTip()),
};

#undef ROW
#undef STEPS
#undef LAST

// A plain aggregate, so credentialsOf() can return it from a braced pair and the suite's set-up
// can unpack it with a structured binding. That binding goes by position: swapping the two fields
// would silently swap the email and the password.
struct Credentials {
    // Points at a string literal, which lives as long as the program, so the struct owns nothing
    // and can be copied freely. The set-up makes a std::string of it before handing it to a
    // coroutine.
    const char* email;
    const char* password;
};

// The sample accounts of service/README.md.
Credentials credentialsOf(Who who) {
    // There is no default branch, so a compiler that checks switches over enumerations can point
    // here when Who gains a user. A new signed-in user needs both a case here and a place in the
    // loop of SetUpTestSuite(); with only one of them its rows would run without a sign-in.
    switch (who) {
    case Who::poster: return {"paula@tundo.test", "poster-pass-1"};
    case Who::helper: return {"hector@tundo.test", "helper-pass-1"};
    case Who::mod: return {"morgan@tundo.test", "moderator-pass-1"};
    // The guest has no account to sign in with, and the set-up does not ask for one: its loop
    // covers the poster, the helper and the moderator. The case is still written out so that the
    // switch names every user.
    case Who::guest: break;
    }
    // Reached by the guest through the break above. It also gives the function a defined result
    // for a value outside the enumeration, where running off the end would be undefined behaviour.
    return {"", ""};
}

// One signed-in (or signed-out) client with its own session store.
struct Session {
    // Members are built in the order they are declared, not in the order written here: secrets,
    // cookies, client, apis. That order matters, because the client is given &cookies and the Apis
    // are built on the client. Since the client keeps working with that address, a Session must
    // stay where it was built, and LiveWalk therefore holds it through a unique_ptr. The transport
    // is passed in and shared between sessions, while the cookies and the UserDefaults object are
    // made anew for each. The callback has nothing to do and finishes at once, and the language
    // list is fixed to en-US.
    explicit Session(const std::string& baseURL, const std::shared_ptr<CurlTransport>& transport)
        : client(std::make_shared<NetworkClient>(
              baseURL, []() -> Task<void> { co_return; },
              NetworkClient::Dependencies{transport, &cookies, std::make_shared<UserDefaults>(),
                                          [] { return std::vector<std::string>{"en-US"}; }})),
          apis(client) {}

    // Has to be declared before cookies, whose initialiser passes it on. The store is kept in
    // memory, so a test run leaves no session behind in the machine's real key storage and starts
    // without one from an earlier run.
    std::shared_ptr<InMemorySecureStore> secrets = std::make_shared<InMemorySecureStore>();
    // This is what makes a client signed in as one user and not another. The two names are the
    // same in every Session; the users stay apart because each has its own secrets object behind
    // them. It must come before client in the declaration order, so that it exists when its
    // address is taken and is destroyed only after this Session has let go of the client.
    SessionCookieStore cookies{KeychainTokenStore("ca.tundo.session", "nh_session", secrets)};
    // Shared because the constructor hands the same client to apis as well. Calls from one Session
    // therefore go through one client and one cookie store, so a login made through apis.auth
    // holds for the other domains of that Session.
    std::shared_ptr<NetworkClient> client;
    // The object rows really work with: as() and fresh() return a reference to this member. The
    // reference is good for as long as the Session lives, which is until the LiveWalk is
    // destroyed.
    Apis apis;
};

// The walk the rows receive as a Walk&. It keeps one Session per user for as() and a list of
// single-use ones for fresh(), all talking to the same server over one transport. Signing in is
// not done here: SetUpTestSuite() does it for the sample users, and rows that use fresh() do it
// themselves.
class LiveWalk final : public Walk {
public:
    explicit LiveWalk(const std::string& baseURL) : baseURL_(baseURL) {}

    // Returns the same Apis each time for one user, so the sign-in done by the set-up is still in
    // place when a row asks again. The reference stays valid when other users are added, since the
    // Session is on the heap and the map holds only a pointer to it. The guest is a user like the
    // others here: guest rows share one session, and what the login row leaves in it can still be
    // there for the guest rows that follow.
    Apis& as(Who who) override {
        // Indexing the map adds an empty pointer for a user not seen before, and the test on the
        // next line tells that case from a session already made. The variable must be a reference,
        // or the new session would be stored in a copy and the next call would build another one
        // without the sign-in.
        auto& slot = sessions_[who];
        // Runs once per user. The new client has no session cookie yet, so calls that need a user
        // are turned away until a login has gone through this same Session.
        if (!slot) slot = std::make_unique<Session>(baseURL_, transport_);
        return slot->apis;
    }

    // For rows that must not touch the shared sessions. Deactivating or deleting an account would
    // spoil the sample users for later rows, so those rows register a walker of their own and sign
    // in here. Each call makes another client without a sign-in; calling it twice in one row does
    // not give the same one back, so the row keeps the reference.
    Apis& fresh() override {
        // The session is kept rather than handed to the row, because the row's coroutine holds
        // only a reference into it. The list grows by one per call and is emptied when the walk is
        // destroyed.
        extra_.push_back(std::make_unique<Session>(baseURL_, transport_));
        // The reference points into the Session on the heap. When the vector grows it moves the
        // pointers, not the sessions, so references given out earlier still hold.
        return extra_.back()->apis;
    }

    // Plays the part of the card form: it posts card details to the server's payment endpoint
    // straight over the transport, not through a NetworkClient, so no user's session is involved.
    // The strings are taken by value because this is a coroutine: the parameters are copied into
    // its frame and stay alive across the co_await, even when a row passes temporaries such as
    // intent.clientSecret.value_or("").
    Task<int> confirmCard(std::string clientSecret, std::string publishableKey, std::string number) override {
        // Built by hand for the same reason, so the method, the content type and the body must all
        // be set here; no client adds them.
        HttpRequest request;
        // Joined without a separator, which relies on the base address ending in a slash.
        request.url = baseURL_ + "payment-service/v1/confirm";
        request.method = "POST";
        request.headers.set("Content-Type", "application/json");
        // The JSON is put together from raw string pieces, and the values go in as they stand,
        // without escaping. They must hold no quote, backslash or control character. With secret
        // "s" and key "k" the text starts
        // {"client_secret":"s","publishable_key":"k","card":{"number":"...". Spaces in the number
        // are sent on unchanged, and one row relies on that: it gives the number in groups of
        // four, while the tip row gives it in one piece. The expiry and the check digits are the
        // same for every card, so the number alone decides between the cases.
        request.body = R"({"client_secret":")" + clientSecret + R"(","publishable_key":")" + publishableKey +
                       R"(","card":{"number":")" + number + R"(","exp_month":12,"exp_year":2030,"cvc":"123"}})";
        // The request is moved since it is not needed afterwards. The transport's response comes
        // back as it is, without the client's decoding and error mapping, so an error status from
        // the server can be returned as a number below.
        const auto response = co_await transport_->perform(std::move(request));
        // Rows compare the status themselves. The tip row wants 402 for the declined card and then
        // no change to the tip, and 200 for the accepted one. It then checks the amount with a
        // small margin for doubles: with a tip of 3 before and 4 added, at least 6.999 must be on
        // the agreement.
        co_return response.statusCode;
    }

private:
    // A copy, so the walk does not depend on the server object's string. It is read for every new
    // session and for every card confirmation.
    std::string baseURL_;
    // One libcurl transport with default options serves the sessions and confirmCard(). It is made
    // when the LiveWalk is constructed, which is after the runtime has been created in
    // SetUpTestSuite(). It carries no user: who a request belongs to is decided by the Session's
    // own cookies. Declared ahead of the sessions, it is also destroyed after them.
    std::shared_ptr<CurlTransport> transport_ = std::make_shared<CurlTransport>(CurlTransport::Options{});
    // Holds pointers and not Session objects because a Session may not move once its client has
    // the address of its cookies. An entry exists only for a user some row or the set-up has asked
    // for.
    std::map<Who, std::unique_ptr<Session>> sessions_;
    // The sessions made by fresh(). They are kept to the end of the suite instead of the end of
    // the row, so a reference a row still holds does not dangle.
    std::vector<std::unique_ptr<Session>> extra_;
};

// One server, one main loop and one signed-in client per sample user for the
// whole suite. The rows run in order against the same state, and each also
// works alone from the sample data (--gtest_filter on one row).
class ServiceWalk : public ::testing::TestWithParam<WalkRow> {
protected:
    // GoogleTest calls this once before the first row, not per row, which is why the objects are
    // static. If one fails to sign in, nothing is asserted here; the text collected in
    // signInFailure makes each row fail with the reason instead.
    static void SetUpTestSuite() {
        // Comes first because run() drives this runtime's loop, and the sign-ins below already
        // need it. The objects are plain pointers so that the moment and the order of their
        // destruction are set in TearDownTestSuite() and not left to the end of the program.
        runtime = new RealRuntime();
        server = new tundo::testing::StandInServer();
        // Needs the server to exist, since the address is taken from it. From here on the pointer
        // is used by the sign-ins and by every row.
        walk = new LiveWalk(server->baseURL());
        // The sign-ins run one after another, each on the Session its rows will use later. The
        // guest is left out so that its rows start without a user. A row filtered to run alone
        // still goes through all three, so its user is always signed in first.
        for (Who who : {Who::poster, Who::helper, Who::mod}) {
            // Unpacks the two fields in the order they are declared. Both are pointers to
            // literals, so nothing here can run out of lifetime before the sign-in ends.
            const auto [email, password] = credentialsOf(who);
            // The closure gets its own strings, because its body is a coroutine that may be
            // resumed long after this statement has begun. The static walk needs no capture. The
            // login goes through outcome(), the same path as the rows, so a failed sign-in comes
            // back as a text with its code.
            const std::string signedIn = run([who, email = std::string(email), password = std::string(password)]() -> Task<std::string> {
                const LoginRequest request{email, password};
                co_return co_await ::outcome(walk->as(who).auth.login(request));
            });
            if (signedIn != "a value") signInFailure += email + std::string(": ") + signedIn + "\n";
        }
    }

    // Takes things down in the reverse of the order they were built. The walk goes first, since
    // its clients and transport talk to the server and work on the loop; then the server; the
    // runtime last. The pointers are cleared so that they do not point at freed objects after the
    // suite.
    static void TearDownTestSuite() {
        delete walk;
        walk = nullptr;
        delete server;
        server = nullptr;
        delete runtime;
        runtime = nullptr;
    }

    template <class F>
    static std::string run(F body) {
        // Owned jointly by this function and the spawned task. After a timeout this function
        // returns while the task may still be suspended; if it goes on later, it writes into a
        // string that still exists and not into a dead stack frame.
        auto result = std::make_shared<std::string>();
        // Both captures are by value for the same reason: nothing the task uses belongs to this
        // call's frame, apart from what the body itself refers to. The handle is how the loop
        // below learns that the task has ended.
        auto handle = spawn([body, result]() -> Task<void> {
            // The judged call of a row handles its own errors in outcome(), so an error arriving
            // here comes from an earlier step of a STEPS row or from code around the call. The
            // text "a step failed: ..." is neither an answer nor a refusal, which keeps a row that
            // expects a refusal from passing because its preparation was refused.
            try {
                *result = co_await body();
            } catch (const std::exception& e) {
                *result = std::string("a step failed: ") + e.what();
            }
        });
        // The test runs on the thread that drives the loop, so waiting means running the loop
        // until the task is done; merely blocking here would leave nobody to resume it. The limit
        // of 60 seconds covers a whole row with all its steps, not a single call. "timed out"
        // matches neither kind of passing outcome, so a hanging row fails and the suite moves on
        // to the next one.
        if (!runtime->loop().runUntil([&] { return handle.isDone(); }, std::chrono::seconds(60))) return "timed out";
        // Asked only after the task is done. The handler inside the task already turns a
        // std::exception into text, so this branch is for what gets past it, such as an exception
        // of another type. In that case the result was never written and would be an empty string
        // with no explanation.
        if (handle.error()) return "the row threw";
        // Here the task has finished without an error, so the string was written by one of the two
        // assignments above.
        return *result;
    }

    // GoogleTest builds a new fixture object for each row, so the things that must last through
    // the suite are static. Null outside the suite. Being inline, they are defined here in the
    // class and need no separate definition below it.
    static inline RealRuntime* runtime = nullptr;
    // Rows reach it through the walk's clients; the test body asks it for errors(), which is added
    // to the message of a failed row so that the server's side of the story is visible too.
    static inline tundo::testing::StandInServer* server = nullptr;
    // Handed to each row as *walk. Because the sessions in it are shared, a row that changes who
    // is signed in on one of them changes it for the rows after it.
    static inline LiveWalk* walk = nullptr;
    // Empty means that all three sample users are signed in. Otherwise it holds one line per
    // account that failed, and each row stops on it before making its call.
    static inline std::string signInFailure;
};

// An outcome is a handler's refusal unless the route is unknown, the session
// was not accepted, the answer did not decode or the server failed.
bool isHandlerRefusal(const std::string& outcome) {
    // Must be the same text, with its trailing space, that outcome() puts before the code. It is
    // 13 characters long, which is where the code starts.
    static const std::string prefix = "ApiException ";
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // test that does not scan the rest. It turns away answers, "another error: ...", "a step
    // failed: ...", "timed out" and the sentences STEPS rows return when one of their own checks
    // fails.
    if (outcome.rfind(prefix, 0) != 0) return false;
    // Takes what stands between the prefix and the first colon. In "ApiException conflict: Already
    // saved" the colon is at 21, so 21 - 13 = 8 characters are taken: "conflict". Later colons in
    // the message do not matter. Without a colon the count would be huge, and substr() would stop
    // at the end of the text.
    const std::string code = outcome.substr(prefix.size(), outcome.find(':') - prefix.size());
    // This is a list of what does not count, so a code nobody has listed passes as a refusal. That
    // lets handlers bring in new codes without a change here, but a new code for a failure outside
    // the handlers has to be added or reached and refused rows will accept it. "unauthorized" is
    // in the list because it says the sign-in failed and not that the handler judged the request.
    // "decoding" is also the code outcome() writes itself for an unreadable answer.
    static const std::set<std::string> notReached = {"route_not_found", "unauthorized", "decoding", "internal_error",
                                                     "cancelled", "timedOut", "cannotConnectToHost", "networkConnectionLost"};
    // The comparison is exact and takes account of case. Codes made up from a status, such as
    // "http_409", are not in the list and so count as a refusal.
    return !notReached.contains(code);
}

// A record gives exactly "a value", while a string answer carries its content after "bytes ", so
// one is compared whole and the other by its beginning. STEPS rows with checks of their own return
// "a value" when all of them held; any other sentence, such as "no receipt", fails here and
// appears in the report as the reason.
bool isAnswer(const std::string& outcome) { return outcome == "a value" || outcome.rfind("bytes ", 0) == 0; }

} // namespace

// Runs once per row of the table: it makes the row's call on the main loop, gets the outcome as
// text and holds it against what the row expects. The server's errors are added to a failure's
// message, because the client's side alone often shows no more than a code.
TEST_P(ServiceWalk, ReachesItsHandlerAndDecodes) {
    // An ASSERT, so the row ends here and does not make its call. It holds for every row, even one
    // whose own user did sign in, because a broken sign-in puts the whole run in doubt and would
    // otherwise show up as many unrelated failures.
    ASSERT_TRUE(signInFailure.empty()) << signInFailure;
    const WalkRow& row = GetParam();
    // This lambda is not a coroutine: it calls the row's function and returns the task that
    // function made. The reference to the row is therefore used only at that moment. The row's
    // function is a lambda without captures turned into a plain function pointer, and what its
    // coroutine needs it gets through the Walk& parameter, which outlives the row.
    const std::string result = run([&row]() { return row.call(*walk); });
    switch (row.expect) {
    // The strictest case: the handler must do the work and the client must decode the answer. A
    // refusal fails, even a sensible one, so the sample data has to allow the call.
    case Expect::ok:
        EXPECT_TRUE(isAnswer(result)) << result << "\n" << server->errors();
        break;
    // An answer fails this case. That is what makes these rows useful: if the server let the
    // poster read the helper's transaction, the outcome would be "a value" and the row would fail.
    // The code of the refusal is not compared, so "not_found" and "forbidden" do equally well.
    case Expect::refused:
        EXPECT_TRUE(isHandlerRefusal(result)) << result << "\n" << server->errors();
        break;
    // Proves only that the route exists, the session was accepted and an answer, if there was one,
    // could be decoded. It does not tell a success from a refusal, so change a row to ok once the
    // sample data lets its call succeed.
    case Expect::reached:
        EXPECT_TRUE(isAnswer(result) || isHandlerRefusal(result)) << result << "\n" << server->errors();
        break;
    // Never fails. A row in this state passes when it would pass as reached, and is otherwise
    // reported as skipped with its outcome, so it stays visible in the run without turning it red.
    case Expect::pending:
        // GTEST_SKIP() returns from the test body at once, so nothing written after it in this
        // branch would run.
        if (!isAnswer(result) && !isHandlerRefusal(result)) GTEST_SKIP() << "still failing: " << result;
        break;
    }
}

// Makes one test per entry of the table, in the table's order, which is the order the rows count
// on when they share state. The last argument supplies the test names; without it they would be
// bare numbers that shift whenever a row is inserted.
INSTANTIATE_TEST_SUITE_P(EveryOperation, ServiceWalk, ::testing::ValuesIn(walkRows),
                         [](const ::testing::TestParamInfo<WalkRow>& info) {
                             // GoogleTest requires the names to be unique within the suite. The
                             // domain and operation are not enough for that, since getTransaction,
                             // for one, has both an ok row and a refused row, so the index is
                             // passed as well.
                             return ::tundo::testing::rowName(info.param.api, info.param.operation, info.index);
                         });

// Every operation of the operations table has at least one row, and no row
// names an operation that is not in it.
TEST(ServiceWalkRows, EveryOperationOfTheTableHasARow) {
    // From domain to the operations that have a row. Using sets folds repeated rows into one name,
    // since this test asks only whether an operation is covered, not how often. The test does not
    // use the ServiceWalk fixture, so it needs neither the server nor a sign-in and can be run
    // alone as a quick check after editing the table.
    std::map<std::string, std::set<std::string>> walked;
    // Indexing creates the domain's entry on its first row. The names are copied into strings that
    // the map owns, so they can be looked up by value below.
    for (const auto& row : walkRows) walked[std::string(row.api)].insert(std::string(row.operation));
    // The domains as the operations table knows them, each once, although the table has an entry
    // per operation. Walking this set and not the rows is what finds a domain that has no row at
    // all.
    std::set<std::string_view> apis;
    for (const ApiOperation& operation : apiOperations()) apis.insert(operation.api);
    for (const auto api : apis) {
        // Row names must match these spellings exactly, including the ones that differ from the
        // C++ method. The two overloads of updateExpense have rows named updateExpense_1, which
        // passes an ExpenseCreateRequest, and updateExpense_2, which passes an
        // ExpenseUpdateRequest.
        const auto operations = ::tundo::testing::tableOperations(api);
        // For a domain without rows, indexing adds an empty set instead of failing, so the loop
        // below reports every one of its operations as missing. The reference points into the map
        // and is valid only until the erase at the end of this pass.
        const auto& rows = walked[std::string(api)];
        // Finds operations nobody walks. EXPECT and not ASSERT, so a single run lists every gap.
        for (const auto& operation : operations) EXPECT_TRUE(rows.contains(operation)) << api << "." << operation << " has no row";
        // The other direction: a row whose operation was renamed, removed or misspelt. Such a row
        // could still compile and pass, because the name is only a label next to the real call.
        for (const auto& operation : rows)
            EXPECT_NE(std::find(operations.begin(), operations.end(), operation), operations.end())
                << api << "." << operation << " is not in the operations table";
        // Must come after both loops, since rows refers to the entry being erased. Taking out each
        // known domain leaves only names that the operations table does not have.
        walked.erase(std::string(api));
    }
    // Whatever is left came from rows whose domain is misspelt or gone from the table. Such a row
    // is reported here and nowhere above, because the loop over the table's domains never visits
    // its name.
    for (const auto& [api, operations] : walked) ADD_FAILURE() << api << " is not a domain of the operations table";
}
