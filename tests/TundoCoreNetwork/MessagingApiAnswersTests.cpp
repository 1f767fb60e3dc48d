// Messaging and safety API operations whose answers need more than the common
// envelope rule: the e-mail domain's bare records and the client's own
// errors, the emergency operations that return one field of their answer,
// required lists, the feedback form's diagnostics, and bodies that cannot be
// written.
#include "TundoCoreNetwork/TundoAdminReportsApi.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoEmailApi.h"
#include "TundoCoreNetwork/TundoEmergencyApi.h"
#include "TundoCoreNetwork/TundoFaqApi.h"
#include "TundoCoreNetwork/TundoFeedbackApi.h"
#include "TundoCoreNetwork/TundoSupportApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tundo;
using namespace tundo::platform;

namespace {

// Drives the messaging and safety clients against canned answers and checks the record each call
// returns or the way it fails. A test sets a status and body with answerAlways, which stay in
// force until replaced, then runs a client call. Successful calls are read through run; failures
// are read as "code: message" text through refusalOf, or as a NetworkError for the e-mail client.
// The clients share one underlying client, so recorded requests, the stored session and the count
// of unauthorised calls accumulate within a test, and the order of steps matters there.
constexpr auto none = std::nullopt;

class MessagingApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    // The clients are built from api.client, which belongs to the base fixture and is therefore
    // constructed before any of them.
    TundoChatApi chat{api.client};
    TundoSupportApi support{api.client};
    TundoAdminReportsApi adminReports{api.client};
    TundoEmailApi email{api.client};
    TundoFaqApi faq{api.client};
    TundoEmergencyApi emergency{api.client};
    TundoFeedbackApi feedback{api.client};

    // The e-mail client's failure: the NetworkError it ended in.
    template <class T>
    NetworkError networkErrorOf(Task<T> task) {
        // Only NetworkError is caught. Any other exception, a TransportError for instance, leaves
        // this function and fails the test that called it.
        try {
            runBlocking(std::move(task));
        } catch (const NetworkError& e) {
            return e;
        }
        // Reached when the task finishes without a NetworkError. ADD_FAILURE is used because the
        // fatal ASSERT macros cannot appear in a function that returns a value; the error returned
        // next just lets the caller go on with its own checks.
        ADD_FAILURE() << "no NetworkError";
        return NetworkError::nonHTTPResponse();
    }
};

} // namespace

// ---- E-mail ------------------------------------------------------------------

TEST_F(MessagingApiAnswers, EmailAnswersAreBareRecordsReturnedWhateverTheirSuccessSays) {
    // A success of false is ordinary data here: the call returns the record with its message and
    // does not throw, so callers have to look at the flag themselves.
    api.answerAlways(200, R"({"success":false,"message":"Mailbox full"})");
    const EmailSendResponse sent = run(email.sendEmail({"a@b.ca", "Hi", "Body"}));
    EXPECT_EQ(sent.success, false);
    EXPECT_EQ(sent.message, "Mailbox full");

    // An envelope is not unwrapped: its keys are unknown to the record.
    api.answerAlways(200, R"({"ok":true,"data":{"count":4}})");
    EXPECT_EQ(run(email.getUnreadCount()).count, std::nullopt);
    api.answerAlways(200, R"({"count":4})");
    EXPECT_EQ(run(email.getUnreadCount()).count, 4);

    api.answerAlways(200, R"({"success":true,"account":{"_id":"ea1","email":"ann@tundo.ca","display_name":"Ann"}})");
    const EmailAccountResponse account = run(email.getAccount());
    ASSERT_TRUE(account.account.has_value());
    EXPECT_EQ(account.account->id, "ea1");
    EXPECT_EQ(account.account->displayName, "Ann");

    api.answerAlways(200, R"({"id":"m1","from_email":"b@c.ca","to":["a@b.ca","c@d.ca"],"is_read":false})");
    const EmailMessage message = run(email.getEmail("m1"));
    EXPECT_EQ(message.fromEmail, "b@c.ca");
    ASSERT_TRUE(message.to.has_value());
    // Recipients may come as one string or as an array; displayValue joins an array with a comma
    // and a space.
    EXPECT_EQ(message.to->displayValue(), "a@b.ca, c@d.ca");
    EXPECT_EQ(message.isRead, false);
}

TEST_F(MessagingApiAnswers, EmailFailuresAreTheClientsOwnErrorsNeverApiException) {
    // The body is a well-formed refusal with a code, yet the e-mail client does not interpret it
    // for the caller: the error carries the status and the untouched text.
    const std::string refusal = R"({"ok":false,"error":{"code":"not_found","message":"No such message"}})";
    api.answerAlways(404, refusal);
    NetworkError notFound = networkErrorOf(email.getEmail("m1"));
    EXPECT_EQ(notFound.kind(), NetworkError::Kind::http);
    EXPECT_EQ(notFound.statusCode(), 404);
    EXPECT_EQ(notFound.body(), refusal);

    // With status 200 the failure comes from reading the body, so the kind is decoding, not http,
    // and the raw text is kept for diagnosis.
    api.answerAlways(200, "<html>not json</html>");
    NetworkError notJson = networkErrorOf(email.deleteEmail("m1"));
    EXPECT_EQ(notJson.kind(), NetworkError::Kind::decoding);
    EXPECT_EQ(notJson.body(), "<html>not json</html>");

    // One bad recipient list fails the whole folder page.
    api.answerAlways(200, R"({"success":true,"emails":[{"id":"m1","to":"a@b.ca"},{"id":"m2","to":7}]})");
    NetworkError badPage = networkErrorOf(email.getInbox(1, 50, "inbox"));
    EXPECT_EQ(badPage.kind(), NetworkError::Kind::decoding);
    EXPECT_NE(badPage.underlyingDescription().find("Email recipients must be a string or an array of strings"),
              std::string::npos)
        << badPage.underlyingDescription();

    // A failure below HTTP has no status or body and reaches the caller as the original
    // TransportError. That is why this check uses run and not networkErrorOf.
    api.transport->failure = std::make_exception_ptr(TransportError(TransportError::Kind::timeout, "timed out"));
    EXPECT_THROW(run(email.getAccount()), TransportError);
}

TEST_F(MessagingApiAnswers, AnEmailBodyThatCannotBeWrittenFailsWithTheEncodersErrorBeforeAnythingIsSent) {
    api.answerAlways(200, R"({"success":true})");
    // The byte E9 opens a three-byte UTF-8 sequence but a quote follows it in the written body, so
    // the subject is not valid UTF-8. A good answer is prepared beforehand, so the call would
    // succeed if the text were let through.
    EXPECT_THROW(run(email.sendEmail({"a@b.ca", "Caf\xe9", "Body"})), EncodingError);
    EXPECT_TRUE(api.transport->requests.empty());
}

// The caller sees a 401 in all three steps; what differs is the side effect. A body naming
// mfa_required leaves the session alone, while session_expired or an empty body clears it and
// raises the count of unauthorised calls.
TEST_F(MessagingApiAnswers, AnEmailUnauthorisedAnswerEndsTheSessionUnlessItNamesAnotherCode) {
    api.storeSession("live");
    api.answerAlways(401, R"({"error":{"code":"mfa_required","message":"Code needed"}})");
    EXPECT_EQ(networkErrorOf(email.getUnreadCount()).statusCode(), 401);
    EXPECT_EQ(api.unauthorizedCalls, 0);
    EXPECT_EQ(api.storedSession(), "live");

    api.answerAlways(401, R"({"error":{"code":"session_expired","message":"Sign in again"}})");
    EXPECT_EQ(networkErrorOf(email.getUnreadCount()).statusCode(), 401);
    EXPECT_EQ(api.unauthorizedCalls, 1);
    EXPECT_EQ(api.storedSession(), std::nullopt);

    // The previous step cleared the session, so a new one is stored; otherwise the final check for
    // nullopt would pass without showing anything. The count is cumulative, hence 2.
    api.storeSession("again");
    api.answerAlways(401, "");
    EXPECT_EQ(networkErrorOf(email.markRead("m1", true)).statusCode(), 401);
    EXPECT_EQ(api.unauthorizedCalls, 2);
    EXPECT_EQ(api.storedSession(), std::nullopt);
}

// ---- Emergency ---------------------------------------------------------------

TEST_F(MessagingApiAnswers, AddingAContactReturnsTheContactItself) {
    api.answerAlways(200, R"({"ok":true,"data":{"contact":{"_id":"c1","name":"Ann","email":"a@x.ca","phone":null}}})");
    const EmergencyContact added = run(emergency.addContact({"Ann", "a@x.ca", none, none}));
    // The null phone ends up the same as a field that was not sent. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(added, (EmergencyContact{"c1", "Ann", "a@x.ca", none, none, none}));

    // The place where the answer falls short decides the error. With data present but no usable
    // contact in it, decoding fails; with no data at all, the error is "unknown"; an explicit
    // refusal keeps the server's code and message. Prefixes are compared so that the details of
    // decoding messages stay open.
    const std::vector<std::pair<const char*, const char*>> refusals = {
        {R"({"ok":true,"data":{}})", "decoding: "},
        {R"({"ok":true,"data":{"contact":{"name":"Ann"}}})", "decoding: "},
        {R"({"ok":true})", "unknown: Unknown error"},
        {R"({"ok":false,"error":{"code":"limit","message":"Five contacts at most"}})", "limit: Five contacts at most"},
    };
    for (const auto& [body, refusal] : refusals) {
        SCOPED_TRACE(body);
        api.answerAlways(200, body);
        EXPECT_TRUE(refusalOf(emergency.addContact({"Ann", "a@x.ca", none, none})).starts_with(refusal));
    }
}

TEST_F(MessagingApiAnswers, RaisingAnAlertReturnsTheAlertOrOneWithNothingKnown) {
    api.answerAlways(200, R"({"ok":true,"data":{"alert":{"alert_id":"al1","status":"active","contacts_notified":2}}})");
    const EmergencyAlertRef raised = run(emergency.triggerAlert({"panic", none, none, none, none}));
    EXPECT_EQ(raised, (EmergencyAlertRef{"al1", none, "active", none, 2, none, none}));

    // Here a missing or null alert is not an error, unlike a missing contact when adding one. The
    // third body puts the alert's fields directly under data, where they are not looked for, so
    // its id al1 does not show up in the result.
    for (const char* body : {R"({"ok":true,"data":{}})", R"({"ok":true,"data":{"alert":null}})",
                             R"({"ok":true,"data":{"alert_id":"al1","status":"active"}})"}) {
        SCOPED_TRACE(body);
        api.answerAlways(200, body);
        EXPECT_EQ(run(emergency.triggerAlert({"panic", none, none, none, none})), EmergencyAlertRef{});
    }

    // Leniency ends at absence: an alert that is present but is a string fails to decode, and an
    // answer without data is still refused.
    api.answerAlways(200, R"({"ok":true,"data":{"alert":"al1"}})");
    EXPECT_TRUE(refusalOf(emergency.triggerAlert({"panic", none, none, none, none})).starts_with("decoding: "));
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(emergency.triggerAlert({"panic", none, none, none, none})), "unknown: Unknown error");
}

TEST_F(MessagingApiAnswers, ContactAndAlertListsAreRequiredAndMayBeEmpty) {
    api.answerAlways(200, R"({"ok":true,"data":{"contacts":[]}})");
    EXPECT_TRUE(run(emergency.listContacts()).contacts.empty());
    // An alert with no fields at all is a valid list element, equal to a default
    // EmergencyAlertRef.
    api.answerAlways(200, R"({"ok":true,"data":{"alerts":[{}]}})");
    EXPECT_EQ(run(emergency.listAlerts()).alerts, std::vector<EmergencyAlertRef>{EmergencyAlertRef{}});

    api.answerAlways(200, R"({"ok":true,"data":{}})");
    EXPECT_TRUE(refusalOf(emergency.listContacts()).starts_with("decoding: "));
    // Bo has no email, and that one incomplete contact fails the whole list, including the valid
    // entry before it.
    api.answerAlways(200, R"({"ok":true,"data":{"contacts":[{"name":"Ann","email":"a@x.ca"},{"name":"Bo"}]}})");
    EXPECT_TRUE(refusalOf(emergency.listContacts()).starts_with("decoding: "));
}

TEST_F(MessagingApiAnswers, ANonFiniteCoordinateEndsTheCallBeforeAnythingIsSent) {
    // JSON has no way to write NaN or infinity, so these bodies cannot be encoded. The failure
    // arrives as an "unknown: " refusal, where the e-mail client lets the EncodingError itself
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    api.answerAlways(200, R"({"ok":true,"data":{}})");
    EXPECT_TRUE(refusalOf(emergency.updateAlertLocation("al1", nan, -73.6)).starts_with("unknown: "));
    EXPECT_TRUE(refusalOf(emergency.updateAlertLocation("al1", 45.5, -inf)).starts_with("unknown: "));
    EXPECT_TRUE(refusalOf(emergency.triggerAlert({"panic", none, inf, none, none})).starts_with("unknown: "));
    // Covers the three calls together: none of them reached the transport.
    EXPECT_TRUE(api.transport->requests.empty());
}

// ---- Chat, support, moderation and FAQ ---------------------------------------

TEST_F(MessagingApiAnswers, AnOkAnswerWithoutDataFailsAlsoWhereTheCallerSkipsTheRecord) {
    // The operations return different record types, so each is wrapped in a coroutine that drops
    // its result and returns a string, which lets one loop treat them alike. The entries are
    // functions, not tasks, because the loop needs a new task per answer. The lambdas' captures
    // live in the lambda objects and not in the coroutine frames, so this vector must outlive the
    // running tasks, as it does here.
    const std::vector<std::pair<const char*, std::function<Task<std::string>()>>> calls = {
        {"markRead", [&]() -> Task<std::string> { co_await chat.markRead("c1"); co_return "ok"; }},
        {"sendTyping", [&]() -> Task<std::string> { co_await chat.sendTyping("c1"); co_return "ok"; }},
        {"replyToTicket", [&]() -> Task<std::string> { co_await support.replyToTicket("t1", "x"); co_return "ok"; }},
        {"dismiss", [&]() -> Task<std::string> { co_await adminReports.dismiss("r1"); co_return "ok"; }},
        {"getFaq", [&]() -> Task<std::string> { co_await faq.getFaq(none, none); co_return "ok"; }},
        {"submitFeedback",
         [&]() -> Task<std::string> {
             co_await feedback.submitFeedback({"bug", "m", none, none, false, {}}, none);
             co_return "ok";
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // A missing data key and a null one are treated alike, even though these callers never use
        // the record; success needs data to be there.
        for (const char* body : {R"({"ok":true})", R"({"ok":true,"data":null})"}) {
            api.answerAlways(200, body);
            EXPECT_EQ(refusalOf(call()), "unknown: Unknown error");
        }
        api.answerAlways(200, R"({"ok":false,"error":{"code":"nope","message":"Not now"}})");
        EXPECT_EQ(refusalOf(call()), "nope: Not now");
        // An error object lacking its message does not decode.
        api.answerAlways(200, R"({"ok":false,"error":{"code":"nope"}})");
        EXPECT_TRUE(refusalOf(call()).starts_with("decoding: "));
    }
}

TEST_F(MessagingApiAnswers, WriteAnswersKeepOnlyWhatMutationStatusKnows) {
    // The url and file_id are not members of MutationStatus, so they are dropped and the result
    // equals a default one. A caller that needs the uploaded file's address cannot get it from
    // this return value.
    api.answerAlways(200, R"({"ok":true,"data":{"url":"https://cdn/x.jpg","file_id":"f1"}})");
    EXPECT_EQ(run(chat.uploadChatFile("x.jpg", "image/jpeg", "j")), MutationStatus{});
    EXPECT_EQ(run(feedback.submitFeedback({"bug", "m", none, none, false, {}}, none)), MutationStatus{});
    api.answerAlways(200, R"({"ok":true,"data":{"changed":true}})");
    EXPECT_EQ(run(adminReports.liftRestriction("r9")).changed, true);
}

TEST_F(MessagingApiAnswers, TheReportListNeedsItsReportsAndHandsTheCursorBack) {
    api.answerAlways(200, R"({"ok":true,"data":{"reports":[{"id":"r1","status":"pending"}],"next_cursor":"c2"}})");
    const CommunityReportsList list = run(adminReports.listReports("pending", none, none, none, none, none, 0, 1, 100));
    // Ends the test on a wrong count, since the next line reads element 0.
    ASSERT_EQ(list.reports.size(), 1u);
    EXPECT_EQ(list.reports[0].id, "r1");
    EXPECT_EQ(list.nextCursor, "c2");

    // A cursor alone does not make a page: without the reports key the answer fails to decode and
    // does not count as an empty page.
    api.answerAlways(200, R"({"ok":true,"data":{"next_cursor":"c2"}})");
    EXPECT_TRUE(
        refusalOf(adminReports.listReports(none, none, none, none, none, none, 0, 1, 100)).starts_with("decoding: "));
    api.answerAlways(403, "");
    // The ten characters compared are exactly "forbidden:", the code derived from status 403 when
    // the body is empty. The message after it is left open.
    EXPECT_EQ(refusalOf(adminReports.listReports(none, none, none, none, none, none, 0, 1, 100)).substr(0, 10),
              "forbidden:");
}

TEST_F(MessagingApiAnswers, TheFaqKeepsAbsentListsAbsent) {
    api.answerAlways(200, R"({"ok":true,"data":{}})");
    // Absent lists come back as nullopt, while the empty categories array further down comes back
    // as a list with no elements. Callers can thus tell "not sent" from "none".
    EXPECT_EQ(run(faq.getFaq(none, none)), (FaqEnvelope{none, none}));

    api.answerAlways(200, R"({"ok":true,"data":{"items":[{"_id":"f1","question":"Fees?"}],"categories":[]}})");
    const FaqEnvelope faqs = run(faq.getFaq(none, none));
    EXPECT_EQ(faqs.items, (std::vector<FaqItemDto>{{"f1", "Fees?", none, none}}));
    EXPECT_EQ(faqs.categories, std::vector<std::string>{});

    api.answerAlways(200, R"({"ok":true,"data":{"items":[{"question":3}]}})");
    EXPECT_TRUE(refusalOf(faq.getFaq(none, none)).starts_with("decoding: "));
}

// Two identical messages produce two requests with equal bodies, and the second carries no
// Idempotency-Key. Nothing on the client side merges repeats, so a caller that retries may send
// the message twice.
TEST_F(MessagingApiAnswers, RepeatedCallsAreNewRequests) {
    api.answerAlways(200, R"({"ok":true,"data":{"message_id":"m1"}})");
    run(chat.sendMessage("c1", {"Hi", none, none}));
    run(chat.sendMessage("c1", {"Hi", none, none}));
    ASSERT_EQ(api.transport->requests.size(), 2u);
    EXPECT_EQ(api.transport->requests[0].body, api.transport->requests[1].body);
    EXPECT_FALSE(api.transport->requests[1].headers.contains("Idempotency-Key"));
}

// ---- Feedback ----------------------------------------------------------------

namespace {

// The content of one text part of a multipart body.
std::optional<std::string> formField(const std::string& body, const std::string& name) {
    // The pattern includes the blank line that ends the part's headers, so it matches only a part
    // whose disposition is its last header and has no filename. File parts are not found this way.
    const std::string head = "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n";
    const auto start = body.find(head);
    if (start == std::string::npos) return std::nullopt;
    const auto from = start + head.size();
    // The content runs up to the line break and two dashes that open the next boundary. If no
    // boundary follows, the subtraction still yields a huge length and substr stops at the end of
    // the body. A value that itself contains a line break followed by two dashes would be cut
    // short.
    return body.substr(from, body.find("\r\n--", from) - from);
}

} // namespace

TEST_F(MessagingApiAnswers, DiagnosticsTravelAsCompactJsonWithSortedKeysAndEscapedSlashes) {
    api.answerAlways(200, R"({"ok":true,"data":{}})");
    const std::map<std::string, std::string> diagnostics = {
        {"os", "iOS/17"},   {"build", "42"},          {"path", "a\\b"},  {"note", "say \"hi\"\n\tbye\x01"},
        {"Zone", "Montréal"}, {"", "empty key"},
    };
    run(feedback.submitFeedback({"bug", "m", none, none, true, diagnostics}, none));
    // Guards the next line, which reads the last recorded request.
    ASSERT_EQ(api.transport->requests.size(), 1u);
    EXPECT_EQ(formField(*api.transport->last().body, "diagnostics"),
              R"({"":"empty key","Zone":"Montréal","build":"42","note":"say \"hi\"\n\tbye\u0001","os":"iOS\/17","path":"a\\b"})");
}

TEST_F(MessagingApiAnswers, DiagnosticsThatAreNotUtf8FailBeforeAnythingIsSent) {
    api.answerAlways(200, R"({"ok":true,"data":{}})");
    // The bytes FF and FE never occur in UTF-8. The error surfaces as EncodingError itself, not as
    // a refusal, so a caller that handles only API errors would not catch it.
    EXPECT_THROW(run(feedback.submitFeedback({"bug", "m", none, none, false, {{"device", "\xff\xfe"}}}, none)),
                 EncodingError);
    // Keys are held to the same rule as values: C3 opens a two-byte sequence, and no continuation
    // byte follows it.
    EXPECT_THROW(run(feedback.submitFeedback({"bug", "m", none, none, false, {{"\xc3", "x"}}}, none)),
                 EncodingError);
    EXPECT_TRUE(api.transport->requests.empty());
}

TEST_F(MessagingApiAnswers, ARefusedFeedbackUploadIsAnApiException) {
    // The body is plain text, not an envelope, so the code is built from the status as http_413
    // and the message is a generic sentence. The server's wording does not reach the caller.
    api.answerAlways(413, "Request Entity Too Large");
    const FeedbackAttachment movie{"big.mov", "video/quicktime", std::string(1000, 'x')};
    EXPECT_EQ(refusalOf(feedback.submitFeedback({"bug", "m", none, none, false, {}}, movie)),
              "http_413: Something went wrong. Please try again.");
}
