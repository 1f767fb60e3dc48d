// The People screen over the scripted server: the tabs, the loading gate,
// realtime reloads, the message bar, the friends tab and the requests tab
// with their guarded actions.

#include "Tundo/People/FriendsView.h"

#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using namespace tundo::platform::ui;
using namespace tundo::platform::ui::testing;
using namespace std::chrono_literals;

namespace {

const char* friendsPath = "/api/friends";
const char* requestsPath = "/api/friends/requests";

// The user argument is raw JSON, not a name, so a test can leave out any of its fields. The
// friendship id and the user id are kept different on purpose in the rows below: actions must
// address the user, as in /api/friends/u1 for friendship f1.
std::string friendJson(const std::string& friendship, const std::string& user, bool family = false) {
    return R"({"friendship_id": ")" + friendship + R"(", "user": )" + user + R"(, "is_family": )" + (family ? "true" : "false") + "}";
}

// Joins ready-made rows from friendJson and derives the count from them; friends({}) gives an
// empty list with count 0.
std::string friends(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += (out.empty() ? "" : ",") + r;
    return R"({"friends": [)" + out + R"(], "count": )" + std::to_string(rows.size()) + "}";
}

// The counts are passed separately and not derived from the lists, so a test can make them
// disagree, such as one incoming row with a count of 3. Both lists are raw JSON, and a caller with
// several rows writes the commas itself.
std::string requests(const std::string& incoming, const std::string& outgoing, int incomingCount, int outgoingCount) {
    return R"({"incoming": [)" + incoming + R"(], "outgoing": [)" + outgoing + R"(], "incoming_count": )" + std::to_string(incomingCount) +
           R"(, "outgoing_count": )" + std::to_string(outgoingCount) + "}";
}

// Unlike a fixture that opens the screen in SetUp, this one leaves it to each test to call show(),
// so that answers and holds can be in place before the first load. Tests of the model alone never
// open a screen.
class FriendsViewTest : public ::testing::Test {
protected:
    AppHarness app;
    std::unique_ptr<ScreenDriver> ui;

    void SetUp() override {
        app.signIn();
        app.server->onData("GET", friendsPath, friends({}));
        app.server->onData("GET", requestsPath, requests("", "", 0, 0));
        // Changes succeed unless a test says otherwise. The first path serves the family flag and
        // removing a friend, the second answering and cancelling requests.
        for (const char* path : {"/api/friends/*", "/api/friends/requests/*"}) {
            app.server->onData("PATCH", path, R"({"success": true})");
            app.server->onData("DELETE", path, R"({"success": true})");
        }
    }
    // Settles before returning, so the first loads have finished unless the test holds them. A
    // second call replaces the driver with one for a fresh screen.
    void show(FriendsTab tab = FriendsTab::friends) {
        ui = app.showInStack(View(FriendsView(tab)), {390, 1400});
        ui->settle();
    }
    // Joins path and body into one string per PATCH, in the order sent, so a single comparison
    // checks who was changed, to what, and that nothing else went out. A request without a body
    // gives an empty string after the space.
    std::vector<std::string> familyBodies() const {
        std::vector<std::string> out;
        for (const auto& r : app.server->requestsTo("PATCH", "/api/friends/*")) out.push_back(r.path + " " + r.body.value_or(""));
        return out;
    }
};

} // namespace

// ---- the screen ---------------------------------------------------------------------------

TEST_F(FriendsViewTest, OpensOnTheRoutesTabAndCountsIncomingRequests) {
    // One row but a count of 3: both headings must take the server's figure and not the length of
    // the list.
    app.server->onData("GET", requestsPath, requests(R"({"id": "r1", "status": "pending", "from_user": {"display_name": "Ada"}})", "", 3, 0));
    show(FriendsTab::requests);
    EXPECT_EQ(ui->navigation().titleKey, "friends.title");
    EXPECT_TRUE(ui->exists(withText("Requests (3)")));
    EXPECT_TRUE(ui->exists(withText("Incoming (3)")));
    EXPECT_TRUE(ui->exists(withText("Ada")));

    // At zero the tab label loses its number entirely and doesn't read "Requests (0)".
    app.server->onData("GET", requestsPath, requests("", "", 0, 0));
    ui->pullToRefresh();
    EXPECT_TRUE(ui->exists(withKey("friends.tab_requests")));
    EXPECT_FALSE(ui->exists(withText("Requests (3)")));
    ui->pick(withLabel("People segments"), "Friends");
    EXPECT_TRUE(ui->exists(withKey("friends.empty_friends")));
}

TEST_F(FriendsViewTest, LoadingGateUntilBothListsHaveAnswered) {
    // Only the requests are held. The friends request has gone out all the same, and its answer
    // alone must not open the gate.
    app.server->hold("GET", requestsPath);
    show();
    EXPECT_TRUE(ui->exists(withText("Loading your connections\u2026")));
    EXPECT_EQ(app.server->count("GET", friendsPath), 1);
    app.server->release("GET", requestsPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Loading your connections\u2026")));
    EXPECT_TRUE(ui->exists(withKey("friends.empty_friends")));
    EXPECT_TRUE(ui->exists(withKey("friends.find_people")));
}

TEST_F(FriendsViewTest, EitherFailingHalfGatesAnEmptyTabUntilRetry) {
    // The friends list loads but is empty, so the tab has nothing to show and the failed requests
    // load is enough to gate it. The message bar names the half that failed, in the view's words
    // and not the server's.
    app.server->onError("GET", requestsPath, 500, "server_error", "Requests down");
    show();
    EXPECT_TRUE(ui->exists(withText("We couldn't load your connections. Check your connection and try again.")));
    EXPECT_TRUE(ui->exists(withText("Could not load requests")));
    EXPECT_FALSE(ui->exists(withText("Requests down")));

    app.server->onData("GET", requestsPath, requests("", "", 0, 0));
    // Only the requests failed, yet holding the friends load keeps the loading text up: Retry
    // loads both lists again.
    app.server->hold("GET", friendsPath);
    ui->tap(withKey("common.retry"));
    EXPECT_TRUE(ui->exists(withText("Loading your connections\u2026")));
    app.server->release("GET", friendsPath);
    ui->settle();
    EXPECT_TRUE(ui->exists(withKey("friends.empty_friends")));
}

TEST_F(FriendsViewTest, FriendshipEventsReloadBothLists) {
    app.services->socketClient.connect();
    show();
    app.socketIO.acceptConnection();
    ui->settle();
    // Counted after the connection is accepted and settled, so a load caused by opening the screen
    // or connecting isn't mistaken for one caused by an event.
    const int friendLoads = app.server->count("GET", friendsPath);
    const int requestLoads = app.server->count("GET", requestsPath);
    app.server->onData("GET", friendsPath, friends({friendJson("f1", R"({"id": "u1", "display_name": "Ada"})")}));
    // The payload is an empty object: the event only says that something changed, and the lists
    // themselves come from the server again.
    app.socketIO.serverEmit("friend_removed", {"{}"});
    ui->settle();
    EXPECT_EQ(app.server->count("GET", friendsPath), friendLoads + 1);
    EXPECT_EQ(app.server->count("GET", requestsPath), requestLoads + 1);
    EXPECT_TRUE(ui->exists(withText("Ada")));

    // An event that isn't about friendships must leave the counts where they were.
    app.socketIO.serverEmit("new_message", {"{}"});
    ui->settle();
    EXPECT_EQ(app.server->count("GET", friendsPath), friendLoads + 1);
    for (const char* name : {"friend_request_received", "friend_request_accepted"}) {
        app.socketIO.serverEmit(name, {"{}"});
        ui->settle();
    }
    // Three reloads in all since the baseline: one for friend_removed and one for each of the two
    // events in the loop.
    EXPECT_EQ(app.server->count("GET", friendsPath), friendLoads + 3);
    EXPECT_EQ(app.server->count("GET", requestsPath), requestLoads + 3);
}

TEST_F(FriendsViewTest, MessageBarKeepsTheFirstTimer) {
    auto model = std::make_shared<FriendsViewModel>();
    // The clock starts with this message. The second one at 1 s replaces the text but not the
    // timer, so it is still up at 2.499 s and gone at 2.5 s, after only 1.5 s on screen.
    model->showSnackbar("first");
    app.runtime.advance(1s);
    model->showSnackbar("second");
    EXPECT_EQ(*model->snackbar, std::optional<std::string>("second"));
    app.runtime.advance(1499ms);
    EXPECT_TRUE(model->snackbar->has_value());
    app.runtime.advance(1ms);
    EXPECT_FALSE(model->snackbar->has_value());
    // Once the bar has emptied, the next message starts a timer of its own and gets the full 2.5
    // seconds.
    model->showSnackbar("third");
    app.runtime.advance(2500ms);
    EXPECT_FALSE(model->snackbar->has_value());
}

TEST_F(FriendsViewTest, SupersededFriendLoadIsDroppedSilently) {
    auto model = std::make_shared<FriendsViewModel>();
    model->services = app.services;
    app.server->hold("GET", friendsPath);
    bool firstResult = false;
    auto first = platform::spawn([&]() -> platform::Task<void> { firstResult = co_await model->loadFriends(); });
    // Takes the task as far as the held request, so the filter below changes while the load is
    // under way.
    app.runtime.runUntilIdle();
    model->familyOnly = true;
    // A held request gets the answer registered at the time of its release, so the load that began
    // without the filter ends in this error. Because the filter has changed since, it must neither
    // report failure nor put up a message.
    app.server->onError("GET", friendsPath, 500, "server_error", "down");
    app.server->release("GET", friendsPath);
    app.runtime.runUntilIdle();
    EXPECT_TRUE(first.isDone());
    EXPECT_TRUE(firstResult);
    EXPECT_FALSE(model->snackbar->has_value());
}

TEST_F(FriendsViewTest, AvatarInitials) {
    // Three cases: "ada" gives a capital A, a username without a display name gives a question
    // mark and not B, and a photo address that can't be used falls back to the initial C.
    app.server->onData("GET", friendsPath,
                       friends({friendJson("f1", R"({"id": "u1", "display_name": "ada"})"), friendJson("f2", R"({"id": "u2", "username": "bo"})"),
                                friendJson("f3", R"({"id": "u3", "display_name": "Cy", "photo_url": "not a url"})")}));
    show();
    EXPECT_TRUE(ui->exists(withText("A")));
    EXPECT_TRUE(ui->exists(withText("?")));
    EXPECT_TRUE(ui->exists(withText("C")));
    EXPECT_TRUE(ui->exists(withText("@bo")));
}

// ---- the friends tab ------------------------------------------------------------------------

TEST_F(FriendsViewTest, FamilyFilterReloadsAndItsEmptyStateLeadsToFind) {
    app.server->onData("GET", friendsPath, friends({friendJson("f1", R"({"id": "u1", "display_name": "Ada"})")}));
    show();
    // The filtered answer is registered beside the general one, so Ada is still served without the
    // filter. An empty list can then only come from a request that carried family=true.
    app.server->onDataForQuery("GET", friendsPath, {{"family", "true"}}, friends({}));
    ui->tap(withKey("friends.filter_family"));
    EXPECT_EQ(app.server->last("GET", friendsPath).query, (std::map<std::string, std::string>{{"family", "true"}}));
    EXPECT_TRUE(ui->exists(withKey("friends.empty_family")));
    // The button in the empty state switches to the find tab, recognised here by its intro text.
    ui->tap(withKey("friends.find_people"));
    EXPECT_TRUE(ui->exists(withKey("friends.search_intro")));
}

TEST_F(FriendsViewTest, MarkingFamilySendsTheOppositeFlagAndWaitsForTheReload) {
    app.server->onData("GET", friendsPath,
                       friends({friendJson("f1", R"({"id": "u1", "display_name": "Ada"})"),
                                friendJson("f2", R"({"id": "u2", "display_name": "Bo"})", true)}));
    show();
    EXPECT_TRUE(ui->exists(withKey("friends.family_chip")));
    // Lets the changes through but holds the reload that follows, so the rows can be looked at in
    // between.
    app.server->hold("GET", friendsPath);
    ui->tap(withKey("friends.mark_family"));
    // The second change isn't blocked by the first, since it concerns another friend. Each sends
    // the opposite of its row's current flag: u1 goes to true and u2 to false.
    ui->tap(withKey("friends.unmark_family"));
    EXPECT_EQ(familyBodies(), (std::vector<std::string>{R"(/api/friends/u1 {"is_family":true})", R"(/api/friends/u2 {"is_family":false})"}));
    // The row isn't changed ahead of the server: Ada's button keeps its old label and stays
    // disabled until the reload arrives.
    EXPECT_TRUE(ui->exists(withKey("friends.mark_family")));
    EXPECT_FALSE(ui->find(withKey("friends.mark_family")).isEnabled());
    // Registered before the release, so the held reload already returns the swapped flags. The
    // enabled unmark button afterwards is Ada's.
    app.server->onData("GET", friendsPath,
                       friends({friendJson("f1", R"({"id": "u1", "display_name": "Ada"})", true),
                                friendJson("f2", R"({"id": "u2", "display_name": "Bo"})", false)}));
    app.server->release("GET", friendsPath);
    ui->settle();
    EXPECT_TRUE(ui->find(withKey("friends.unmark_family")).isEnabled());

    app.server->onError("PATCH", "/api/friends/*", 500, "server_error", "nope");
    // A failed change has altered nothing on the server, so it gives a message and no reload.
    const int loads = app.server->count("GET", friendsPath);
    ui->tap(withKey("friends.unmark_family"));
    EXPECT_TRUE(ui->exists(withText("Could not update friend")));
    EXPECT_EQ(app.server->count("GET", friendsPath), loads);
}

TEST_F(FriendsViewTest, RemovalAsksFirstAndWaitsForTheReload) {
    app.server->onData("GET", friendsPath,
                       friends({friendJson("f1", R"({"id": "u1", "display_name": "Ada"})"), friendJson("f2", R"({"id": "u2"})")}));
    show();
    // The second friend has no name at all, so the question falls back to "User".
    ui->tap(withKey("common.remove").nth(1));
    // Must stop the test on failure, because the next line dereferences the alert.
    ASSERT_TRUE(ui->alert());
    EXPECT_EQ(ui->alert()->title, "Remove User from your friends?");
    ui->chooseAlertAction("Cancel");
    EXPECT_FALSE(ui->alert());

    ui->tap(withKey("common.remove").nth(0));
    EXPECT_EQ(ui->alert()->title, "Remove Ada from your friends?");
    // Separates the removal from the reload: the DELETE has succeeded and the message is up, but
    // Ada stays in the list until the new one arrives. The zero count for u2 also covers the
    // cancelled question above.
    app.server->hold("GET", friendsPath);
    ui->chooseAlertAction("Remove");
    EXPECT_EQ(app.server->count("DELETE", "/api/friends/u1"), 1);
    EXPECT_EQ(app.server->count("DELETE", "/api/friends/u2"), 0);
    EXPECT_TRUE(ui->exists(withText("Friend removed")));
    EXPECT_TRUE(ui->exists(withText("Ada")));
    app.server->onData("GET", friendsPath, friends({friendJson("f2", R"({"id": "u2"})")}));
    app.server->release("GET", friendsPath);
    ui->settle();
    EXPECT_FALSE(ui->exists(withText("Ada")));

    // By now only the nameless friend is left, so the one Remove button is hers or his, and the
    // row must survive the failure.
    app.server->onError("DELETE", "/api/friends/*", 500, "server_error", "nope");
    ui->tap(withKey("common.remove"));
    ui->chooseAlertAction("Remove");
    EXPECT_TRUE(ui->exists(withText("Could not remove friend")));
    EXPECT_TRUE(ui->exists(withText("User")));
}

TEST_F(FriendsViewTest, GuardSendsOneRequestPerKey) {
    auto model = std::make_shared<FriendsViewModel>();
    model->services = app.services;
    app.server->hold("PATCH", "/api/friends/requests/*");
    // The key is made from the request id and not from the answer, so declining r1 while its
    // acceptance is under way is dropped. r2 has its own key and goes out alongside.
    model->respond("r1", true);
    model->respond("r1", false);
    model->respond("r2", false);
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r1"), 1);
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r2"), 1);
    EXPECT_TRUE(model->isInFlight("respond-r1"));
    app.server->release("PATCH", "/api/friends/requests/*");
    app.runtime.runUntilIdle();
    // The key is freed once the answer is in; if it stayed, the request could never be answered
    // again from this model.
    EXPECT_FALSE(model->isInFlight("respond-r1"));
}

// ---- the requests tab ------------------------------------------------------------------------

TEST_F(FriendsViewTest, RequestRowsShowTheirSenderAndMessage) {
    // The second request has an empty message and no sender: it shows "User" and no pair of empty
    // quotation marks.
    app.server->onData("GET", requestsPath,
                       requests(R"({"id": "r1", "status": "pending", "message": "Hi there", "from_user": {"display_name": "Ada", "username": "ada"}},)"
                                R"({"id": "r2", "status": "pending", "message": ""})",
                                "", 2, 0));
    show(FriendsTab::requests);
    EXPECT_TRUE(ui->exists(withText("\u201CHi there\u201D")));
    EXPECT_TRUE(ui->exists(withText("@ada")));
    EXPECT_TRUE(ui->exists(withText("User")));
    EXPECT_FALSE(ui->exists(withText("\u201C\u201D")));
    EXPECT_TRUE(ui->exists(withText("Outgoing (0)")));
    EXPECT_TRUE(ui->exists(withKey("friends.no_outgoing")));
}

TEST_F(FriendsViewTest, CountsComeFromTheServerWhateverTheLists) {
    // The lists and counts disagree on purpose: the heading says 2 while the section below it
    // shows the empty text, because that text depends on the list alone.
    app.server->onData("GET", requestsPath, requests("", R"({"id": "o1", "status": "pending", "from_user": {"display_name": "Bo"}})", 2, 1));
    show(FriendsTab::requests);
    EXPECT_TRUE(ui->exists(withText("Incoming (2)")));
    EXPECT_TRUE(ui->exists(withKey("friends.no_incoming")));
    EXPECT_TRUE(ui->exists(withText("Bo")));
}

TEST_F(FriendsViewTest, AnsweringARequestDisablesBothButtonsAndReloadsBothLists) {
    app.server->onData("GET", requestsPath, requests(R"({"id": "r1", "status": "pending", "from_user": {"display_name": "Ada"}})", "", 1, 0));
    show(FriendsTab::requests);
    // Keeps the answer pending so that the disabled state can be seen and the tap on Decline falls
    // within it.
    app.server->hold("PATCH", "/api/friends/requests/*");
    ui->tap(withKey("friends.accept"));
    EXPECT_FALSE(ui->find(withKey("friends.accept")).isEnabled());
    EXPECT_FALSE(ui->find(withKey("friends.decline")).isEnabled());
    // This tap must do nothing: the last body is still the acceptance, and one PATCH is counted at
    // the end.
    ui->tap(withKey("friends.decline"));
    EXPECT_EQ(app.server->last("PATCH", "/api/friends/requests/r1").body, std::optional<std::string>(R"({"action":"accept"})"));
    // Taken before the release, since both reloads start only when the PATCH has been answered.
    const int friendLoads = app.server->count("GET", friendsPath);
    app.server->onData("GET", requestsPath, requests("", "", 0, 0));
    app.server->release("PATCH", "/api/friends/requests/*");
    ui->settle();
    EXPECT_EQ(app.server->count("PATCH", "/api/friends/requests/r1"), 1);
    EXPECT_TRUE(ui->exists(withText("You're now friends")));
    EXPECT_EQ(app.server->count("GET", friendsPath), friendLoads + 1);
    EXPECT_TRUE(ui->exists(withKey("friends.no_incoming")));
}

TEST_F(FriendsViewTest, DecliningAndCancellingReportTheirOutcome) {
    struct Case {
        bool fails;
        const char* button;
        const char* method;
        const char* text;
        int reloads;  // request-list loads after the action
    };
    // The failing cases differ: a failed decline leaves the requests as they are, while a failed
    // cancel still loads them again, just as a successful one does.
    const std::vector<Case> cases = {
        {false, "friends.decline", "PATCH", "Request declined", 1},
        {true, "friends.decline", "PATCH", "Could not respond", 0},
        {false, "common.cancel", "DELETE", "Request canceled", 1},
        {true, "common.cancel", "DELETE", "Could not cancel request", 1},
    };
    // All four cases share one server and runtime. Each pass registers its answers anew, replacing
    // the last pass's error or success, and opens a fresh screen. The trace names the case, since
    // the assertions are the same for all.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.fails ? " failing" : ""));
        app.server->onData("GET", requestsPath,
                           requests(R"({"id": "r1", "status": "pending", "from_user": {"display_name": "Ada"}})",
                                    R"({"id": "o1", "status": "pending", "from_user": {"display_name": "Bo"}})", 1, 1));
        if (c.fails) app.server->onError(c.method, "/api/friends/requests/*", 500, "server_error", "nope");
        else app.server->onData(c.method, "/api/friends/requests/*", R"({"success": true})");
        show(FriendsTab::requests);
        const int loads = app.server->count("GET", requestsPath);
        ui->tap(withKey(c.button));
        EXPECT_TRUE(ui->exists(withText(c.text)));
        EXPECT_FALSE(ui->exists(withText("nope")));
        EXPECT_EQ(app.server->count("GET", requestsPath), loads + c.reloads);
        // Lets the 2.5 seconds of this message run out before the next pass starts.
        ui->advance(3s);
    }
}
