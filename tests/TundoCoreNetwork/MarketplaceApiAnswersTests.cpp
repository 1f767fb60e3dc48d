// Answers of the tasks, task requests, offers, helpers and schedule clients
// that need more than the common envelope rule: the captains and mentors
// lists read as helpers, answers whose data lacks a required or optional
// member, and calls that are sent once each and only when awaited.

// Bodies name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoHelpersApi.h"
#include "TundoCoreNetwork/TundoOffersApi.h"
#include "TundoCoreNetwork/TundoQuickOffersApi.h"
#include "TundoCoreNetwork/TundoScheduleApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "tests/TundoCoreNetwork/Support/ApiAnswersTest.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

// Runs client calls against the fake transport held in the inherited `api`. A test first sets the
// transport's answer, then either takes the decoded value with `run` or the failure as a "code:
// message" text with `refusalOf`. The six clients share one network client, so an answer set for
// one also serves the others, and the recorded requests are counted together. GoogleTest builds a
// new fixture for each test, so neither answers nor counts carry over.
class MarketplaceApiAnswers : public tundo::testing::ApiAnswersTest {
protected:
    // `api` belongs to the base class and is therefore constructed before these member
    // initializers read `api.client`.
    TundoTasksApi tasks{api.client};
    TundoTaskRequestsApi taskRequests{api.client};
    TundoOffersApi offers{api.client};
    TundoQuickOffersApi quickOffers{api.client};
    TundoHelpersApi helpers{api.client};
    TundoScheduleApi schedule{api.client};

    // Pastes `data` in unquoted, so it must itself be JSON text: `[]` becomes
    // `{"ok":true,"data":[]}`. The answer stays in force for later requests until another one is
    // set.
    void answerData(const std::string& data) { api.answerAlways(200, R"({"ok":true,"data":)" + data + "}"); }
};

// The first user carries `_id` and the second `id`, so both spellings of the identifier pass
// through the decoder.
const std::string kTwoUsers =
    R"([{"_id":"u1","display_name":"Mia Chen","username":"mia"},{"id":"u2","username":"sam","city":"Laval"}])";

std::vector<UserDocument> usersOf(const std::string& json) { return TundoCoders::decode<std::vector<UserDocument>>(json); }

} // namespace

// A missing or null list becomes an empty one here, unlike the other lists, which stay `nullopt`.
TEST_F(MarketplaceApiAnswers, CaptainsAndMentorsComeBackAsHelpersNeverAbsent) {
    struct Case {
        bool mentors;
        std::string data;
        std::vector<UserDocument> helpers;
    };
    // A list under the other call's key counts as missing, so captains data gives no mentors and
    // the reverse. An extra member such as `total` does no harm.
    const std::vector<Case> cases = {
        {false, R"({"captains":null})", {}},
        {false, "{}", {}},
        {false, R"({"captains":[]})", {}},
        {false, R"({"captains":)" + kTwoUsers + "}", usersOf(kTwoUsers)},
        {false, R"({"mentors":)" + kTwoUsers + "}", {}},
        {true, R"({"mentors":)" + kTwoUsers + R"(,"total":2})", usersOf(kTwoUsers)},
        {true, R"({"mentors":null})", {}},
        {true, R"({"captains":)" + kTwoUsers + "}", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mentors ? "mentors " : "captains ") + c.data);
        answerData(c.data);
        const HelpersEnvelope result = run(c.mentors ? helpers.listMentors() : helpers.listCaptains());
        // Must be an ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(result.helpers.has_value());
        EXPECT_EQ(*result.helpers, c.helpers);
    }
    // The expected lists above come from the same decoder as the results, so equality alone would
    // not notice a misread field. These checks compare with literal values instead.
    answerData(R"({"captains":)" + kTwoUsers + "}");
    const auto captains = run(helpers.listCaptains());
    EXPECT_EQ((*captains.helpers)[0].id, "u1");
    EXPECT_EQ((*captains.helpers)[0].displayName, "Mia Chen");
    EXPECT_EQ((*captains.helpers)[1].city, "Laval");
}

// Null and absent are tolerated, but a value of the wrong type is not: an object in place of the
// list, or a numeric id inside it, refuses the answer.
TEST_F(MarketplaceApiAnswers, CaptainsAndMentorsRefuseDataThatIsNoObjectOrAListOfAnotherShape) {
    for (const char* data : {R"([])", R"("captains")", R"({"captains":{}})", R"({"captains":[{"id":5}]})"}) {
        SCOPED_TRACE(data);
        answerData(data);
        EXPECT_TRUE(refusalOf(helpers.listCaptains()).starts_with("decoding: "));
    }
    answerData(R"({"mentors":[1]})");
    EXPECT_TRUE(refusalOf(helpers.listMentors()).starts_with("decoding: "));

    // The status is 200 both times, so the envelope alone decides. With `ok` false the server's
    // code and message come through; with `ok` true but no data the result is "unknown", not
    // "decoding".
    api.answerAlways(200, R"({"ok":false,"error":{"code":"not_captain","message":"Captains only"}})");
    EXPECT_EQ(refusalOf(helpers.listCaptains()), "not_captain: Captains only");
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(helpers.listMentors()), "unknown: Unknown error");
}

TEST_F(MarketplaceApiAnswers, ARequiredMemberMissingFromTheDataFailsAsDecoding) {
    // Stored as lambdas so that each call is made only after the loop has set its answer.
    const std::vector<std::pair<const char*, std::function<std::string()>>> calls = {
        {"getTask", [&] { return refusalOf(tasks.getTask("t1")); }},
        {"createTask", [&] { return refusalOf(tasks.createTask({"Mow"}, "k")); }},
        {"uploadTaskPhoto", [&] { return refusalOf(tasks.uploadTaskPhoto("a.jpg", "image/jpeg", "x")); }},
        {"updateTaskRequest", [&] { return refusalOf(taskRequests.updateTaskRequest("r1", {45.0, "Hi"})); }},
        {"getHelper", [&] { return refusalOf(helpers.getHelper("h1")); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        answerData(R"({"id":"x","ok":true})");
        // The streamed `call()` is evaluated only when the check fails; it then sends a second
        // request, which meets the same answer.
        EXPECT_TRUE(call().starts_with("decoding: ")) << call();
    }

    // The counterpart: the same kinds of call succeed once the member is there.
    answerData(R"({"task":{"_id":"t1","title":"Mow"}})");
    EXPECT_EQ(run(tasks.getTask("t1")).task.id, "t1");
    answerData(R"({"task_id":"t9"})");
    EXPECT_EQ(run(tasks.createTask({"Mow"}, "k")).taskId, "t9");
    answerData(R"({"request":{"id":"r1","message":"Hi"}})");
    EXPECT_EQ(run(taskRequests.updateTaskRequest("r1", {})).request.message, "Hi");
}

TEST_F(MarketplaceApiAnswers, ListsWithoutTheirMemberAreAbsentAndEmptyListsStayEmpty) {
    answerData("{}");
    EXPECT_EQ(run(tasks.listTasks("open", {}, {}, {}, {}, {}, {}, 10)).tasks, std::nullopt);
    EXPECT_EQ(run(taskRequests.listMyRequests()).requests, std::nullopt);
    EXPECT_EQ(run(offers.listOffers({})).offers, std::nullopt);
    EXPECT_EQ(run(quickOffers.listIncoming({})).offers, std::nullopt);
    EXPECT_EQ(run(schedule.getCheckinHistory()).history, std::nullopt);

    // One body serves four clients, since each reads only its own key. `nullopt` and an empty
    // vector must stay distinct.
    answerData(R"({"offers":[],"history":[],"tasks":[],"requests":[]})");
    EXPECT_EQ(run(tasks.getMatchingTasks()).tasks, std::vector<TaskDocument>{});
    EXPECT_EQ(run(taskRequests.listMyRequests()).requests, std::vector<TaskRequestDocument>{});
    EXPECT_EQ(run(quickOffers.listOutgoing("pending")).offers, std::vector<OfferDocument>{});
    EXPECT_EQ(run(schedule.getCheckinHistory()).history, std::vector<CheckinHistoryRecord>{});

    // Data that is no object fails the list; an answer without data fails even
    // though every member of the record is optional.
    answerData("[]");
    EXPECT_TRUE(refusalOf(offers.listOffers(20)).starts_with("decoding: "));
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(schedule.getCheckinHistory()), "unknown: Unknown error");
}

// The fractional minutes in c1 are valid; the distance in c2 is a string. No partial history with
// c1 alone is returned.
TEST_F(MarketplaceApiAnswers, OneWronglyTypedHistoryRecordFailsTheWholeHistory) {
    answerData(R"({"history":[{"id":"c1","duration_minutes":12.5},{"id":"c2","distance_meters":"40"}]})");
    EXPECT_TRUE(refusalOf(schedule.getCheckinHistory()).starts_with("decoding: "));
}

// Two explicit calls must leave exactly two recorded requests; a hidden retry would raise the
// count.
TEST_F(MarketplaceApiAnswers, EachCallIsSentOnceAndAFailureIsNeverRepeated) {
    api.answerAlways(503, "");
    const std::string busy = "server_error: The server ran into a problem. Please try again in a moment.";
    EXPECT_EQ(refusalOf(tasks.closeTask("t1")), busy);
    EXPECT_EQ(refusalOf(tasks.closeTask("t1")), busy);
    EXPECT_EQ(api.transport->requests.size(), 2u);

    // From here the transport throws instead of answering 503. The failed attempt is still
    // recorded, taking the count from 2 to 3, and even a create with an idempotency key is not
    // resent.
    api.transport->failure =
        std::make_exception_ptr(TransportError(TransportError::Kind::timeout, "no answer in time"));
    EXPECT_EQ(refusalOf(offers.createOffer({"t1"}, "k-1")), "timeout: The request timed out. Please try again.");
    EXPECT_EQ(api.transport->requests.size(), 3u);
}

// `request` and `key` are locals of the lambda and are gone before the task runs, so `createTask`
// has to keep its own copies. Taking references would leave them dangling by the time the body is
// written.
TEST_F(MarketplaceApiAnswers, ACreateTakesItsBodyAndKeyAlongAndSendsNothingUntilAwaited) {
    answerData(R"({"task_id":"t9"})");
    Task<TaskIdResponse> later = [&] {
        CreateTaskRequest request{"Mow"};
        std::string key = "8C1D-key";
        return tasks.createTask(request, key);
    }();
    EXPECT_TRUE(api.transport->requests.empty());
    EXPECT_EQ(run(std::move(later)).taskId, "t9");
    ASSERT_EQ(api.transport->requests.size(), 1u);
    EXPECT_EQ(api.transport->last().headers.value("Idempotency-Key"), "8C1D-key");
    EXPECT_EQ(api.transport->last().body, R"({"title":"Mow"})");
}
