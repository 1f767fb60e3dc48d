// Answers of the tasks, task requests and offers clients that need more than
// the common envelope rule: answers whose data lacks a required or optional
// member, and calls that are sent once each and only when awaited.

// Bodies name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "TundoCoreNetwork/TundoOffersApi.h"
#include "TundoCoreNetwork/TundoQuickOffersApi.h"
#include "TundoCoreNetwork/TundoTaskRequestsApi.h"
#include "TundoCoreNetwork/TundoTasksApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::platform;

namespace {

// Runs the task, task request, offer and quick offer clients against one shared test client and
// compares what comes back, or the text of the failure, with literals. A case first scripts the
// answer with answerData or api.answerAlways, then drives a call through run for a result or
// refusalOf for a failure. The four clients send over the same transport, so its recorded requests
// add up across them within a case. The last two cases also look at those records to check how
// often, when and with what content a request goes out.
class TaskOfferApiAnswers : public ::testing::Test {
protected:
    tundo::testing::ApiTestClient api;
    TundoTasksApiImpl tasks{api.client};
    TundoTaskRequestsApiImpl taskRequests{api.client};
    TundoOffersApiImpl offers{api.client};
    TundoQuickOffersApiImpl quickOffers{api.client};

    // Lets an exception escape, so a call that was expected to succeed fails the case. The task is
    // moved in and used up, which is why a repeated call needs a new task.
    template <class T>
    T run(Task<T> task) {
        return runBlocking(std::move(task));
    }

    // The code and message the call failed with, or "no failure".
    template <class T>
    std::string refusalOf(Task<T> task) {
        // Joins code and text as "code: message", so a case can compare the whole string or just a
        // prefix such as "decoding: ". Exceptions other than ApiException pass through.
        try {
            runBlocking(std::move(task));
            return "no failure";
        } catch (const ApiException& e) {
            return e.code + ": " + e.message;
        }
    }

    // The data is spliced in as raw JSON, so it must be a complete value: "{}" gives
    // {"ok":true,"data":{}}. A later call replaces the answer for the requests that follow.
    void answerData(const std::string& data) { api.answerAlways(200, R"({"ok":true,"data":)" + data + "}"); }
};

} // namespace

TEST_F(TaskOfferApiAnswers, ARequiredMemberMissingFromTheDataFailsAsDecoding) {
    // Wrapping the calls as functions returning text lets tasks with different result types share
    // one table, and makes a new task on each invocation.
    const std::vector<std::pair<const char*, std::function<std::string()>>> calls = {
        {"getTask", [&] { return refusalOf(tasks.getTask("t1")); }},
        {"createTask", [&] { return refusalOf(tasks.createTask({"Mow"}, "k")); }},
        {"uploadTaskPhoto", [&] { return refusalOf(tasks.uploadTaskPhoto("a.jpg", "image/jpeg", "x")); }},
        {"updateTaskRequest", [&] { return refusalOf(taskRequests.updateTaskRequest("r1", {45.0, "Hi"})); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Well-formed data inside a successful envelope, so the missing member is the one reason
        // left for the failure.
        answerData(R"({"id":"x","ok":true})");
        EXPECT_TRUE(call().starts_with("decoding: ")) << call();
    }

    // The counterpart: with the member present the same calls succeed. The id is read from "_id"
    // here and from "id" in the request below.
    answerData(R"({"task":{"_id":"t1","title":"Mow"}})");
    EXPECT_EQ(run(tasks.getTask("t1")).task.id, "t1");
    answerData(R"({"task_id":"t9"})");
    EXPECT_EQ(run(tasks.createTask({"Mow"}, "k")).taskId, "t9");
    answerData(R"({"request":{"id":"r1","message":"Hi"}})");
    EXPECT_EQ(run(taskRequests.updateTaskRequest("r1", {})).request.message, "Hi");
}

TEST_F(TaskOfferApiAnswers, ListsWithoutTheirMemberAreAbsentAndEmptyListsStayEmpty) {
    answerData("{}");
    EXPECT_EQ(run(tasks.listTasks("open", {}, {}, {}, {}, {}, {}, 10)).tasks, std::nullopt);
    EXPECT_EQ(run(taskRequests.listMyRequests()).requests, std::nullopt);
    EXPECT_EQ(run(offers.listOffers({})).offers, std::nullopt);
    EXPECT_EQ(run(quickOffers.listIncoming({})).offers, std::nullopt);

    // One answer serves three different lists, so members a record does not know must not disturb
    // its decoding.
    answerData(R"({"offers":[],"tasks":[],"requests":[]})");
    EXPECT_EQ(run(tasks.getMatchingTasks()).tasks, std::vector<TaskDocument>{});
    EXPECT_EQ(run(taskRequests.listMyRequests()).requests, std::vector<TaskRequestDocument>{});
    EXPECT_EQ(run(quickOffers.listOutgoing("pending")).offers, std::vector<OfferDocument>{});

    // Data that is no object fails the list; an answer without data fails even
    // though every member of the record is optional.
    answerData("[]");
    EXPECT_TRUE(refusalOf(offers.listOffers(20)).starts_with("decoding: "));
    api.answerAlways(200, R"({"ok":true})");
    EXPECT_EQ(refusalOf(quickOffers.listIncoming({})), "unknown: Unknown error");
}

TEST_F(TaskOfferApiAnswers, EachCallIsSentOnceAndAFailureIsNeverRepeated) {
    api.answerAlways(503, "");
    const std::string busy = "server_error: The server ran into a problem. Please try again in a moment.";
    EXPECT_EQ(refusalOf(tasks.closeTask("t1")), busy);
    EXPECT_EQ(refusalOf(tasks.closeTask("t1")), busy);
    EXPECT_EQ(api.transport->requests.size(), 2u);

    // The transport records a request before it throws this failure, so the attempt still counts:
    // two earlier requests plus this one make 3.
    api.transport->failure =
        std::make_exception_ptr(TransportError(TransportError::Kind::timeout, "no answer in time"));
    EXPECT_EQ(refusalOf(offers.createOffer({"t1"}, "k-1")), "timeout: The request timed out. Please try again.");
    EXPECT_EQ(api.transport->requests.size(), 3u);
}

TEST_F(TaskOfferApiAnswers, ACreateTakesItsBodyAndKeyAlongAndSendsNothingUntilAwaited) {
    answerData(R"({"task_id":"t9"})");
    // Both locals are gone when the lambda returns, while the task runs later. The call must
    // therefore hold its own copies of body and key, not references to them.
    Task<TaskIdResponse> later = [&] {
        CreateTaskRequest request{"Mow"};
        std::string key = "8C1D-key";
        return tasks.createTask(request, key);
    }();
    EXPECT_TRUE(api.transport->requests.empty());
    EXPECT_EQ(run(std::move(later)).taskId, "t9");
    ASSERT_EQ(api.transport->requests.size(), 1u);
    EXPECT_EQ(api.transport->last().headers.value("Idempotency-Key"), "8C1D-key");
    // The title is the one field set, and unset fields are left out instead of being written as
    // null.
    EXPECT_EQ(api.transport->last().body, R"({"title":"Mow"})");
}
