// The notification centre's shared state: the one page it loads, the unread
// count, the realtime listener, and the optimistic changes with their
// rollbacks.

#include "Tundo/Notifications/NotificationCenterViewModel.h"

#include "Platform/Runtime/Spawn.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using tundo::platform::runBlocking;
using tundo::platform::spawn;
using tundo::platform::Task;

namespace {

std::string notification(const std::string& id, bool read = false) {
    return R"({"id": ")" + id + R"(", "title": "T )" + id + R"(", "read": )" + (read ? "true" : "false") + "}";
}

// The total is always 99, whatever the rows, so a test would notice if it were taken for the
// number of rows or of unread items.
std::string page(std::initializer_list<std::string> items) {
    std::string json = R"({"notifications": [)";
    bool first = true;
    for (const auto& item : items) {
        if (!first) json += ",";
        json += item;
        first = false;
    }
    return json + R"(], "total": 99})";
}

std::string count(int n) { return R"({"unread_count": )" + std::to_string(n) + "}"; }

// Sets just the id and the read flag, enough for marking or archiving an item without taking it
// from the list.
NotificationSummary summary(const std::string& id, bool read = false) {
    NotificationSummary s;
    s.id = id;
    s.read = read;
    return s;
}

class NotificationCenterModelTest : public ::testing::Test {
public:
    // The default answers: three rows of which "b" is read, an unread count of 3, and success for
    // each change. A test replaces an answer by setting the same path again, or a fuller one such
    // as "a/read" in place of the wildcard.
    NotificationCenterModelTest() {
        app.signIn();
        app.server->onData("GET", "/api/notifications/unread-count", count(3));
        app.server->onData("GET", "/api/notifications", page({notification("a"), notification("b", true), notification("c")}));
        app.server->onData("POST", "/api/notifications/*/read", "{}");
        app.server->onData("POST", "/api/notifications/*/archive", "{}");
        app.server->onData("POST", "/api/notifications/mark-read", "{}");
    }

    void run(Task<void> task) { runBlocking(std::move(task)); }
    void load() { run(model().loadList(app.services)); }
    std::vector<std::string> ids() {
        std::vector<std::string> out;
        for (const auto& item : *model().items) out.push_back(item.id);
        return out;
    }
    int counts() { return app.server->count("GET", "/api/notifications/unread-count"); }
    NotificationCenterViewModel& model() { return *app.notifications; }

    AppHarness app;
};

} // namespace

TEST_F(NotificationCenterModelTest, LoadsOnePageOfTwentyReadAndUnreadAndLeavesTheCount) {
    load();
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    const auto& sent = app.server->last("GET", "/api/notifications");
    // Compares the whole query, so an extra parameter would fail as well as a missing one.
    EXPECT_EQ(sent.query, (std::map<std::string, std::string>{{"unread_only", "false"}, {"limit", "20"}}));
    EXPECT_FALSE(*model().isLoading);
    // Loading the list neither asks for the count nor derives one from the two unread rows or the
    // total.
    EXPECT_EQ(*model().unreadCount, 0);
    EXPECT_EQ(counts(), 0);
}

TEST_F(NotificationCenterModelTest, AFailedLoadKeepsTheRowsAndShowsTheServersMessage) {
    load();
    app.server->onError("GET", "/api/notifications", 500, "server_error", "Try again later");
    // Holding the failing answer lets the loading flag be seen before the error arrives.
    app.server->hold("GET", "/api/notifications");
    spawn(model().loadList(app.services));
    app.runtime.runUntilIdle();
    EXPECT_TRUE(*model().isLoading);
    app.server->release("GET", "/api/notifications");
    app.runtime.runUntilIdle();
    EXPECT_FALSE(*model().isLoading);
    EXPECT_EQ(*model().errorMessage, "Try again later");
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    // The next load starts by clearing it.
    app.server->onData("GET", "/api/notifications", page({}));
    load();
    EXPECT_FALSE(model().errorMessage->has_value());
}

TEST_F(NotificationCenterModelTest, StartConnectsAndSubscribesOnceButCountsEveryTime) {
    // Undoes the fixture's sign-in, so start() is seen to fetch the count and subscribe from a
    // signed-out state.
    app.signOut();
    run(model().start(app.services));
    EXPECT_EQ(*model().unreadCount, 3);
    auto subscribers = app.socketClient->subscriberCount();
    EXPECT_EQ(subscribers, 1u);
    run(model().start(app.services));
    // A second start() must not add a subscriber, or each event would be handled twice; the count
    // is fetched again all the same.
    EXPECT_EQ(app.socketClient->subscriberCount(), subscribers);
    EXPECT_EQ(counts(), 2);
}

TEST_F(NotificationCenterModelTest, RealtimeNotificationsRefreshTheCountAndTheShownList) {
    run(model().start(app.services));
    app.socketIO.acceptConnection();
    // Drops the request made by start(), so the numbers below cover just what the events cause.
    app.server->clearRequests();

    // Events with another name share the socket and must cause no traffic.
    app.socketIO.serverEmit("new_message", {"{}"});
    app.runtime.runUntilIdle();
    EXPECT_TRUE(app.server->requests().empty());

    app.server->onData("GET", "/api/notifications/unread-count", count(5));
    // The payload plays no part: the new count of 5 comes from the server.
    app.socketIO.serverEmit("notification", {R"({"ignored": true})"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(*model().unreadCount, 5);
    // The list isn't on show, so an event refreshes the count alone.
    EXPECT_EQ(app.server->count("GET", "/api/notifications"), 0);

    model().isPresented = true;
    app.socketIO.serverEmit("notification", {"{}"});
    app.runtime.runUntilIdle();
    // Within the interval after the last refresh: it waits for the interval's end.
    EXPECT_EQ(app.server->requests().size(), 1u);
    app.runtime.advance(NotificationCenterViewModel::realtimeRefreshInterval);
    app.runtime.runUntilIdle();
    // The first event's count plus a count and a list for the second, in that order, now that the
    // list is on show.
    ASSERT_EQ(app.server->requests().size(), 3u);
    EXPECT_EQ(app.server->requests()[1].path, "/api/notifications/unread-count");
    EXPECT_EQ(app.server->requests()[2].path, "/api/notifications");
    EXPECT_EQ(ids().size(), 3u);
}

// A server that floods the socket costs a refresh per interval, not one per
// event; a lone event later is refreshed at once again.
TEST_F(NotificationCenterModelTest, AFloodOfRealtimeNotificationsMakesOneRefreshPerInterval) {
    run(model().start(app.services));
    app.socketIO.acceptConnection();
    app.server->clearRequests();
    // With the list on show, each refresh makes two requests, one for the count and one for the
    // list.
    model().isPresented = true;
    // Those that came before the refresh began are all in it; those that come
    // after it, within its interval, wait for the interval's end.
    for (int i = 0; i < 10000; ++i) app.socketIO.serverEmit("notification", {"{}"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 1);
    EXPECT_EQ(app.server->count("GET", "/api/notifications"), 1);
    // This second burst falls inside the interval that the first refresh began, so it sends
    // nothing until the clock moves.
    for (int i = 0; i < 10000; ++i) app.socketIO.serverEmit("notification", {"{}"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 1);
    // The whole burst is then answered by a single refresh.
    app.runtime.advance(NotificationCenterViewModel::realtimeRefreshInterval);
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 2);
    EXPECT_EQ(app.server->count("GET", "/api/notifications"), 2);
    // Nothing came since: no more requests.
    app.runtime.advance(10 * NotificationCenterViewModel::realtimeRefreshInterval);
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 2);
    app.server->onData("GET", "/api/notifications/unread-count", count(7));
    app.socketIO.serverEmit("notification", {"{}"});
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 3);
    EXPECT_EQ(*model().unreadCount, 7);
}

TEST_F(NotificationCenterModelTest, OpeningPresentsAtOnceThenReloadsListAndCount) {
    model().open(app.services);
    EXPECT_TRUE(*model().isPresented);
    // open() sets the flag before it returns, but its requests wait until the runtime runs.
    EXPECT_TRUE(app.server->requests().empty());
    app.runtime.runUntilIdle();
    ASSERT_EQ(app.server->requests().size(), 2u);
    // Here the list goes first and the count second, the reverse of a realtime refresh.
    EXPECT_EQ(app.server->requests()[0].path, "/api/notifications");
    EXPECT_EQ(app.server->requests()[1].path, "/api/notifications/unread-count");
    EXPECT_EQ(*model().unreadCount, 3);
}

TEST_F(NotificationCenterModelTest, ACountBelowZeroIsStoredAsZero) {
    app.server->onData("GET", "/api/notifications/unread-count", count(-4));
    run(model().refreshUnreadCount(app.services));
    EXPECT_EQ(*model().unreadCount, 0);
    // A failed count changes nothing.
    model().unreadCount = 2;
    // An offline answer must leave the stored 2 alone and not reset it to zero.
    app.server->onFailure("GET", "/api/notifications/unread-count", platform::TransportError::Kind::offline);
    run(model().refreshUnreadCount(app.services));
    EXPECT_EQ(*model().unreadCount, 2);
}

TEST_F(NotificationCenterModelTest, MarkingReadTurnsTheRowAtOnceAndAsksForTheCount) {
    load();
    // Loading leaves the count at 0, so it is set by hand to give the optimistic step something to
    // lower: 2 becomes 1 at once, then 3 when the server's count arrives.
    model().unreadCount = 2;
    app.server->hold("POST", "/api/notifications/a/read");
    spawn(model().markRead(summary("a"), app.services));
    app.runtime.runUntilIdle();
    EXPECT_TRUE(model().isRead(summary("a")));
    EXPECT_EQ(*model().unreadCount, 1);
    app.server->release("POST", "/api/notifications/a/read");
    app.runtime.runUntilIdle();
    EXPECT_EQ(*model().unreadCount, 3);  // the server's
    EXPECT_EQ(counts(), 1);
}

TEST_F(NotificationCenterModelTest, MarkingReadWhatIsReadAlreadySendsNothing) {
    load();
    // Marks "a" locally. The loop then covers both ways of being read: "a" by that mark although
    // its own flag says unread, and "b" by its flag.
    run(model().markRead(summary("a"), app.services));
    app.server->clearRequests();
    model().unreadCount = 4;
    for (const auto& item : {summary("a"), summary("b", true)}) {
        run(model().markRead(item, app.services));
        EXPECT_TRUE(app.server->requests().empty());
        EXPECT_EQ(*model().unreadCount, 4);
    }
}

TEST_F(NotificationCenterModelTest, MarkingReadAtZeroStaysAtZero) {
    app.server->onData("GET", "/api/notifications/unread-count", count(0));
    // While the answer is held, the count has to stay at 0 and not fall to -1.
    app.server->hold("POST", "/api/notifications/c/read");
    spawn(model().markRead(summary("c"), app.services));
    app.runtime.runUntilIdle();
    EXPECT_EQ(*model().unreadCount, 0);
    app.server->release("POST", "/api/notifications/c/read");
    app.runtime.runUntilIdle();
    EXPECT_EQ(counts(), 1);
}

TEST_F(NotificationCenterModelTest, AFailedMarkReadTurnsTheRowBackWithoutAnError) {
    app.server->onError("POST", "/api/notifications/a/read", 500, "server_error", "Nope");
    run(model().markRead(summary("a"), app.services));
    EXPECT_FALSE(model().isRead(summary("a")));
    EXPECT_FALSE(model().errorMessage->has_value());
    // The count began at 0, so this 3 is the server's: it is asked for after a failure too.
    EXPECT_EQ(*model().unreadCount, 3);
}

TEST_F(NotificationCenterModelTest, ArchivingRemovesAtOnceAndLowersTheCountOnlyForUnread) {
    struct Case {
        const char* id;
        bool markedReadHere;
        std::int64_t countAfter;
    };
    // Each row starts from a count of 5. "a" is unread and lowers it to 4; "b" is read by its own
    // flag and "c" by a local mark, so both leave it at 5.
    const Case cases[] = {{"a", false, 4}, {"b", false, 5}, {"c", true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // One model serves all the rows, so the list is loaded again and the local marks are reset
        // before each.
        load();
        model().locallyReadIds = {};
        if (c.markedReadHere) model().locallyReadIds = {c.id};
        model().unreadCount = 5;
        // Turns the id into an index, 'c' - 'a' = 2, which relies on the page listing a, b, c in
        // that order.
        auto item = (*model().items)[c.id[0] - 'a'];
        app.server->hold("POST", std::string("/api/notifications/") + c.id + "/archive");
        spawn(model().archive(item, app.services));
        app.runtime.runUntilIdle();
        EXPECT_EQ(ids().size(), 2u);
        EXPECT_EQ(*model().unreadCount, c.countAfter);
        app.server->release("POST", std::string("/api/notifications/") + c.id + "/archive");
        app.runtime.runUntilIdle();
        EXPECT_EQ(ids().size(), 2u);
        // Success keeps the optimistic count. Had the server been asked, it would have become 3.
        EXPECT_EQ(*model().unreadCount, c.countAfter);
    }
}

TEST_F(NotificationCenterModelTest, AReloadDuringAnArchiveLeavesTheArchivedOneOut) {
    load();
    app.server->hold("POST", "/api/notifications/b/archive");
    spawn(model().archive(summary("b", true), app.services));
    app.runtime.runUntilIdle();
    // The server's page still contains "b"; the model has to leave it out while its archive
    // request is under way.
    load();
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "c"}));
    app.server->release("POST", "/api/notifications/b/archive");
    app.runtime.runUntilIdle();
    // Once the request is done, the id is no longer held back.
    load();
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));  // the server still lists it here
}

TEST_F(NotificationCenterModelTest, AFailedArchivePutsTheItemBackWhereItWas) {
    struct Case {
        const char* name;
        // What happens while the request is out.
        std::function<void(NotificationCenterModelTest&)> meanwhile;
        std::vector<std::string> after;
    };
    // "b" was at index 1. Put back into a list holding just "a", it goes to the end; if a reload
    // has already restored it, it isn't added twice and the new order stands.
    const Case cases[] = {
        {"nothing", [](auto&) {}, {"a", "b", "c"}},
        {"the list got shorter",
         [](auto& t) { t.model().items = std::vector<NotificationSummary>{summary("a")}; },
         {"a", "b"}},
        {"a reload brought it back",
         [](auto& t) { t.model().items = std::vector<NotificationSummary>{summary("b"), summary("a")}; },
         {"b", "a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        model().unreadCount = 7;
        // Cleared for each row, so the message checked at the end is the one from this failure.
        model().errorMessage = std::nullopt;
        app.server->onError("POST", "/api/notifications/b/archive", 403, "forbidden", "Not yours");
        app.server->hold("POST", "/api/notifications/b/archive");
        spawn(model().archive((*model().items)[1], app.services));
        app.runtime.runUntilIdle();
        c.meanwhile(*this);
        // Changes the count while the request is out. The expected 7 shows that the rollback
        // restores the value saved at the start and does not adjust the current one.
        model().unreadCount = 1;
        app.server->release("POST", "/api/notifications/b/archive");
        app.runtime.runUntilIdle();
        EXPECT_EQ(ids(), c.after);
        EXPECT_EQ(*model().unreadCount, 7);
        EXPECT_EQ(*model().errorMessage, "Not yours");
    }
}

TEST_F(NotificationCenterModelTest, ArchivingWhatIsNotListedOrAlreadyGoingSendsNothing) {
    load();
    app.server->hold("POST", "/api/notifications/a/archive");
    spawn(model().archive(summary("a"), app.services));
    app.runtime.runUntilIdle();
    // The id isn't in the list, so the call ends without a request.
    run(model().archive(summary("zzz"), app.services));
    EXPECT_EQ(app.server->count("POST", "/api/notifications/zzz/archive"), 0);
    // Put back by a reload while the first request is out: still refused.
    app.server->onData("GET", "/api/notifications", page({notification("a")}));
    // Listing the item again must not allow a second request: the refusal rests on the one still
    // under way, not on the row's absence.
    model().items = std::vector<NotificationSummary>{summary("a")};
    run(model().archive(summary("a"), app.services));
    EXPECT_EQ(app.server->count("POST", "/api/notifications/a/archive"), 1);
    // Lets the first archive finish before the test ends.
    app.server->release("POST", "/api/notifications/a/archive");
    app.runtime.runUntilIdle();
}

TEST_F(NotificationCenterModelTest, MarkAllReadSendsAnEmptyBodyAndMarksTheLoadedRows) {
    load();
    app.server->hold("POST", "/api/notifications/mark-read");
    spawn(model().markAllRead(app.services));
    app.runtime.runUntilIdle();
    // "b" gets a local mark too, though its own flag already says read.
    EXPECT_EQ(*model().locallyReadIds, (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(*model().unreadCount, 0);
    app.server->release("POST", "/api/notifications/mark-read");
    app.runtime.runUntilIdle();
    EXPECT_EQ(app.server->last("POST", "/api/notifications/mark-read").body, "{}");
    // The mark and the zero appear at once; the server is asked for the true count after it has
    // accepted the change.
    EXPECT_EQ(counts(), 1);
}

TEST_F(NotificationCenterModelTest, AFailedMarkAllReadRestoresTheMarksAndTheCount) {
    load();
    // Leaves one local mark from before, so the rollback has to restore exactly that set and not
    // simply empty it.
    run(model().markRead(summary("a"), app.services));
    model().unreadCount = 6;
    app.server->onError("POST", "/api/notifications/mark-read", 500, "server_error", "Nope");
    // With the count unavailable as well, the 6 can only come from the rollback; otherwise the
    // server's 3 would replace it.
    app.server->onFailure("GET", "/api/notifications/unread-count", platform::TransportError::Kind::offline);
    run(model().markAllRead(app.services));
    EXPECT_EQ(*model().locallyReadIds, (std::set<std::string>{"a"}));
    EXPECT_EQ(*model().unreadCount, 6);
    // One request came from marking "a", and at least one more was tried after the failure.
    EXPECT_GE(counts(), 2);
}
