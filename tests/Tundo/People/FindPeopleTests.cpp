// The find tab of the People screen over the scripted server: searching,
// each hit's status filled in as it arrives (six at a time), stale answers
// dropped, and the Add, Accept and Retry buttons.

#include "Tundo/People/FriendsView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* searchPath = "/api/users/search";
// The trailing star stands for the user id, so one hold, release or count with this path covers
// the status requests of every hit.
const char* statusPath = "/api/friends/status/*";

// Builds a search answer with one record per id: {"u1", "u2"} gives two users called "Name u1" and
// "Name u2". The comma goes before each record but the first, and no ids at all give an empty
// list. Ids go in unescaped, so they must hold no quotes or backslashes.
std::string users(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += (out.empty() ? "" : ",") + (R"({"id": ")" + id + R"(", "display_name": "Name )" + id + R"("})");
    return R"({"users": [)" + out + "]}";
}

// The harness is declared before the driver, so the driver is destroyed first, while the app it
// was made from still exists.
class FindPeopleTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    // The view goes up last because it loads friends and requests on opening, even on the find
    // tab, and both need an answer by then. The "none" status is a fallback for hits a test gives
    // no status of their own.
    void SetUp() override {
        app.signIn();
        app.server->onData("GET", "/api/friends", R"({"friends": [], "count": 0})");
        app.server->onData("GET", "/api/friends/requests", R"({"incoming": [], "outgoing": [], "incoming_count": 0, "outgoing_count": 0})");
        app.server->onData("GET", statusPath, R"({"status": "none"})");
        ui = app.showInStack(View(FriendsView(FriendsTab::find)), {390, 1600});
        ui->settle();
    }
    void search(const std::string& text) {
        ui->replaceText(withKey("friends.search_placeholder"), text);
        ui->tap(withKey("common.search"));
    }
    // Overrides the fallback status for one id. An empty requestId leaves the "request_id" key out
    // altogether, which is how a test gets an incoming request that can't be answered.
    std::string statusFor(const std::string& id, const std::string& status, const std::string& requestId = "") {
        app.server->onData("GET", std::string("/api/friends/status/") + id,
                           R"({"status": ")" + status + R"(")" + (requestId.empty() ? "" : R"(, "request_id": ")" + requestId + R"(")") + "}");
        return id;
    }
};

} // namespace

TEST_F(FindPeopleTest, BlankQueriesSendNothing) {
    EXPECT_TRUE(ui->exists(withKey("friends.search_intro")));
    app.server->onData("GET", searchPath, users({"u1"}));
    search("ada");
    EXPECT_TRUE(ui->exists(withText("Name u1")));
    // Spaces alone count as a finished search with no hits: the old row gives way to the no-match
    // text, but the request count stays at the one sent for "ada". An empty field, submitted
    // below, goes back to the intro instead.
    search("   ");
    EXPECT_EQ(app.server->count("GET", searchPath), 1);
    EXPECT_FALSE(ui->exists(ofKind(ViewKind::progress)));
    EXPECT_TRUE(ui->exists(withText("No users matched \"   \".")));
    ui->clearText(withKey("friends.search_placeholder"));
    ui->submit();
    EXPECT_EQ(app.server->count("GET", searchPath), 1);
    EXPECT_TRUE(ui->exists(withKey("friends.search_intro")));
}

// The search bar keeps its place under the tabs whatever is below it.
TEST_F(FindPeopleTest, TheSearchBarStaysUnderTheTabs) {
    // Measured with the intro showing; the later positions are compared with this one, so the test
    // doesn't depend on the exact height of the tabs.
    const double top = ui->find(withKey("friends.search_placeholder")).frame().y;
    EXPECT_LT(top, 150) << "with the intro line";
    app.server->onData("GET", searchPath, users({"u1"}));
    search("ada");
    EXPECT_DOUBLE_EQ(ui->find(withKey("friends.search_placeholder")).frame().y, top) << "with hits";
    // An answer without a "users" key reads as no matches, not as a failure.
    app.server->onData("GET", searchPath, R"({})");
    search("zed");
    EXPECT_DOUBLE_EQ(ui->find(withKey("friends.search_placeholder")).frame().y, top) << "with no matches";
}

// Trimming applies only to the request: "  ada " is sent as "ada", while the no-match text keeps
// the spaces.
TEST_F(FindPeopleTest, QueryIsSentTrimmedAndQuotedAsTyped) {
    app.server->onData("GET", searchPath, R"({})");
    search("  ada ");
    EXPECT_EQ(app.server->last("GET", searchPath).query, (std::map<std::string, std::string>{{"q", "ada"}, {"limit", "20"}}));
    EXPECT_TRUE(ui->exists(withText("No users matched \"  ada \".")));
}

TEST_F(FindPeopleTest, HitsShowAtOnceAndStatusesFillInAsTheyArrive) {
    app.server->onData("GET", searchPath,
                       R"({"users": [{"id": "u1", "display_name": "Ada", "username": "ada"}, {"user_id": "x"}, {"id": "u2", "username": "bo"},)"
                       R"( {"id": "u3"}, {"id": "u4"}, {"id": "u5"}, {"id": "u6"}, {"id": "u7"}]})");
    statusFor("u1", "friend");
    statusFor("u2", "pending_outgoing");
    statusFor("u3", "self");
    statusFor("u4", "blocked");
    statusFor("u5", "pending_incoming", "r5");
    statusFor("u6", "none");
    statusFor("u7", "none");
    // Holding the statuses but not the search leaves the rows on screen with nothing known about
    // them yet. Held requests still count as sent, so the count below shows how many run at once.
    app.server->hold("GET", statusPath);
    search("a");
    // The record without an id gives no row.
    EXPECT_EQ(ui->count(withLabel("Checking relationship\u2026")), 7u);
    EXPECT_EQ(app.server->count("GET", statusPath), 6);
    EXPECT_EQ(app.server->count("GET", "/api/friends/status/u7"), 0);
    // One answer frees one place, which u7 takes. Its request is held too, so six rows still wait:
    // u1, u2, u3, u5, u6 and u7.
    app.server->release("GET", "/api/friends/status/u4");
    ui->settle();
    EXPECT_EQ(app.server->count("GET", "/api/friends/status/u7"), 1);
    EXPECT_TRUE(ui->exists(withKey("friends.status_blocked")));
    EXPECT_EQ(ui->count(withLabel("Checking relationship\u2026")), 6u);

    app.server->release("GET", statusPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("friends.status_friend")));
    EXPECT_TRUE(ui->exists(withKey("friends.status_pending")));
    EXPECT_TRUE(ui->exists(withKey("friends.status_you")));
    EXPECT_TRUE(ui->exists(withKey("friends.accept")));
    // The two Add buttons belong to u6 and u7, the hits with status "none".
    EXPECT_EQ(ui->count(withKey("common.add")), 2u);
    EXPECT_TRUE(ui->exists(withText("Ada")));
    EXPECT_TRUE(ui->exists(withText("@ada")));
    EXPECT_TRUE(ui->exists(withText("bo")));
    // The fallback name is for u3 to u7, which have neither name. u2 has a username and shows that
    // instead.
    EXPECT_EQ(ui->count(withText("User")), 5u);
}

TEST_F(FindPeopleTest, AStaleSearchChangesNothing) {
    // Answers are matched on "q" alone; the request also carries a limit, which needn't be listed
    // here.
    app.server->onDataForQuery("GET", searchPath, {{"q", "old"}}, users({"old1"}));
    app.server->onDataForQuery("GET", searchPath, {{"q", "new"}}, users({"new1"}));
    app.server->hold("GET", searchPath);
    search("old");
    search("new");
    EXPECT_EQ(app.server->heldCount(), 2);
    EXPECT_TRUE(ui->exists(ofKind(ViewKind::progress)));
    // The first answer arrives after the second search started: dropped, with its statuses.
    app.server->release("GET", searchPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Name old1")));
    EXPECT_TRUE(ui->exists(withText("Name new1")));
    // The old answer is dropped before its status step, so no request goes out for a row nobody
    // will see.
    EXPECT_EQ(app.server->count("GET", "/api/friends/status/old1"), 0);
    EXPECT_EQ(app.server->count("GET", "/api/friends/status/new1"), 1);
}

TEST_F(FindPeopleTest, AFailedStatusOffersRetryOfTheWholeSearch) {
    app.server->onData("GET", searchPath, users({"u1", "u2"}));
    // The last argument limits the error to one request, so the retry below gets the fallback
    // status for u1.
    app.server->onError("GET", "/api/friends/status/u1", 500, "server_error", "nope", 1);
    search("ada");
    EXPECT_TRUE(ui->exists(withKey("friends.status_retry")));
    EXPECT_EQ(ui->count(withKey("common.add")), 1u);
    app.server->hold("GET", statusPath);
    // Retry sends the search again instead of asking for u1 alone, so u2, whose status was already
    // known, goes back to checking as well.
    ui->tap(withKey("friends.status_retry"));
    EXPECT_EQ(app.server->count("GET", searchPath), 2);
    EXPECT_EQ(ui->count(withLabel("Checking relationship\u2026")), 2u);
    app.server->release("GET", statusPath);
    ui->settle();
    EXPECT_EQ(ui->count(withKey("common.add")), 2u);
}

TEST_F(FindPeopleTest, AFailedSearchKeepsThePreviousHits) {
    app.server->onData("GET", searchPath, users({"u1"}));
    search("ada");
    // Replaces the good answer for the same path. The view shows its own wording and not the
    // server's message.
    app.server->onError("GET", searchPath, 500, "server_error", "Search down");
    search("bob");
    EXPECT_TRUE(ui->exists(withText("Search failed")));
    EXPECT_FALSE(ui->exists(withText("Search down")));
    EXPECT_TRUE(ui->exists(withText("Name u1")));
}

TEST_F(FindPeopleTest, AddSendsARequestAndMarksTheRowPending) {
    app.server->onData("GET", searchPath, users({"u1"}));
    // The answer says "accepted", yet the row is expected to read pending: the view goes by the
    // request having succeeded, not by the status in the answer.
    app.server->onData("POST", "/api/friends/requests", R"({"request_id": "req9", "status": "accepted"})");
    search("ada");
    // The screen has loaded the requests already, so the reload after Add is measured against this
    // count.
    const int requestLoads = app.server->count("GET", "/api/friends/requests");
    ui->tap(withKey("common.add"));
    EXPECT_EQ(app.server->last("POST", "/api/friends/requests").body, std::optional<std::string>(R"({"target_user_id":"u1"})"));
    EXPECT_TRUE(ui->exists(withText("Request sent")));
    EXPECT_TRUE(ui->exists(withKey("friends.status_pending")));
    EXPECT_EQ(app.server->count("GET", "/api/friends/requests"), requestLoads + 1);

    app.server->onError("POST", "/api/friends/requests", 409, "conflict", "nope");
    // Moves past the 2.5 seconds a message stays up, so "Request sent" is gone before the failure
    // message is due.
    ui->advance(3s);
    statusFor("u2", "none");
    app.server->onData("GET", searchPath, users({"u2"}));
    search("bo");
    ui->tap(withKey("common.add"));
    EXPECT_TRUE(ui->exists(withText("Could not send request")));
    EXPECT_TRUE(ui->exists(withKey("common.add")));
}

TEST_F(FindPeopleTest, AcceptAnswersThePendingRequestOnce) {
    app.server->onData("GET", searchPath, users({"u1", "u2"}));
    statusFor("u1", "pending_incoming", "r1");
    // Without a request id there is nothing to address the answer to, so tapping Accept on this
    // row sends no PATCH.
    statusFor("u2", "pending_incoming");
    app.server->onData("PATCH", "/api/friends/requests/*", R"({"success": true})");
    search("a");
    app.server->hold("PATCH", "/api/friends/requests/*");
    ui->tap(withKey("friends.accept").nth(1));
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/*"), 0);
    // Both taps land while the first PATCH is held; the second must be ignored for the count of
    // one to hold.
    ui->tap(withKey("friends.accept").nth(0));
    ui->tap(withKey("friends.accept").nth(0));
    app.server->release("PATCH", "/api/friends/requests/*");
    ui->settle();
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r1"), 1);
    EXPECT_TRUE(ui->exists(withText("You're now friends")));
    // Accepting doesn't rewrite the row: u1 keeps its Accept button beside u2's until another
    // search fetches the statuses again.
    EXPECT_EQ(ui->count(withKey("friends.accept")), 2u);
}

TEST_F(FindPeopleTest, EditingKeepsTheLastHitsUntilTheNextSearch) {
    app.server->onData("GET", searchPath, users({"u1"}));
    search("ada");
    ui->typeText(withKey("friends.search_placeholder"), "x");
    EXPECT_TRUE(ui->exists(withText("Name u1")));
    // Clearing the field only hides the hits behind the intro. Typing "b" brings the same row back
    // without a request, so the count stays at one.
    ui->clearText(withKey("friends.search_placeholder"));
    EXPECT_TRUE(ui->exists(withKey("friends.search_intro")));
    ui->typeText(withKey("friends.search_placeholder"), "b");
    EXPECT_TRUE(ui->exists(withText("Name u1")));
    EXPECT_EQ(app.server->count("GET", searchPath), 1);
}
