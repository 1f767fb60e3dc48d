// Every operation of the messaging and safety API clients against a transport
// that answers each request with the same refusal: what goes out (method,
// path as sent, query, body, extra headers) and that the refusal comes back
// as the ApiException of the wrapper, or, for the e-mail domain's bare
// records, decodes as a value.

// Rows name only the members they are about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoAdminReportsApi.h"
#include "TundoCoreNetwork/TundoChatApi.h"
#include "TundoCoreNetwork/TundoEmailApi.h"
#include "TundoCoreNetwork/TundoEmergencyApi.h"
#include "TundoCoreNetwork/TundoFaqApi.h"
#include "TundoCoreNetwork/TundoFeedbackApi.h"
#include "TundoCoreNetwork/TundoSupportApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::FilePart;
using tundo::testing::Form;
using tundo::testing::Json;
using tundo::testing::NoBody;

// Holds one client for each interface in the table, so that a single row type, OperationRow<Apis>,
// can carry calls on different clients. The expressions in the rows name these members directly:
// renaming a member means changing its rows, and a new interface needs a member here before a row
// can call it.
struct Apis {
    // The same shared NetworkClient goes to the seven clients, so whichever member a row calls,
    // its request leaves through the one client passed in here. The initialisers follow the order
    // of the members below, which is the order C++ constructs them in whatever the list says.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : chat(client), support(client), adminReports(client), email(client), faq(client), emergency(client),
          feedback(client) {}
    // Path arguments are percent-encoded as one segment: "a/b" goes out as a%2Fb and ".." as
    // %2E%2E, so an id can neither add a segment nor climb out of the path. Query values are
    // encoded too, so "u 1&x=y" stays one value, u%201%26x%3Dy, and adds no parameter x. Numbers
    // pass unclamped, as page=-2 shows. The upload rows build their bytes with an explicit length
    // of 3, because the third byte is zero and a plain C string would end before it.
    TundoChatApi chat;
    // The id "t?1#2" must go out as t%3F1%232, since a bare ? would start the query and a bare #
    // the fragment, and the /reply suffix or the id itself would be cut off. An empty reply is
    // still written as {"message":""} rather than dropped. In the longer reply the C++ argument
    // holds a real line break, while the raw string of the expected body holds the two characters
    // of its JSON escape.
    TundoSupportApi support;
    // listReports takes six optional filters and then three numbers. A filter given as none is
    // left out, while "" is sent as analysis_failed= with no value. The numbers are sent even when
    // they are 0 or negative, as in min_distinct_reporters=0 and per_page=-5. A comma-separated
    // target_type stays one value, its comma written as %2C. The moderation actions differ only in
    // the last path segment and post an empty JSON object, not an empty body.
    TundoAdminReportsApi adminReports;
    // These rows end in true, unlike those of the other clients, because the answer is decoded
    // straight into a record with no wrapper around it to raise ApiException. A new e-mail row has
    // to spell out the empty headers and the false before it to reach that last position. markRead
    // also differs from the chat operation of the same name: it takes the wanted state and sends
    // it, so false posts {"is_read":false}, where the chat one posts no body.
    TundoEmailApi email;
    // Either filter can be sent without the other. Spaces become %20 and a plus becomes %2B, so
    // "c++ refund" goes out as c%2B%2B%20refund; a bare plus would be read as a space by servers
    // that decode queries as form data.
    TundoFaqApi faq;
    // Optional members that are absent leave no key in the body, while an empty phone is sent as
    // "". An alert may carry lat without lng, as the row with 45.5 shows, but updateAlertLocation
    // sends both. resolveAlert takes key and value pairs instead of a fixed record, and an empty
    // set still posts {}.
    TundoEmergencyApi emergency;
    // The body is multipart, with {b} in the expected text marking the place of the boundary. A
    // subject or rating of none drops its part, while "" and 0 keep theirs. The diagnostics are
    // one JSON part with sorted keys, so os given before build comes out after it. In the file
    // name, quotes turn into underscores and line breaks disappear: my "shot"\r\n.png becomes my
    // _shot_.png. Otherwise the name could close its quoted header value or begin a new header
    // line.
    TundoFeedbackApi feedback;
};

// The table is constexpr, so no request is sent while it is built: a row holds a call to be run
// later against an Apis. Commas in braced arguments, as in startConversation({"u2", none}), do not
// split the macro argument because the parentheses of the call enclose them.
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;

// Stands for an argument that is not given, which is not the same as an empty or zero one.
// getFaq("billing", none) sends category=billing alone, while getFaq(none, "") sends q= with an
// empty value.
constexpr auto none = std::nullopt;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Chat.
        {"TundoChatApi", "listConversations", CALL(chat.listConversations(none, none)), "GET",
         "/api/chat/conversations"},
        {"TundoChatApi", "listConversations", CALL(chat.listConversations(50, none)), "GET",
         "/api/chat/conversations", {"limit=50"}},
        {"TundoChatApi", "listConversations", CALL(chat.listConversations(20, -2)), "GET",
         "/api/chat/conversations", {"limit=20", "page=-2"}},
        {"TundoChatApi", "conversationExistsWith", CALL(chat.conversationExistsWith("u 1&x=y")), "GET",
         "/api/chat/conversations/exists", {"other_user_id=u%201%26x%3Dy"}},
        {"TundoChatApi", "conversationExistsWith", CALL(chat.conversationExistsWith("")), "GET",
         "/api/chat/conversations/exists", {"other_user_id="}},
        {"TundoChatApi", "startConversation", CALL(chat.startConversation({"u2", none})), "POST",
         "/api/chat/conversations", {}, Json(R"({"other_user_id":"u2"})")},
        {"TundoChatApi", "startConversation", CALL(chat.startConversation({"u2", "t9"})), "POST",
         "/api/chat/conversations", {}, Json(R"({"other_user_id":"u2","task_id":"t9"})")},
        {"TundoChatApi", "getMessages", CALL(chat.getMessages("abc")), "GET", "/api/chat/conversations/abc/messages"},
        {"TundoChatApi", "getMessages", CALL(chat.getMessages("a/b")), "GET",
         "/api/chat/conversations/a%2Fb/messages"},
        {"TundoChatApi", "sendMessage", CALL(chat.sendMessage("c1", {"Hi \"there\"", none, none})), "POST",
         "/api/chat/conversations/c1/messages", {}, Json(R"({"text":"Hi \"there\""})")},
        {"TundoChatApi", "sendMessage",
         CALL(chat.sendMessage("c1", {"", "image", std::vector<std::string>{"u/p.jpg"}})), "POST",
         "/api/chat/conversations/c1/messages", {}, Json(R"({"text":"","type":"image","attachments":["u/p.jpg"]})")},
        {"TundoChatApi", "markRead", CALL(chat.markRead("c 1")), "POST", "/api/chat/conversations/c%201/mark-read"},
        {"TundoChatApi", "getUnreadCount", CALL(chat.getUnreadCount()), "GET", "/api/chat/unread-count"},
        {"TundoChatApi", "sendTyping", CALL(chat.sendTyping("..")), "POST", "/api/chat/conversations/%2E%2E/typing"},
        {"TundoChatApi", "uploadChatFile",
         CALL(chat.uploadChatFile("photo.jpg", "image/jpeg", std::string("\xff\xd8\x00", 3))), "POST",
         "/api/chat/upload", {}, FilePart("file", "photo.jpg", "image/jpeg", std::string_view("\xff\xd8\x00", 3))},
        {"TundoChatApi", "uploadChatFile", CALL(chat.uploadChatFile("", "x/unknown", "")), "POST", "/api/chat/upload",
         {}, FilePart("file", "", "x/unknown", "")},

        // Support tickets.
        {"TundoSupportApi", "listTickets", CALL(support.listTickets()), "GET", "/api/support/tickets"},
        {"TundoSupportApi", "getTicket", CALL(support.getTicket("t1")), "GET", "/api/support/tickets/t1"},
        {"TundoSupportApi", "getTicket", CALL(support.getTicket("t?1#2")), "GET", "/api/support/tickets/t%3F1%232"},
        {"TundoSupportApi", "replyToTicket", CALL(support.replyToTicket("t1", "")), "POST",
         "/api/support/tickets/t1/reply", {}, Json(R"({"message":""})")},
        {"TundoSupportApi", "replyToTicket", CALL(support.replyToTicket("t1", "Still \"broken\"\nÇa ne va pas")),
         "POST", "/api/support/tickets/t1/reply", {}, Json(R"({"message":"Still \"broken\"\nÇa ne va pas"})")},

        // Moderation reports.
        {"TundoAdminReportsApi", "listReports",
         CALL(adminReports.listReports(none, none, none, none, none, none, 0, 1, 100)), "GET", "/api/admin/reports",
         {"min_distinct_reporters=0", "page=1", "per_page=100"}},
        {"TundoAdminReportsApi", "listReports",
         CALL(adminReports.listReports("pending", "community_post,community_comment", "high", "spam", "true", "",
                                       3, 2, -5)),
         "GET", "/api/admin/reports",
         {"status=pending", "target_type=community_post%2Ccommunity_comment", "risk_level=high", "category=spam",
          "auto_actioned=true", "analysis_failed=", "min_distinct_reporters=3", "page=2", "per_page=-5"}},
        {"TundoAdminReportsApi", "dismiss", CALL(adminReports.dismiss("r1")), "POST", "/api/admin/reports/r1/dismiss",
         {}, Json("{}")},
        {"TundoAdminReportsApi", "warn", CALL(adminReports.warn("r1")), "POST", "/api/admin/reports/r1/warn", {},
         Json("{}")},
        {"TundoAdminReportsApi", "hide", CALL(adminReports.hide("r/1")), "POST", "/api/admin/reports/r%2F1/hide", {},
         Json("{}")},
        {"TundoAdminReportsApi", "restore", CALL(adminReports.restore("r1")), "POST", "/api/admin/reports/r1/restore",
         {}, Json("{}")},
        {"TundoAdminReportsApi", "restrict", CALL(adminReports.restrict("r1")), "POST",
         "/api/admin/reports/r1/restrict", {}, Json("{}")},
        {"TundoAdminReportsApi", "liftRestriction", CALL(adminReports.liftRestriction("r9")), "POST",
         "/api/admin/reports/r9/lift_restriction", {}, Json("{}")},
        {"TundoAdminReportsApi", "escalate", CALL(adminReports.escalate("")), "POST", "/api/admin/reports//escalate",
         {}, Json("{}")},

        // E-mail: bare records, so the refusal decodes as one.
        {"TundoEmailApi", "getAccount", CALL(email.getAccount()), "GET", "/api/email/account", {}, NoBody, {}, false,
         true},
        {"TundoEmailApi", "getInbox", CALL(email.getInbox(1, 50, "inbox")), "GET", "/api/email/inbox",
         {"page=1", "per_page=50", "folder=inbox"}, NoBody, {}, false, true},
        {"TundoEmailApi", "getInbox", CALL(email.getInbox(0, -1, "")), "GET", "/api/email/inbox",
         {"page=0", "per_page=-1", "folder="}, NoBody, {}, false, true},
        {"TundoEmailApi", "getEmail", CALL(email.getEmail("m1")), "GET", "/api/email/messages/m1", {}, NoBody, {},
         false, true},
        {"TundoEmailApi", "getEmail", CALL(email.getEmail("<m1@x>/2")), "GET", "/api/email/messages/%3Cm1%40x%3E%2F2",
         {}, NoBody, {}, false, true},
        {"TundoEmailApi", "sendEmail", CALL(email.sendEmail({"a@b.ca, c@d.ca", "Hi", "Body"})), "POST",
         "/api/email/send", {}, Json(R"({"to":"a@b.ca, c@d.ca","subject":"Hi","body":"Body"})"), {}, false, true},
        {"TundoEmailApi", "sendEmail", CALL(email.sendEmail({"", "", ""})), "POST", "/api/email/send", {},
         Json(R"({"to":"","subject":"","body":""})"), {}, false, true},
        {"TundoEmailApi", "markRead", CALL(email.markRead("m1", false)), "POST", "/api/email/messages/m1/read", {},
         Json(R"({"is_read":false})"), {}, false, true},
        {"TundoEmailApi", "markRead", CALL(email.markRead("m1", true)), "POST", "/api/email/messages/m1/read", {},
         Json(R"({"is_read":true})"), {}, false, true},
        {"TundoEmailApi", "deleteEmail", CALL(email.deleteEmail("m1")), "DELETE", "/api/email/messages/m1", {},
         NoBody, {}, false, true},
        {"TundoEmailApi", "getUnreadCount", CALL(email.getUnreadCount()), "GET", "/api/email/unread-count", {},
         NoBody, {}, false, true},

        // Help FAQ.
        {"TundoFaqApi", "getFaq", CALL(faq.getFaq(none, none)), "GET", "/api/help/faq"},
        {"TundoFaqApi", "getFaq", CALL(faq.getFaq("billing", none)), "GET", "/api/help/faq", {"category=billing"}},
        {"TundoFaqApi", "getFaq", CALL(faq.getFaq(none, "")), "GET", "/api/help/faq", {"q="}},
        {"TundoFaqApi", "getFaq", CALL(faq.getFaq("Paiement & frais", "c++ refund")), "GET", "/api/help/faq",
         {"category=Paiement%20%26%20frais", "q=c%2B%2B%20refund"}},

        // Emergency contacts and alerts.
        {"TundoEmergencyApi", "listContacts", CALL(emergency.listContacts()), "GET", "/api/emergency/contacts"},
        {"TundoEmergencyApi", "addContact", CALL(emergency.addContact({"Ann", "ann@x.ca", none, none})), "POST",
         "/api/emergency/contacts", {}, Json(R"({"name":"Ann","email":"ann@x.ca"})")},
        {"TundoEmergencyApi", "addContact", CALL(emergency.addContact({"Ann", "ann@x.ca", "", "sister"})), "POST",
         "/api/emergency/contacts", {}, Json(R"({"name":"Ann","email":"ann@x.ca","phone":"","relationship":"sister"})")},
        {"TundoEmergencyApi", "updateContact", CALL(emergency.updateContact("c/1", {"Ann", "a@x.ca", "514", none})),
         "PATCH", "/api/emergency/contacts/c%2F1", {}, Json(R"({"name":"Ann","email":"a@x.ca","phone":"514"})")},
        {"TundoEmergencyApi", "removeContact", CALL(emergency.removeContact("c1")), "DELETE",
         "/api/emergency/contacts/c1"},
        {"TundoEmergencyApi", "triggerAlert", CALL(emergency.triggerAlert({"panic", none, none, none, none})), "POST",
         "/api/emergency/alert", {}, Json(R"({"alert_type":"panic"})")},
        {"TundoEmergencyApi", "triggerAlert", CALL(emergency.triggerAlert({"panic", "Help", 45.5, none, "ag1"})),
         "POST", "/api/emergency/alert", {},
         Json(R"({"alert_type":"panic","message":"Help","lat":45.5,"agreement_id":"ag1"})")},
        {"TundoEmergencyApi", "listAlerts", CALL(emergency.listAlerts()), "GET", "/api/emergency/alerts"},
        {"TundoEmergencyApi", "resolveAlert", CALL(emergency.resolveAlert("al1", {})), "POST",
         "/api/emergency/alerts/al1/resolve", {}, Json("{}")},
        {"TundoEmergencyApi", "resolveAlert",
         CALL(emergency.resolveAlert("al1", {{"resolution_note", "resolved via app"}})), "POST",
         "/api/emergency/alerts/al1/resolve", {}, Json(R"({"resolution_note":"resolved via app"})")},
        {"TundoEmergencyApi", "updateAlertLocation", CALL(emergency.updateAlertLocation("al 1", 45.5, -73.6)), "POST",
         "/api/emergency/alerts/al%201/location", {}, Json(R"({"lat":45.5,"lng":-73.6})")},

        // Feedback: text parts in ascending order of their names, then the file.
        {"TundoFeedbackApi", "submitFeedback",
         CALL(feedback.submitFeedback({"bug", "It crashed", none, none, false, {}}, none)), "POST",
         "/api/feedback/with-attachments", {},
         Form("--{b}\r\nContent-Disposition: form-data; name=\"contact_ok\"\r\n\r\nfalse\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"diagnostics\"\r\n\r\n{}\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\nIt crashed\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nbug\r\n"
              "--{b}--\r\n")},
        {"TundoFeedbackApi", "submitFeedback",
         CALL(feedback.submitFeedback({"idea", "", "", 0, true, {{"os", "iOS 17/2"}, {"build", "42"}}},
                                      FeedbackAttachment{"my \"shot\"\r\n.png", "image/png", "PNG"})),
         "POST", "/api/feedback/with-attachments", {},
         Form("--{b}\r\nContent-Disposition: form-data; name=\"contact_ok\"\r\n\r\ntrue\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"diagnostics\"\r\n\r\n"
              R"({"build":"42","os":"iOS 17\/2"})" "\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"message\"\r\n\r\n\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"rating\"\r\n\r\n0\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"subject\"\r\n\r\n\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"type\"\r\n\r\nidea\r\n"
              "--{b}\r\nContent-Disposition: form-data; name=\"files\"; filename=\"my _shot_.png\"\r\n"
              "Content-Type: image/png\r\n\r\nPNG\r\n"
              "--{b}--\r\n")},
};

} // namespace

// Takes the whole array, so a row added to operationRows needs no test written for it. Apis is
// passed as well because the calls stored in the rows can only run against an object of that type.
TUNDO_OPERATION_TABLE_TESTS(MessagingApiOperations, Apis, operationRows);

// Checks the table itself rather than a request, so that an operation without a row does not go
// unnoticed. One operation may have several rows in succession, as listConversations has three for
// its different arguments.
TEST(MessagingApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // These strings have to match the first column of the rows letter for letter, and they stand
    // in the order of the row groups. A client added to Apis needs its name here as well as its
    // rows.
    const std::string_view apis[] = {
        "TundoChatApi", "TundoSupportApi", "TundoAdminReportsApi", "TundoEmailApi", "TundoFaqApi",
        "TundoEmergencyApi", "TundoFeedbackApi",
    };
    // Only the rows and the interface names are passed, without a client.
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
