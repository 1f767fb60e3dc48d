// Every operation of the tasks, task requests, offers, quick offers, helpers
// and schedule clients against a transport that answers each request with
// the same refusal: what goes out (method, path as sent, query, body, extra
// headers) and that the refusal comes back as the ApiException of the wrapper.

// Bodies name only the fields a row is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoOffersApi.h"
#include "TundoCoreNetwork/TundoQuickOffersApi.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"
#include "tests/TundoCoreNetwork/Support/OperationTableSuite.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

using tundo::testing::FilePart;
using tundo::testing::Json;
using tundo::testing::NoBody;

// Keeps the expected wire form of the clients as constant rows, each pairing a deferred call on an
// Apis object with the method, path, query, body and extra headers it must produce. Trailing parts
// left off a row take their defaults, while a skipped middle part needs an explicit `{}`, as in a
// row that has a body but no query. The same array feeds two consumers: the generated tests, which
// execute the rows, and the last test, which compares the rows with the known operations. Adding
// an operation therefore means adding a row in the right place, not writing a test.
struct Apis {
    // Hands the same shared client to the six members, so a row's request reaches the same
    // transport whichever client it calls. `explicit` keeps a bare client pointer from turning
    // into an Apis unnoticed.
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : tasks(client), taskRequests(client), offers(client), quickOffers(client), helpers(client),
          schedule(client) {}
    // An id must stay one path segment: "../users/me" goes out as `..%2Fusers%2Fme` and "t/1" as
    // `t%2F1`, so a slash in an id cannot lead to another endpoint. An empty id is not rejected
    // but leaves its place blank, giving `/api/tasks//close`. Doubles keep a decimal in the query
    // (43.0 becomes `lat=43.0`), while the JSON body is expected to hold 40 for 40.0. Values that
    // are set but false or zero are still sent, as `"is_urgent":false` and `limit=0` show, and an
    // empty idempotency key still produces its header.
    TundoTasksApi tasks;
    // Addresses a request by its own id, whereas `tasks.requestTask` and
    // `tasks.withdrawTaskRequest` use the id of the task. The amount differs in type as well:
    // `updateTaskRequest` sends the number 45, but `requestTask` takes a map of strings and sends
    // "45.0" as text. In an update, an amount of `none` drops the key instead of writing null, and
    // an update with nothing set still sends the body `{}`.
    TundoTaskRequestsApi taskRequests;
    // The create bodies are filled by position, in the order task, recipient, message,
    // compensation. `{"t1", none, "Counter"}` thus skips the recipient and yields `task_id` and
    // `message`; reordering the struct's fields would silently move values to other keys. A limit
    // of -1 is sent unchanged, so range checks are left to the server. Only the create carries an
    // idempotency key; accepting, declining and asking for a revision send none. Acceptance by the
    // helper has a path of its own.
    TundoOffersApi offers;
    // Cancelling is a DELETE on the offer's own path, while accepting and declining are POSTs to a
    // path below it. The status filter has three cases: `none` gives no query, an empty string
    // gives `status=`, and "pending" gives `status=pending`. In the create row the leading `none`
    // leaves out the first field, so the body starts with `to_user_id`.
    TundoQuickOffersApi quickOffers;
    // Optional filters drop out one by one and the rest keep their order: `listAvailable(none,
    // 43.6532, none, none, 25, 20)` leaves `lat`, `max_distance_km` and `limit`. The parameter's
    // type, not the literal, decides the number's form: the 50 given to `getFeeBreakdown` arrives
    // as `amount=50.0`, while the distance stays `25`. A distance of -5 passes unchecked. The keys
    // of the settings map are sent as given, so `instantBook` is not turned into the underscore
    // style of the other bodies. Opting out of the emergency role is a POST to a longer path, not
    // a DELETE.
    TundoHelpersApi helpers;
    // Dates and time zones go out as given, even when empty. The zone "Etc/GMT+5" must become
    // `Etc%2FGMT%2B5`, since a bare plus in a query is commonly read as a space. Blocking and
    // unblocking share one path and differ by method, and the DELETE carries a body because date
    // and hour appear nowhere else in the request. `toggleHour` with hour 0 and `false` sends
    // both, so zero is not mistaken for unset. The check-in history is served from
    // `/api/checkins`, outside the schedule paths.
    TundoScheduleApi schedule;
};

// The call inside names a member such as `tasks` with no object, and the table is a constant, so
// nothing is sent while the rows are built; the call runs later against an Apis. The operation's
// name stands beside it as a separate string, so a rename has to change both.
#define CALL TUNDO_API_CALL
using OperationRow = tundo::testing::OperationRow<Apis>;
// Marks an optional argument as not given, which is not the same as giving an empty one:
// `listTasks("", "", none, ...)` sends `status=` and `category=` but no `city`. `getTaskDetail` is
// the exception, as its rows expect no `agreement_id` for an empty string as well as for `none`.
// Inside a body struct it removes the key.
constexpr auto none = std::nullopt;

// The rows of each interface in the order of its operations.
constexpr OperationRow operationRows[] = {
        // Tasks.
        {"TundoTasksApi", "listTasks", CALL(tasks.listTasks("open", none, none, none, none, none, none, 10)), "GET",
         "/api/tasks", {"status=open", "limit=10"}},
        {"TundoTasksApi", "listTasks",
         CALL(tasks.listTasks("open", "garden", "Montréal", 43.0, -79.5, 5.0, "fence paint", 50)), "GET",
         "/api/tasks",
         {"status=open", "category=garden", "city=Montr%C3%A9al", "lat=43.0", "lng=-79.5", "radius_km=5.0",
          "q=fence%20paint", "limit=50"}},
        {"TundoTasksApi", "listTasks", CALL(tasks.listTasks("", "", none, 43.6532, none, none, "", 0)), "GET",
         "/api/tasks", {"status=", "category=", "lat=43.6532", "q=", "limit=0"}},
        {"TundoTasksApi", "listMyTasks", CALL(tasks.listMyTasks("open,scheduled,in_progress")), "GET",
         "/api/tasks/mine", {"status=open%2Cscheduled%2Cin_progress"}},
        {"TundoTasksApi", "listMyTasks", CALL(tasks.listMyTasks("")), "GET", "/api/tasks/mine", {"status="}},
        {"TundoTasksApi", "getTask", CALL(tasks.getTask("t1")), "GET", "/api/tasks/t1"},
        {"TundoTasksApi", "getTask", CALL(tasks.getTask("")), "GET", "/api/tasks/"},
        {"TundoTasksApi", "getTask", CALL(tasks.getTask("../users/me")), "GET", "/api/tasks/..%2Fusers%2Fme"},
        {"TundoTasksApi", "getTaskDetail", CALL(tasks.getTaskDetail("t1", none)), "GET", "/api/tasks/t1/detail"},
        {"TundoTasksApi", "getTaskDetail", CALL(tasks.getTaskDetail("t1", "")), "GET", "/api/tasks/t1/detail"},
        {"TundoTasksApi", "getTaskDetail", CALL(tasks.getTaskDetail("t1", "ag 1")), "GET", "/api/tasks/t1/detail",
         {"agreement_id=ag%201"}},
        {"TundoTasksApi", "createTask", CALL(tasks.createTask({"Paint the fence"}, "5B0E6F2A-key")), "POST",
         "/api/tasks", {}, Json(R"({"title":"Paint the fence"})"), {"Idempotency-Key: 5B0E6F2A-key"}},
        {"TundoTasksApi", "createTask",
         CALL(tasks.createTask({.title = "Mow",
                                .neighborhoodId = "n1",
                                .isUrgent = false,
                                .comp = TaskComp{.mode = "fixed", .amount = 40.0, .currency = "CAD"},
                                .estimatedMinutes = 90,
                                .scheduleSlots = std::vector<ScheduleSlotInput>{{"2025-06-01T09:00", "2025-06-01T11:00"}},
                                .autoAccept = AutoAcceptInput{true, 50.0}},
                               "")),
         "POST", "/api/tasks", {},
         Json(R"({"title":"Mow","neighborhood_id":"n1","is_urgent":false,
                  "comp":{"mode":"fixed","amount":40,"currency":"CAD"},"estimated_minutes":90,
                  "schedule_slots":[{"start_at":"2025-06-01T09:00","end_at":"2025-06-01T11:00"}],
                  "auto_accept":{"enabled":true,"max_amount":50}})"),
         {"Idempotency-Key: "}},
        {"TundoTasksApi", "patchTask",
         CALL(tasks.patchTask("t1", {.title = "Mow the lawn", .budgetMax = 60.0,
                                     .scheduleSlotsRemove = std::vector<std::string>{"s2"}})),
         "PATCH", "/api/tasks/t1", {},
         Json(R"({"title":"Mow the lawn","budget_max":60,"schedule_slots_remove":["s2"]})")},
        {"TundoTasksApi", "patchTask", CALL(tasks.patchTask("t1", {})), "PATCH", "/api/tasks/t1", {}, Json("{}")},
        {"TundoTasksApi", "deleteTask", CALL(tasks.deleteTask("t/1")), "DELETE", "/api/tasks/t%2F1"},
        {"TundoTasksApi", "closeTask", CALL(tasks.closeTask("t1")), "POST", "/api/tasks/t1/close"},
        {"TundoTasksApi", "closeTask", CALL(tasks.closeTask("")), "POST", "/api/tasks//close"},
        {"TundoTasksApi", "createBuyerOffer",
         CALL(tasks.createBuyerOffer("t1", {"h1", {.mode = "fixed", .amount = 45.0, .currency = "CAD"}, "Hi"})),
         "POST", "/api/tasks/t1/buyer-offers", {},
         Json(R"({"helper_id":"h1","comp":{"mode":"fixed","amount":45,"currency":"CAD"},"message":"Hi"})")},
        {"TundoTasksApi", "repostTask", CALL(tasks.repostTask("t1")), "POST", "/api/tasks/t1/repost"},
        {"TundoTasksApi", "requestTask", CALL(tasks.requestTask("t1", {{"message", "I can"}, {"amount", "45.0"}})),
         "POST", "/api/tasks/t1/request", {}, Json(R"({"message":"I can","amount":"45.0"})")},
        {"TundoTasksApi", "requestTask", CALL(tasks.requestTask("t1", {})), "POST", "/api/tasks/t1/request", {},
         Json("{}")},
        {"TundoTasksApi", "withdrawTaskRequest", CALL(tasks.withdrawTaskRequest("t1")), "DELETE",
         "/api/tasks/t1/request"},
        {"TundoTasksApi", "requestTaskCompletion", CALL(tasks.requestTaskCompletion("t1")), "POST",
         "/api/tasks/t1/request-completion"},
        {"TundoTasksApi", "getMatchingTasks", CALL(tasks.getMatchingTasks()), "GET", "/api/matching-tasks"},
        {"TundoTasksApi", "listTaskConversations", CALL(tasks.listTaskConversations("t1")), "GET",
         "/api/tasks/t1/conversations"},
        {"TundoTasksApi", "listTaskOffers", CALL(tasks.listTaskOffers("t1")), "GET", "/api/tasks/t1/offers"},
        {"TundoTasksApi", "uploadTaskPhoto", CALL(tasks.uploadTaskPhoto("photo.jpg", "image/jpeg", "\xff\xd8\xff")),
         "POST", "/api/tasks/upload-photo", {}, FilePart("photo", "photo.jpg", "image/jpeg", "\xff\xd8\xff")},
        {"TundoTasksApi", "getBundleSuggestions", CALL(tasks.getBundleSuggestions("t1", 5)), "GET",
         "/api/search/bundle-suggestions/t1", {"limit=5"}},
        {"TundoTasksApi", "getBundleSuggestions", CALL(tasks.getBundleSuggestions("t1", 0)), "GET",
         "/api/search/bundle-suggestions/t1", {"limit=0"}},
        {"TundoTasksApi", "claimTaskSlot", CALL(tasks.claimTaskSlot("t1", "s 2")), "POST",
         "/api/tasks/t1/slots/s%202/claim"},
        {"TundoTasksApi", "unclaimTaskSlot", CALL(tasks.unclaimTaskSlot("t1", "s2")), "POST",
         "/api/tasks/t1/slots/s2/unclaim"},

        // Task requests.
        {"TundoTaskRequestsApi", "listMyRequests", CALL(taskRequests.listMyRequests()), "GET",
         "/api/task-requests/mine"},
        {"TundoTaskRequestsApi", "acceptTaskRequest", CALL(taskRequests.acceptTaskRequest("r1")), "POST",
         "/api/task-requests/r1/accept"},
        {"TundoTaskRequestsApi", "acceptTaskRequest", CALL(taskRequests.acceptTaskRequest("")), "POST",
         "/api/task-requests//accept"},
        {"TundoTaskRequestsApi", "declineTaskRequest", CALL(taskRequests.declineTaskRequest("r1")), "POST",
         "/api/task-requests/r1/decline"},
        {"TundoTaskRequestsApi", "updateTaskRequest", CALL(taskRequests.updateTaskRequest("r1", {45.0, "Can do"})),
         "PATCH", "/api/task-requests/r1", {}, Json(R"({"amount":45,"message":"Can do"})")},
        {"TundoTaskRequestsApi", "updateTaskRequest", CALL(taskRequests.updateTaskRequest("r1", {none, "Later"})),
         "PATCH", "/api/task-requests/r1", {}, Json(R"({"message":"Later"})")},
        {"TundoTaskRequestsApi", "updateTaskRequest", CALL(taskRequests.updateTaskRequest("r1", {})), "PATCH",
         "/api/task-requests/r1", {}, Json("{}")},

        // Offers.
        {"TundoOffersApi", "listOffers", CALL(offers.listOffers(none)), "GET", "/api/offers"},
        {"TundoOffersApi", "listOffers", CALL(offers.listOffers(20)), "GET", "/api/offers", {"limit=20"}},
        {"TundoOffersApi", "listOffers", CALL(offers.listOffers(-1)), "GET", "/api/offers", {"limit=-1"}},
        {"TundoOffersApi", "createOffer", CALL(offers.createOffer({"t1", none, "Counter"}, "k-1")), "POST",
         "/api/offers", {}, Json(R"({"task_id":"t1","message":"Counter"})"), {"Idempotency-Key: k-1"}},
        {"TundoOffersApi", "createOffer",
         CALL(offers.createOffer({"t1", "u2", none, TaskComp{.mode = "hourly", .amount = 30.5}}, "k-2")), "POST",
         "/api/offers", {}, Json(R"({"task_id":"t1","to_user_id":"u2","comp":{"mode":"hourly","amount":30.5}})"),
         {"Idempotency-Key: k-2"}},
        {"TundoOffersApi", "acceptOffer", CALL(offers.acceptOffer("o1")), "POST", "/api/offers/o1/accept"},
        {"TundoOffersApi", "acceptOffer", CALL(offers.acceptOffer("")), "POST", "/api/offers//accept"},
        {"TundoOffersApi", "acceptOfferByHelper", CALL(offers.acceptOfferByHelper("o1")), "POST",
         "/api/offers/o1/accept-by-helper"},
        {"TundoOffersApi", "declineOffer", CALL(offers.declineOffer("o1")), "POST", "/api/offers/o1/decline"},
        {"TundoOffersApi", "requestRevision", CALL(offers.requestRevision("o1")), "POST",
         "/api/offers/o1/request-revision"},

        // Quick offers.
        {"TundoQuickOffersApi", "createQuickOffer", CALL(quickOffers.createQuickOffer({none, "u2", "Quick job?"}, "k")),
         "POST", "/api/quick-offers", {}, Json(R"({"to_user_id":"u2","message":"Quick job?"})"),
         {"Idempotency-Key: k"}},
        {"TundoQuickOffersApi", "acceptQuickOffer", CALL(quickOffers.acceptQuickOffer("q1")), "POST",
         "/api/quick-offers/q1/accept"},
        {"TundoQuickOffersApi", "declineQuickOffer", CALL(quickOffers.declineQuickOffer("q1")), "POST",
         "/api/quick-offers/q1/decline"},
        {"TundoQuickOffersApi", "cancelQuickOffer", CALL(quickOffers.cancelQuickOffer("q1")), "DELETE",
         "/api/quick-offers/q1"},
        {"TundoQuickOffersApi", "cancelQuickOffer", CALL(quickOffers.cancelQuickOffer("")), "DELETE",
         "/api/quick-offers/"},
        {"TundoQuickOffersApi", "listIncoming", CALL(quickOffers.listIncoming(none)), "GET",
         "/api/quick-offers/incoming"},
        {"TundoQuickOffersApi", "listIncoming", CALL(quickOffers.listIncoming("")), "GET",
         "/api/quick-offers/incoming", {"status="}},
        {"TundoQuickOffersApi", "listOutgoing", CALL(quickOffers.listOutgoing("pending")), "GET",
         "/api/quick-offers/outgoing", {"status=pending"}},
        {"TundoQuickOffersApi", "listOutgoing", CALL(quickOffers.listOutgoing(none)), "GET",
         "/api/quick-offers/outgoing"},

        // Helpers.
        {"TundoHelpersApi", "listHelpers", CALL(helpers.listHelpers(none, 20)), "GET", "/api/helpers", {"limit=20"}},
        {"TundoHelpersApi", "listHelpers", CALL(helpers.listHelpers("", 20)), "GET", "/api/helpers",
         {"category=", "limit=20"}},
        {"TundoHelpersApi", "getHelper", CALL(helpers.getHelper("h1")), "GET", "/api/helpers/h1"},
        {"TundoHelpersApi", "getHelper", CALL(helpers.getHelper("")), "GET", "/api/helpers/"},
        {"TundoHelpersApi", "setAvailability", CALL(helpers.setAvailability({})), "POST", "/api/helpers/available", {},
         Json("{}")},
        {"TundoHelpersApi", "setHelperMode", CALL(helpers.setHelperMode(false)), "POST", "/api/helpers/mode", {},
         Json(R"({"enabled":false})")},
        {"TundoHelpersApi", "setHelperMode", CALL(helpers.setHelperMode(true)), "POST", "/api/helpers/mode", {},
         Json(R"({"enabled":true})")},
        {"TundoHelpersApi", "updateListingLocation", CALL(helpers.updateListingLocation({"Laval"})), "POST",
         "/api/helpers/listing-location", {}, Json(R"({"helper_city":"Laval"})")},
        {"TundoHelpersApi", "updateListingLocation", CALL(helpers.updateListingLocation({"Laval", "QC", "n1"})),
         "POST", "/api/helpers/listing-location", {},
         Json(R"({"helper_city":"Laval","helper_region":"QC","helper_neighborhood_id":"n1"})")},
        {"TundoHelpersApi", "updateSettings", CALL(helpers.updateSettings({{"instantBook", "on"}})), "PATCH",
         "/api/helpers/settings", {}, Json(R"({"instantBook":"on"})")},
        {"TundoHelpersApi", "listAvailable", CALL(helpers.listAvailable(none, none, none, none, none, 20)), "GET",
         "/api/helpers/available", {"limit=20"}},
        {"TundoHelpersApi", "listAvailable", CALL(helpers.listAvailable(none, 43.6532, none, none, 25, 20)), "GET",
         "/api/helpers/available", {"lat=43.6532", "max_distance_km=25", "limit=20"}},
        {"TundoHelpersApi", "listAvailable", CALL(helpers.listAvailable("Laval", 45.0, -73.75, "n 1", -5, 10)), "GET",
         "/api/helpers/available",
         {"city=Laval", "lat=45.0", "lng=-73.75", "neighborhood_id=n%201", "max_distance_km=-5", "limit=10"}},
        {"TundoHelpersApi", "listPreferred", CALL(helpers.listPreferred()), "GET", "/api/helpers/preferred"},
        {"TundoHelpersApi", "addPreferred", CALL(helpers.addPreferred("h1")), "PUT", "/api/helpers/preferred/h1"},
        {"TundoHelpersApi", "removePreferred", CALL(helpers.removePreferred("h1")), "DELETE",
         "/api/helpers/preferred/h1"},
        {"TundoHelpersApi", "suggestPreferred", CALL(helpers.suggestPreferred()), "GET",
         "/api/helpers/preferred/suggestions"},
        {"TundoHelpersApi", "rebookHelper", CALL(helpers.rebookHelper({{"helper_id", "h1"}, {"task_id", "t1"}})),
         "POST", "/api/helpers/rebook", {}, Json(R"({"helper_id":"h1","task_id":"t1"})")},
        {"TundoHelpersApi", "getMyRoles", CALL(helpers.getMyRoles()), "GET", "/api/helpers/roles"},
        {"TundoHelpersApi", "optInEmergency", CALL(helpers.optInEmergency()), "POST",
         "/api/helpers/roles/emergency-helper"},
        {"TundoHelpersApi", "optOutEmergency", CALL(helpers.optOutEmergency()), "POST",
         "/api/helpers/roles/emergency-helper/opt-out"},
        {"TundoHelpersApi", "getGuaranteeBalance", CALL(helpers.getGuaranteeBalance()), "GET",
         "/api/helpers/guarantee/balance"},
        {"TundoHelpersApi", "getGuaranteeClaim", CALL(helpers.getGuaranteeClaim()), "GET",
         "/api/helpers/guarantee/claim"},
        {"TundoHelpersApi", "getGuaranteePool", CALL(helpers.getGuaranteePool()), "GET", "/api/helpers/guarantee/pool"},
        {"TundoHelpersApi", "getFeeBreakdown", CALL(helpers.getFeeBreakdown(50, "CAD")), "GET",
         "/api/helpers/fee-breakdown", {"amount=50.0", "currency=CAD"}},
        {"TundoHelpersApi", "getFeeBreakdown", CALL(helpers.getFeeBreakdown(12.5, "")), "GET",
         "/api/helpers/fee-breakdown", {"amount=12.5", "currency="}},
        {"TundoHelpersApi", "suggestForTask", CALL(helpers.suggestForTask("t1")), "GET", "/api/helpers/suggest/t1"},
        {"TundoHelpersApi", "suggestForTask", CALL(helpers.suggestForTask("")), "GET", "/api/helpers/suggest/"},
        {"TundoHelpersApi", "listCaptains", CALL(helpers.listCaptains()), "GET", "/api/helpers/captains"},
        {"TundoHelpersApi", "listMentors", CALL(helpers.listMentors()), "GET", "/api/helpers/mentors"},
        {"TundoHelpersApi", "applyCaptain", CALL(helpers.applyCaptain()), "POST", "/api/helpers/roles/captain/apply"},

        // Schedule.
        {"TundoScheduleApi", "getMyDaySchedule", CALL(schedule.getMyDaySchedule("2025-06-02", "America/Toronto")),
         "GET", "/api/schedule/my/day", {"date=2025-06-02", "tz=America%2FToronto"}},
        {"TundoScheduleApi", "getMyDaySchedule", CALL(schedule.getMyDaySchedule("", "Etc/GMT+5")), "GET",
         "/api/schedule/my/day", {"date=", "tz=Etc%2FGMT%2B5"}},
        {"TundoScheduleApi", "getMyWeekSchedule", CALL(schedule.getMyWeekSchedule("2025-06-02", "UTC")), "GET",
         "/api/schedule/my/week", {"start_date=2025-06-02", "tz=UTC"}},
        {"TundoScheduleApi", "getHelperSchedule", CALL(schedule.getHelperSchedule("h1", "2025-06-02", "week", "UTC")),
         "GET", "/api/schedule/helper/h1", {"date=2025-06-02", "view=week", "tz=UTC"}},
        {"TundoScheduleApi", "getHelperSchedule", CALL(schedule.getHelperSchedule("", "", "", "")), "GET",
         "/api/schedule/helper/", {"date=", "view=", "tz="}},
        {"TundoScheduleApi", "bookHelperSlot",
         CALL(schedule.bookHelperSlot("h1", {none, "2025-06-02T09:00:00Z", "2025-06-02T11:00:00Z"})), "POST",
         "/api/schedule/helper/h1/book", {},
         Json(R"({"start_at":"2025-06-02T09:00:00Z","end_at":"2025-06-02T11:00:00Z"})")},
        {"TundoScheduleApi", "bookHelperSlot",
         CALL(schedule.bookHelperSlot("h1", {"t1", "2025-06-02T09:00:00Z", "2025-06-02T11:00:00Z", "See you",
                                             BookSlotComp{"fixed", 80.0, "CAD"}, "America/Toronto"})),
         "POST", "/api/schedule/helper/h1/book", {},
         Json(R"({"task_id":"t1","start_at":"2025-06-02T09:00:00Z","end_at":"2025-06-02T11:00:00Z",
                  "message":"See you","comp":{"mode":"fixed","amount":80,"currency":"CAD"},"tz":"America/Toronto"})")},
        {"TundoScheduleApi", "aiSuggestSlots", CALL(schedule.aiSuggestSlots({"h1", none, "2025-06-03", 60, "UTC"})),
         "POST", "/api/schedule/ai/suggest", {},
         Json(R"({"helper_id":"h1","preferred_date":"2025-06-03","duration_minutes":60,"tz":"UTC"})")},
        {"TundoScheduleApi", "blockSlot", CALL(schedule.blockSlot({"2025-06-02", 9, "Dentist"})), "POST",
         "/api/schedule/my/block", {}, Json(R"({"date":"2025-06-02","hour":9,"reason":"Dentist"})")},
        {"TundoScheduleApi", "unblockSlot", CALL(schedule.unblockSlot({"2025-06-02", 9})), "DELETE",
         "/api/schedule/my/block", {}, Json(R"({"date":"2025-06-02","hour":9})")},
        {"TundoScheduleApi", "toggleHour", CALL(schedule.toggleHour({"2025-06-02", 0, false})), "POST",
         "/api/schedule/my/hour", {}, Json(R"({"date":"2025-06-02","hour":0,"available":false})")},
        {"TundoScheduleApi", "getCheckinHistory", CALL(schedule.getCheckinHistory()), "GET",
         "/api/checkins/history"},
};

} // namespace

// Gets the whole array, so a new row is picked up without further code. The type passed here must
// offer the members that the rows call by name, which is why the member names in Apis cannot
// change on their own.
TUNDO_OPERATION_TABLE_TESTS(MarketplaceApiOperations, Apis, operationRows);

// The generated tests see only rows that exist, so an operation nobody added a row for would go
// unnoticed there; this check is what reports it. Several rows for one operation are fine as long
// as they stand together, as the three for `listTasks` do. It has a suite name of its own because
// GoogleTest does not let a plain TEST share a suite with fixture tests.
TEST(MarketplaceApiOperationRows, EveryOperationOfTheTableHasRowsInItsOrder) {
    // The names must be spelled exactly like the first column of the rows and follow the order of
    // the table's blocks, from tasks to schedule. A further client needs a member in Apis, a block
    // of rows and an entry here; without the entry its operations are not asked for.
    const std::string_view apis[] = {
        "TundoTasksApi", "TundoTaskRequestsApi", "TundoOffersApi", "TundoQuickOffersApi", "TundoHelpersApi",
        "TundoScheduleApi",
    };
    // Checks the very array that the generated tests run, so the coverage it confirms is that of
    // the executed rows and not of a second list kept by hand.
    tundo::testing::expectRowsCoverOperations(operationRows, apis);
}
