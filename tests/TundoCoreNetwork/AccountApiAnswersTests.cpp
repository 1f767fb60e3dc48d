// Account API operations whose answers need more than the common envelope
// rule: the raw data export, the push flags map, the reads that keep only
// what MutationStatus knows, and refusals seen through an operation.
#include "TundoCoreNetwork/TundoAuthApi.h"
#include "TundoCoreNetwork/TundoLocationApi.h"
#include "TundoCoreNetwork/TundoMetaApi.h"
#include "TundoCoreNetwork/TundoNotificationsApi.h"
#include "TundoCoreNetwork/TundoPushApi.h"
#include "TundoCoreNetwork/TundoUsersApi.h"
#include "TundoCoreNetwork/TundoWebsocketApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

// All API objects share the one client of the base class, which is constructed before these
// members, so an answer or session set on api applies to each of them. GoogleTest builds a new
// fixture for each test, so call counts and stored sessions do not carry over.
class AccountApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    TundoAuthApi auth{api.client};
    TundoNotificationsApi notifications{api.client};
    TundoPushApi push{api.client};
    TundoLocationApi location{api.client};
    TundoMetaApi meta{api.client};
    TundoUsersApi users{api.client};
    TundoWebsocketApi websocket{api.client};
};

} // namespace

TEST_F(AccountApiAnswers, TheDataExportReturnsTheAnswersBytesUnread) {
    // This would be a refusal in the other operations. The export must hand it back as plain data,
    // without looking at "ok" or "error".
    const std::string envelope = R"({"ok":false,"error":{"code":"export_failed","message":"No"}})";
    api.answerAlways(200, envelope);
    EXPECT_EQ(run(users.exportData()), envelope);

    // The explicit length keeps all six bytes. Built from the literal alone, the string would end
    // at the zero byte after four.
    const std::string zip("PK\x03\x04\x00\xff", 6);
    api.answerAlways(200, zip);
    EXPECT_EQ(run(users.exportData()), zip);

    // An empty answer is a valid export of no bytes, not a missing one.
    api.answerAlways(204, "");
    EXPECT_EQ(run(users.exportData()), "");
}

TEST_F(AccountApiAnswers, TheDataExportFailsWithTheClientsOwnErrorsNeverApiException) {
    api.storeSession("live");
    api.answerAlways(404, R"({"error":{"code":"not_here","message":"Gone"}})");
    try {
        run(users.exportData());
        // Reached just when the call returns normally. An exception of a type other than
        // NetworkError is not caught here and fails the test by itself.
        ADD_FAILURE() << "no failure";
    } catch (const NetworkError& e) {
        EXPECT_EQ(e.kind(), NetworkError::Kind::http);
        EXPECT_EQ(e.statusCode(), 404);
        // The body is kept as received, so its error code is still there for the caller even
        // though it was not turned into an ApiException.
        EXPECT_EQ(e.body(), R"({"error":{"code":"not_here","message":"Gone"}})");
    }

    // A 401 naming another code leaves the session alone; one without a code ends it.
    api.answerAlways(401, R"({"error":{"code":"mfa_required","message":"Code needed"}})");
    EXPECT_THROW(run(users.exportData()), NetworkError);
    // The count runs through the whole test, so 0 here also covers the earlier 404, and the 1
    // further down comes from the second 401 alone.
    EXPECT_EQ(api.unauthorizedCalls, 0);
    EXPECT_EQ(api.storedSession(), "live");
    api.answerAlways(401, "");
    EXPECT_THROW(run(users.exportData()), NetworkError);
    EXPECT_EQ(api.unauthorizedCalls, 1);
    EXPECT_EQ(api.storedSession(), std::nullopt);

    // From here on the transport fails with this stored exception in place of an answer. It has to
    // reach the caller with its type unchanged, not wrapped in a NetworkError.
    api.transport->failure = std::make_exception_ptr(TransportError(TransportError::Kind::offline, "refused"));
    EXPECT_THROW(run(users.exportData()), TransportError);
}

TEST_F(AccountApiAnswers, PushFlagsKeepTheServersKeysAndAcceptOnlyBooleans) {
    // The keys mix three styles on purpose. They are data in a map, so the conversion applied to
    // record fields must leave them alone.
    api.answerAlways(200, R"({"ok":true,"data":{"chatMessages":true,"task_updates":false,"Mixed_Case":true}})");
    const PushFlags expected = {{"chatMessages", true}, {"task_updates", false}, {"Mixed_Case", true}};
    EXPECT_EQ(run(push.getSettings()), expected);

    api.answerAlways(200, R"({"ok":true,"data":{}})");
    EXPECT_TRUE(run(push.getSettings()).empty());

    // A number, a text, a null and a list in place of the object. None of them is coerced into a
    // flag, and one bad entry refuses the whole map.
    for (const char* body : {R"({"ok":true,"data":{"chatMessages":1}})", R"({"ok":true,"data":{"chatMessages":"true"}})",
                             R"({"ok":true,"data":{"chatMessages":null}})", R"({"ok":true,"data":[true]})"}) {
        SCOPED_TRACE(body);
        api.answerAlways(200, body);
        // Just the prefix is compared, which leaves the wording of the decoder's own message free
        // to change.
        EXPECT_TRUE(refusalOf(push.getSettings()).starts_with("decoding: "));
    }
}

TEST_F(AccountApiAnswers, ReadsIntoMutationStatusKeepOnlyItsMembers) {
    // Functions are stored instead of tasks because each read is run three times and a Task is
    // used up by running it; calling read() makes a new one. The lambdas capture by reference,
    // which holds because they are called within this test.
    const std::vector<std::pair<const char*, std::function<Task<MutationStatus>()>>> reads = {
        {"listDevices", [&] { return push.listDevices(); }},
        {"getStats", [&] { return push.getStats(); }},
        {"lookupLocation", [&] { return location.lookupLocation("Verdun"); }},
        {"listLocales", [&] { return meta.listLocales(); }},
        {"getPreferences", [&] { return notifications.getPreferences(); }},
        {"checkUsernameAvailable", [&] { return users.checkUsernameAvailable("ann"); }},
        {"onlineUsers", [&] { return websocket.onlineUsers(); }},
        {"status", [&] { return websocket.status(); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        api.answerAlways(200, R"({"ok":true,"data":{"devices":[{"token":"t"}],"locales":["fr-CA"],"total":3}})");
        // The devices, locales and total in the answer have no member in MutationStatus and are
        // dropped without a fault, so the result equals an empty status. A caller cannot get those
        // values from these reads.
        EXPECT_EQ(run(read()), MutationStatus{});

        // "available" is dropped as well, while "saved" beside it is kept.
        api.answerAlways(200, R"({"ok":true,"data":{"saved":true,"available":false}})");
        EXPECT_EQ(run(read()).saved, true);

        // A member of MutationStatus with another type fails the answer.
        api.answerAlways(200, R"({"ok":true,"data":{"saved":"yes"}})");
        EXPECT_TRUE(refusalOf(read()).starts_with("decoding: "));
    }
}

TEST_F(AccountApiAnswers, AnOperationReportsEveryRefusalAsApiException) {
    struct Case {
        int status;
        std::string body;
        // Code and message joined by ": ". Empty marks an answer that cannot be decoded, where
        // just the start of the text is checked.
        std::string refusal;
    };
    // Success without data, or with null data, is refused too. The 409 carries a code but no
    // message, and then both are replaced: the code by one made from the status, the message by a
    // general one. The 422 shows that an error nested under "detail" is found. A 503 whose body is
    // not JSON still gets a readable message.
    const std::vector<Case> cases = {
        {200, R"({"ok":true})", "unknown: Unknown error"},
        {200, R"({"ok":true,"data":null})", "unknown: Unknown error"},
        {200, R"({"ok":false,"error":{"code":"email_not_verified","message":"Verify your e-mail first"}})",
         "email_not_verified: Verify your e-mail first"},
        {409, R"({"error":{"code":"already_blocked"}})", "http_409: Something went wrong. Please try again."},
        {422, R"({"detail":{"error":{"code":"bad_user","message":"No such user"}}})", "bad_user: No such user"},
        {503, "<html>down</html>", "server_error: The server ran into a problem. Please try again in a moment."},
        {200, "not json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        api.answerAlways(c.status, c.body);
        const std::string refusal = refusalOf(users.blockUser("u1"));
        if (c.refusal.empty()) EXPECT_TRUE(refusal.starts_with("decoding: ")) << refusal;
        else EXPECT_EQ(refusal, c.refusal);
    }
}

// An expired session is cleared as part of the operation, so once the caller holds the exception
// the stored session is already gone and the handler has run once.
TEST_F(AccountApiAnswers, ASessionEndingRefusalEndsTheSessionBeforeTheCallerSeesIt) {
    api.storeSession("live");
    api.answerAlways(401, R"({"ok":false,"error":{"code":"session_expired","message":"Sign in again"}})");
    EXPECT_EQ(refusalOf(users.getMe()), "session_expired: Sign in again");
    EXPECT_EQ(api.unauthorizedCalls, 1);
    EXPECT_EQ(api.storedSession(), std::nullopt);
}

TEST_F(AccountApiAnswers, ASignInAskingForASecondFactorIsAnOrdinaryAnswer) {
    // The request for a second factor arrives as a success, so the caller has to look at
    // twoFactorRequired before treating the sign-in as complete. The null user id decodes to an
    // absent one.
    api.answerAlways(
        200, R"({"ok":true,"data":{"two_factor_required":true,"two_factor_challenge":"ch-1","user_id":null}})");
    const AuthSessionSummary summary = run(auth.login({"ann", "pw"}));
    EXPECT_EQ(summary.twoFactorRequired, true);
    EXPECT_EQ(summary.twoFactorChallenge, "ch-1");
    EXPECT_EQ(summary.userId, std::nullopt);
    // The operation itself neither stores nor clears a session.
    EXPECT_EQ(api.storedSession(), std::nullopt);
    EXPECT_EQ(api.unauthorizedCalls, 0);
}

TEST_F(AccountApiAnswers, ATaskTakesItsArgumentsAlongAndRunsWhenAwaited) {
    api.answerAlways(200, R"({"ok":true,"data":{"saved":true}})");
    // The lambda is called at once, so id and note are destroyed before the task runs. The task
    // must therefore own copies; references to its arguments would dangle by the time the request
    // is built.
    Task<MutationStatus> later = [&] {
        std::string id = "h/1";
        std::string note = "Great with gardens";
        return users.setSavedHelperNote(id, note);
    }();
    // Creating the task sends nothing. The request goes out when the task is run below.
    EXPECT_TRUE(api.transport->requests.empty());
    EXPECT_EQ(run(std::move(later)).saved, true);
    // Ends the test if nothing was sent, before the last request is examined.
    ASSERT_EQ(api.transport->requests.size(), 1u);
    // The slash in "h/1" is escaped as %2F. Left as it is, it would split the id into two path
    // segments and address something else.
    EXPECT_EQ(api.transport->last().url, "https://api.test/api/users/me/saved-helpers/h%2F1/note");
    EXPECT_EQ(api.transport->last().body, R"({"note":"Great with gardens"})");
}
