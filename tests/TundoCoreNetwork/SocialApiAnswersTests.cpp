// Social API operations whose answers need more than the common envelope
// rule: the team operations that hand out the team of their answer, the
// result records that keep only what they know or fail the whole answer,
// concurrent calls and a body that cannot be written.

// Bodies name only the fields a case is about.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include "Platform/Runtime/WhenAll.h"
#include "TundoCoreNetwork/TundoCirclesApi.h"
#include "TundoCoreNetwork/TundoCommunityApi.h"
#include "TundoCoreNetwork/TundoFriendsApi.h"
#include "TundoCoreNetwork/TundoNeighborhoodsApi.h"
#include "TundoCoreNetwork/TundoReportsApi.h"
#include "TundoCoreNetwork/TundoTeamsApi.h"
#include "TundoCoreNetwork/TundoTipsApi.h"
#include "TundoCoreNetwork/TundoTrustApi.h"
#include "tests/TundoCoreNetwork/Support/ApiTestClient.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tundo;
using namespace tundo::platform;

namespace {

using std::nullopt;

// Feeds one prepared JSON reply through the API clients and checks what the caller ends up with,
// either the decoded record or the failure. The table cases run through one parameterised test,
// which sets the reply, runs the row's call through `shown` and compares text with text. The tests
// after it write their own steps, because they are about several calls at once, about when a
// request leaves, or about calls that fail before one does. The clients in a fixture share one
// `NetworkClient`, so its transport records every request of the test.
struct Apis {
    explicit Apis(const std::shared_ptr<NetworkClient>& client)
        : community(client), circles(client), friends(client), neighborhoods(client), teams(client), trust(client),
          reports(client), tips(client) {}
    TundoCommunityApi community;
    TundoCirclesApi circles;
    TundoFriendsApi friends;
    TundoNeighborhoodsApi neighborhoods;
    TundoTeamsApi teams;
    TundoTrustApi trust;
    TundoReportsApi reports;
    TundoTipsApi tips;
};

// What a call gave back: the value as the shared encoder writes it (absent
// fields left out), "decoding" for an answer that does not decode, else the
// refusal's code and message.
template <class T>
[[gnu::noinline]] Task<std::string> shown(Task<T> call) {
    try {
        // Encoding happens inside the `try` as well, so an `ApiException` from writing the value
        // would also come back as text.
        co_return TundoCoders::encode(co_await std::move(call));
    } catch (const ApiException& e) {
        // Cases of undecodable answers expect the bare word and so do not depend on the decoder's
        // wording. A refusal keeps both parts, as in "not_leader: Only the leader may edit". Other
        // exception types pass through and fail the test.
        co_return e.code == "decoding" ? std::string("decoding") : e.code + ": " + e.message;
    }
}

struct AnswerCase {
    // Becomes part of the test's name, so it must be unique in the table and hold letters, digits
    // or underscores, as gtest demands.
    std::string_view name;
    std::string_view answer;  // the whole body of a 200 answer
    // A plain function pointer, so a row holds no client of its own and is handed the `Apis` of
    // the running test.
    Task<std::string> (*read)(Apis&);
    // Compared character by character, so keys must stand in the encoder's order, not the
    // answer's: the postal code case receives `status` before `saved` and expects `saved` first.
    std::string_view outcome;
};

// gtest finds this by argument-dependent lookup and prints the case's name in failure messages in
// place of the object's raw bytes.
std::ostream& operator<<(std::ostream& out, const AnswerCase& c) { return out << c.name; }

// The unary plus turns the captureless lambda into the function pointer that `AnswerCase::read`
// holds. Temporaries among the arguments are gone once the lambda returns, so an operation has to
// keep what it still needs when its task is awaited.
#define READ(...) +[](Apis& a) { return shown(a.__VA_ARGS__); }

// An outcome lists just what survives decoding. In the first case `_id` comes out as `id` and the
// missing description is left out, while `aCreatedCircle` loses its name because the record holds
// only `circle_id`. An `ok` answer whose data is null or missing counts as a refusal with
// "unknown: Unknown error", but an empty data object goes on to decoding and fails there if a
// required member is absent.
const AnswerCase answerCases[] = {
    // The three answers about one team give the team itself.
    {"getTeamGivesTheTeam", R"({"ok":true,"data":{"team":{"_id":"t1","name":"Movers","member_count":2}}})",
     READ(teams.getTeam("t1")), R"({"id":"t1","name":"Movers","member_count":2})"},
    {"createTeamGivesTheTeam",
     R"({"ok":true,"data":{"team":{"id":"t1","name":"Movers","description":"We lift","leader_id":"u1",)"
     R"("photo_url":"https://cdn.test/t.jpg","member_count":1,"created_at":"2025-06-01T00:00:00Z"},"other":1}})",
     READ(teams.createTeam({{"name", "Movers"}})),
     R"({"id":"t1","name":"Movers","description":"We lift","leader_id":"u1","photo_url":"https://cdn.test/t.jpg",)"
     R"("member_count":1,"created_at":"2025-06-01T00:00:00Z"})"},
    {"updateTeamGivesTheTeam", R"({"ok":true,"data":{"team":{"id":"t1","name":"Lifters","member_count":4}}})",
     READ(teams.updateTeam("t1", {{"name", "Lifters"}})), R"({"id":"t1","name":"Lifters","member_count":4})"},
    {"aTeamAnswerWithoutTheTeam", R"({"ok":true,"data":{}})", READ(teams.getTeam("t1")), "decoding"},
    {"aTeamWithoutItsCount", R"({"ok":true,"data":{"team":{"id":"t1","name":"Movers"}}})",
     READ(teams.createTeam({})), "decoding"},
    {"aTeamWithoutItsId", R"({"ok":true,"data":{"team":{"name":"Movers","member_count":1}}})",
     READ(teams.updateTeam("t1", {})), "decoding"},
    {"aRefusedTeamChange", R"({"ok":false,"error":{"code":"not_leader","message":"Only the leader may edit"}})",
     READ(teams.updateTeam("t1", {})), "not_leader: Only the leader may edit"},
    {"aTeamAnswerWithoutData", R"({"ok":true,"data":null})", READ(teams.getTeam("t1")), "unknown: Unknown error"},

    // Lists with required members fail whole; optional ones stay absent.
    {"anEmptyTeamList", R"({"ok":true,"data":{"teams":[]}})", READ(teams.listTeams()), R"({"teams":[]})"},
    {"aTeamListWithoutTeams", R"({"ok":true,"data":{}})", READ(teams.listTeams()), "decoding"},
    {"anInvitationNamedById", R"({"ok":true,"data":{"invitations":[{"invitation_id":"i1"},{"id":"i2"}]}})",
     READ(teams.listMyInvitations()), "decoding"},
    {"aCircleInviteListWithNothing", R"({"ok":true,"data":{}})", READ(circles.listInvites()), "{}"},
    {"aJoinWithoutTheCircle", R"({"ok":true,"data":{"circle":{"id":"c1"}}})",
     READ(circles.joinCircle({"tok"})), "decoding"},
    {"aCreatedCircle", R"({"ok":true,"data":{"circle_id":"c1","name":"Garden"}})",
     READ(circles.createCircle({"Garden"})), R"({"circle_id":"c1"})"},
    {"aFriendRowWithoutTheFamilyFlag",
     R"({"ok":true,"data":{"friends":[{"friendship_id":"f1","user":{},"is_family":true},)"
     R"({"friendship_id":"f2","user":{}}],"count":2}})",
     READ(friends.listFriends(false)), "decoding"},
    {"aNeighbourhoodListWithNothing", R"({"ok":true,"data":{}})", READ(neighborhoods.listNeighborhoods(50)), "{}"},
    {"aFeedWithoutData", R"({"ok":true})",
     READ(community.listPosts(nullopt, nullopt, nullopt, nullopt, nullopt, 20, false, false, false)),
     "unknown: Unknown error"},
    {"aFeedWithOneIncompletePost", R"({"ok":true,"data":{"posts":[{"id":"p1","category":"general"}]}})",
     READ(community.search("cat", nullopt, nullopt, nullopt, 20)), "decoding"},
    {"aReviewWhoseReplyIsAnObject",
     R"({"ok":true,"data":{"reviews":[{"id":"r1","response":"Thanks"},{"id":"r2","response":{"text":"x"}}]}})",
     READ(trust.getUserReviews("u1")), "decoding"},

    // Saving answers the resulting state, which must be there.
    {"aSaveWithItsState", R"({"ok":true,"data":{"saved":true}})", READ(community.savePost("p1")),
     R"({"saved":true})"},
    {"anUnsaveWithEveryFlag", R"({"ok":true,"data":{"saved":false,"new":false,"removed":true}})",
     READ(community.unsavePost("p1")), R"({"saved":false,"new":false,"removed":true})"},
    {"aSaveWithoutItsState", R"({"ok":true,"data":{"new":true}})", READ(community.savePost("p1")), "decoding"},

    // Reads into the general write answer keep only what it knows.
    {"aTipKeepsNothingOfItsText", R"({"ok":true,"data":{"text":"Say hello to a neighbour"}})",
     READ(tips.randomTip()), "{}"},
    {"aPostalCodeLookupKeepsOnlyKnownKeys",
     R"({"ok":true,"data":{"neighborhood":{"id":"n1"},"status":"matched","saved":true}})",
     READ(neighborhoods.byPostalCode("H2X 1Y4")), R"({"saved":true,"status":"matched"})"},
    {"aWriteAnsweredWithNothing", R"({"ok":true,"data":{}})", READ(circles.deleteCircle("c1")), "{}"},
    {"aTrustSummaryWithNothing", R"({"ok":true,"data":{}})", READ(trust.getUserTrust("u1")), "{}"},

    // A filed report names itself.
    {"aFiledReport", R"({"ok":true,"data":{"report_id":"r1"}})", READ(reports.createReport({})),
     R"({"report_id":"r1"})"},
    {"aReportWithoutItsId", R"({"ok":true,"data":{}})", READ(reports.createReport({})), "decoding"},
};

class SocialApiAnswers : public ::testing::TestWithParam<AnswerCase> {
protected:
    tundo::testing::ApiTestClient api;
    // Built from `api.client`, so it must stay declared after `api`, as members are initialised in
    // declaration order.
    Apis apis{api.client};
};

TEST_P(SocialApiAnswers, GiveTheirRecordOrFail) {
    // Refusals are sent with status 200 too, so a failure in these cases comes from the body and
    // not from the HTTP status.
    api.answerAlways(200, std::string(GetParam().answer));
    EXPECT_EQ(runBlocking(GetParam().read(apis)), GetParam().outcome);
    // Proves that the call reached the transport and that an undecodable or refused answer is not
    // requested again.
    EXPECT_EQ(api.transport->requests.size(), 1u);
}

// The full name of a case reads like
// `Answers/SocialApiAnswers.GiveTheirRecordOrFail/getTeamGivesTheTeam`, which lets a single row be
// picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Answers, SocialApiAnswers, ::testing::ValuesIn(answerCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) {
                             return std::string(info.param.name);
                         });

class SocialApiCalls : public ::testing::Test {
protected:
    tundo::testing::ApiTestClient api;
    Apis apis{api.client};
};

TEST_F(SocialApiCalls, ConcurrentCallsOfOneOperationAreIndependent) {
    // The reply depends on the URL and not on a count of calls, so the expectations hold in
    // whichever order the two requests arrive.
    api.transport->handler = [](const HttpRequest& request) {
        HttpResponse response;
        response.statusCode = 200;
        // Each reply carries an optional field that the other lacks, so a value leaking from one
        // call into the other would show in the comparison.
        response.body = request.url.ends_with("/u1") ? R"({"ok":true,"data":{"status":"friend","is_family":true}})"
                                                     : R"({"ok":true,"data":{"status":"pending_incoming",)"
                                                       R"("request_id":"r9"}})";
        return response;
    };
    std::vector<Task<FriendStatusEnvelope>> calls;
    calls.push_back(apis.friends.status("u1"));
    calls.push_back(apis.friends.status("u2"));
    // Results are expected in the order of the vector and not of completion: index 0 belongs to
    // `u1`, index 1 to `u2`.
    const auto statuses = runBlocking(whenAll(std::move(calls)));

    // `ASSERT` stops the test here if a result is missing, before the indexing below would read
    // past the end.
    ASSERT_EQ(api.transport->requests.size(), 2u);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0], (FriendStatusEnvelope{"friend", true, nullopt}));
    EXPECT_EQ(statuses[1], (FriendStatusEnvelope{"pending_incoming", nullopt, "r9"}));
}

TEST_F(SocialApiCalls, APostTakesItsBodyAndKeyAlongAndRunsWhenAwaited) {
    api.answerAlways(200, R"({"ok":false,"error":{"code":"slow_down","message":"Wait"}})");
    // The lambda is called on the spot, so `post` and `key` are destroyed before the task is
    // awaited. The task must own copies of both, or the request would be built from dead objects.
    Task<CommunityCreatePostResponse> later = [&] {
        CommunityCreatePostRequest post{.bodyMd = "Lost: grey cat", .category = "lost-found"};
        std::string key = "6F9619FF-8B86-D011-B42D-00C04FC964FF";
        return apis.community.createPost(post, key);
    }();
    // Creating the task sends nothing; the request goes out when `runBlocking` drives it.
    EXPECT_TRUE(api.transport->requests.empty());
    EXPECT_THROW(runBlocking(std::move(later)), ApiException);
    ASSERT_EQ(api.transport->requests.size(), 1u);
    EXPECT_EQ(api.transport->last().headers.value("Idempotency-Key"), "6F9619FF-8B86-D011-B42D-00C04FC964FF");
    // Compares just the start of the body, since fields with default values follow. The absent
    // title leaves no gap between the first two keys.
    EXPECT_TRUE(api.transport->last().body->starts_with(R"({"body_md":"Lost: grey cat","category":"lost-found")"))
        << *api.transport->last().body;
}

TEST_F(SocialApiCalls, AReviewEditThatCannotBeWrittenFailsBeforeAnythingIsSent) {
    // JSON has no form for infinity, so this body cannot be encoded.
    const std::map<std::string, double> edit{{"rating", std::numeric_limits<double>::infinity()}};
    try {
        runBlocking(apis.trust.updateReview("rv1", edit));
        // Reached only if the call returned normally, which would otherwise let the test pass
        // without checking the code.
        ADD_FAILURE() << "no failure";
    } catch (const ApiException& e) {
        EXPECT_EQ(e.code, "unknown");
    }
    EXPECT_TRUE(api.transport->requests.empty());
}

// The caller's key cannot add a header of its own to the request.
TEST_F(SocialApiCalls, AnIdempotencyKeyThatWouldSplitTheHeadersIsNeverSent) {
    // Covers CR with LF, a bare LF, and a lone CR at the end with nothing after it.
    for (const char* key : {"k1\r\nX-Admin: 1", "k1\nX-Admin: 1", "k1\r"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(runBlocking(apis.community.createPost({.bodyMd = "Hi", .category = "general"}, key)),
                     ApiException);
    }
    // The transport is shared by all rounds of the loop, so one check covers the three keys.
    EXPECT_TRUE(api.transport->requests.empty());
}

} // namespace
