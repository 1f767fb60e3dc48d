// The realtime client's own rules (rooms, re-joins, preconditions, payloads,
// subscribers) over a scripted socket on virtual time.

#include "TundoCoreNetwork/TundoSocketClient.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "TundoCoreNetwork/ApiConfig.h"
#include "TundoCoreNetwork/CertificatePinning.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>

using namespace tundo;
using namespace tundo::platform;
using namespace std::chrono_literals;

namespace {

using Emit = std::pair<std::string, std::vector<std::string>>;
using Emits = std::vector<Emit>;

// The socket the client builds, as the test sees it.
struct FakeSocketState {
    std::string url;
    // Kept whole so that a case can call extraHeaders itself, as a reconnecting socket would.
    SocketIOOptions options;
    // In order of registration, duplicates included, so a case can check exactly what the client
    // listens for.
    std::vector<std::pair<std::string, SocketIOSocket::EventHandler>> handlers;
    std::vector<SocketIOSocket::DisconnectHandler> disconnectHandlers;
    // The fake itself goes no further than connecting; a case sets connected by hand.
    SocketIOStatus status = SocketIOStatus::notConnected;
    int connectCalls = 0;
    int disconnectCalls = 0;
    bool destroyed = false;
    // Sent while connected, and dropped otherwise.
    Emits sent;
    Emits dropped;

    std::vector<std::string> handlerNames() const {
        std::vector<std::string> names;
        for (const auto& [name, handler] : handlers) names.push_back(name);
        return names;
    }
    // Runs the matching handlers at once, whatever the status, and does not change it. Items are
    // JSON texts, one per event argument.
    void serverEmit(const std::string& name, const std::vector<std::string>& items) {
        for (auto& [event, handler] : handlers)
            if (event == name) handler(items);
    }
    void serverDisconnect() {
        // Set before the handlers run, so that a handler asking for the status already sees the
        // disconnection.
        status = SocketIOStatus::disconnected;
        for (auto& handler : disconnectHandlers) handler("io server disconnect");
    }
};

// Forwards each call into a state object shared with the test. That object outlives the socket, so
// a case can still read the counts and the destroyed flag after the client has let the socket go.
class FakeSocket final : public SocketIOSocket {
public:
    explicit FakeSocket(std::shared_ptr<FakeSocketState> state) : state_(std::move(state)) {}
    ~FakeSocket() override { state_->destroyed = true; }
    void on(const std::string& event, EventHandler handler) override { state_->handlers.emplace_back(event, handler); }
    void onDisconnect(DisconnectHandler handler) override { state_->disconnectHandlers.push_back(handler); }
    void connect() override {
        ++state_->connectCalls;
        state_->status = SocketIOStatus::connecting;
    }
    SocketIOStatus status() const override { return state_->status; }
    // Chooses the list by the status at the moment of the call. A dropped event is not sent later,
    // so anything that must survive a reconnection has to be remembered by the client.
    void emit(const std::string& event, std::vector<std::string> items) override {
        (state_->status == SocketIOStatus::connected ? state_->sent : state_->dropped).emplace_back(event, items);
    }
    // Tells the handlers synchronously, so the client's disconnect handler can run while its own
    // call to disconnect() is still in progress.
    void disconnect() override {
        ++state_->disconnectCalls;
        state_->status = SocketIOStatus::disconnected;
        for (auto& handler : state_->disconnectHandlers) handler("io client disconnect");
    }

private:
    std::shared_ptr<FakeSocketState> state_;
};

// Reads one stream in a task of its own, as a screen does.
class Subscriber {
public:
    explicit Subscriber(TundoSocketEventStream stream) : data_(std::make_shared<Data>()) {
        data_->stream = std::move(stream);
        // The task co-owns the data, so it can finish after the Subscriber is gone. The stream is
        // stored beforehand because the task reads it from there.
        task = spawn([data = data_]() -> Task<void> {
            while (auto event = co_await data->stream.next()) data->received.push_back(*event);
            data->ended = true;
        });
    }
    // Ends the stream without waiting; the task notices on a later run of the loop.
    ~Subscriber() { stop(); }

    // Stops listening: the stream goes away.
    void stop() { data_->stream = TundoSocketEventStream(); }
    const std::vector<TundoSocketEvent>& received() const { return data_->received; }
    bool ended() const { return data_->ended; }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& event : data_->received) result.push_back(event.name);
        return result;
    }

    TaskHandle task;

private:
    // State shared by the Subscriber and its task, so replacing the stream here reaches the task
    // as well.
    struct Data {
        TundoSocketEventStream stream;
        std::vector<TundoSocketEvent> received;
        bool ended = false;
    };
    std::shared_ptr<Data> data_;
};

// Sets the client up with a fake socket factory, its own notification center and a virtual
// runtime. A case calls the client, plays the server through socket(), and runs the runtime until
// idle wherever delivery or cleanup happens in a task. What the client sent is read from the
// socket state, and what subscribers got from Subscriber.
class TundoSocketClientTest : public ::testing::Test {
protected:
    // The client is built in the body, when the members its environment refers to already exist.
    TundoSocketClientTest() { client = std::make_unique<TundoSocketClient>(environment()); }
    // Lets the subscribers' tasks see their streams end.
    void TearDown() override { runtime.runUntilIdle(); }

    TundoSocketClient::Environment environment() {
        TundoSocketClient::Environment env;
        env.sessionCookieValue = [this] { return session; };
        env.baseURL = [] { return std::string("https://api.example.test/"); };
        // Each socket the client builds adds a state to the list, so the list's length tells how
        // often it opened a new connection.
        env.makeSocket = [this](const std::string& url, SocketIOOptions options) -> std::unique_ptr<SocketIOSocket> {
            auto state = std::make_shared<FakeSocketState>();
            state->url = url;
            state->options = std::move(options);
            sockets.push_back(state);
            return std::make_unique<FakeSocket>(state);
        };
        env.notifications = &center;
        return env;
    }

    // The newest socket's state. At least one must have been built, and a case that needs an
    // earlier one keeps its pointer before connecting again.
    FakeSocketState& socket() { return *sockets.back(); }

    // Connected and authenticated on a new socket.
    void authenticate() {
        client->connect();
        // The order matters: "authenticated" makes the client send its remembered joins at once,
        // and they would land in dropped if the status were not yet connected.
        socket().status = SocketIOStatus::connected;
        socket().serverEmit("authenticated", {R"({"user_id":"u1"})"});
    }

    std::unique_ptr<Subscriber> subscribe() { return std::make_unique<Subscriber>(client->events()); }

    // The runtime and the center come before the client so that they are destroyed after it. The
    // states are shared, so they remain readable once their sockets are gone.
    VirtualRuntime runtime;
    NotificationCenter center;
    std::optional<std::string> session = std::string("s3cr3t");
    std::vector<std::shared_ptr<FakeSocketState>> sockets;
    std::unique_ptr<TundoSocketClient> client;
};

TEST_F(TundoSocketClientTest, ConnectWithoutAStoredSessionBuildsNothing) {
    // An empty stored session counts as none, and the join, which would otherwise connect, builds
    // nothing either.
    for (auto stored : {std::optional<std::string>(), std::optional<std::string>("")}) {
        session = stored;
        client->connect();
        client->joinConversation("c1");
        EXPECT_TRUE(sockets.empty());
        EXPECT_FALSE(client->isAuthenticated());
    }
}

TEST_F(TundoSocketClientTest, ConnectBuildsOneSocketThatListensForTheTrackedEventsWithTheSessionCookie) {
    client->connect();
    ASSERT_EQ(sockets.size(), 1u);
    auto& built = socket();
    EXPECT_EQ(built.url, "https://api.example.test/");
    EXPECT_EQ(built.connectCalls, 1);
    // An exact comparison, order included: a new tracked event has to be added here as well.
    EXPECT_EQ(built.handlerNames(),
              (std::vector<std::string>{"authenticated", "notification", "friend_request_received",
                                        "friend_request_accepted", "friend_removed", "community_post_created",
                                        "community_post_pinned", "community_post_removed", "community_post_joined",
                                        "community_comment_created", "community_reaction_changed",
                                        "community_rsvp_changed", "community_poll_voted", "emergency_alert",
                                        "emergency_alert_resolved", "email_received", "new_message", "typing",
                                        "conversation_joined"}));
    EXPECT_EQ(built.disconnectHandlers.size(), 1u);
    ASSERT_TRUE(built.options.extraHeaders);
    // The header comes from a function and not a fixed value, which lets later attempts present a
    // newer session.
    EXPECT_EQ(built.options.extraHeaders(), (HeaderList{{"Cookie", "nh_session=s3cr3t"}}));
    EXPECT_TRUE(built.options.reconnects);
    EXPECT_EQ(built.options.reconnectWait, 1s);
    EXPECT_EQ(built.options.reconnectWaitMax, 10s);
    EXPECT_TRUE(built.options.compress);
    EXPECT_FALSE(client->isAuthenticated()) << "connect() never authenticates by itself";
    EXPECT_TRUE(built.sent.empty() && built.dropped.empty()) << "connect() sends nothing";
}

TEST_F(TundoSocketClientTest, ConnectLeavesAConnectingOrConnectedSocketAlone) {
    client->connect();
    client->connect();
    // Covers both states: the second connect() meets a connecting socket, the third a connected
    // one.
    socket().status = SocketIOStatus::connected;
    client->connect();
    EXPECT_EQ(sockets.size(), 1u);
    EXPECT_EQ(socket().connectCalls, 1);
}

TEST_F(TundoSocketClientTest, AfterTheServerDisconnectedConnectBuildsAFreshSocketWithTheCurrentSession) {
    authenticate();
    // Holds on to the first state, because socket() refers to the replacement after the next
    // connect().
    auto first = sockets.back();
    first->serverDisconnect();
    EXPECT_FALSE(client->isAuthenticated());

    session = "renewed";
    client->connect();
    ASSERT_EQ(sockets.size(), 2u);
    EXPECT_TRUE(first->destroyed);
    EXPECT_EQ(first->disconnectCalls, 0) << "the old socket is released, not told to disconnect";
    EXPECT_EQ(socket().options.extraHeaders(), (HeaderList{{"Cookie", "nh_session=renewed"}}));
}

TEST_F(TundoSocketClientTest, ReconnectionAttemptsPresentTheSessionStoredAtThatMoment) {
    client->connect();
    auto headers = socket().options.extraHeaders;
    session = "rotated";
    EXPECT_EQ(headers(), (HeaderList{{"Cookie", "nh_session=rotated"}}));
    // With no session stored any more, the connection's own value is kept.
    session.reset();
    // The fallback is the value from when the connection was made, "s3cr3t", and not the last one
    // seen, "rotated".
    EXPECT_EQ(headers(), (HeaderList{{"Cookie", "nh_session=s3cr3t"}}));
}

TEST_F(TundoSocketClientTest, JoinsWaitForAuthenticationThenGoOutBeforeSubscribersSeeIt) {
    auto subscriber = subscribe();
    client->joinConversation("  c1 \n");
    client->joinCommunityPost("\tp1");
    ASSERT_EQ(sockets.size(), 1u) << "a join connects";
    socket().status = SocketIOStatus::connected;
    // The socket is connected but not yet authenticated, which is not enough for a join to go out.
    client->joinConversation("c2");
    EXPECT_TRUE(socket().sent.empty()) << "nothing is sent before \"authenticated\"";

    socket().serverEmit("authenticated", {R"({"ok":true})"});
    EXPECT_TRUE(client->isAuthenticated());
    // Conversations go out before posts whatever the order of the calls: c2 was asked for after p1
    // and still precedes it.
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_conversation", {R"({"conversation_id":"c2"})"}},
                                   {"join_community_post", {R"({"post_id":"p1"})"}}}));
    EXPECT_TRUE(subscriber->received().empty()) << "delivery is only enqueued";
    // Delivery happens in the subscriber's task, so the event shows up once the runtime has run.
    // By then the joins are already sent.
    runtime.runUntilIdle();
    EXPECT_EQ(subscriber->received(), (std::vector<TundoSocketEvent>{{"authenticated", R"({"ok":true})"}}));
}

TEST_F(TundoSocketClientTest, JoiningWhileAuthenticatedSendsAtOnceAndTwiceWhenAskedTwice) {
    authenticate();
    client->joinConversation("c1");
    client->joinConversation(" c1 ");
    // Trimming affects the ends alone; the space inside "p 1" stays.
    client->joinCommunityPost("p 1");
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_community_post", {R"({"post_id":"p 1"})"}}}));
    socket().sent.clear();
    // A second "authenticated" stands for a reconnection and makes the client send its remembered
    // rooms again. The room joined twice appears once.
    socket().serverEmit("authenticated", {});
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_community_post", {R"({"post_id":"p 1"})"}}}))
        << "remembered once";
}

TEST_F(TundoSocketClientTest, IdsAreTrimmedOfUnicodeSpaceAndQuotedAsJson) {
    authenticate();
    // The literal is split because a hex escape takes in as many hex digits as follow, and "c" is
    // one: unsplit, the escape would read A0c. The "p" in the next line is no hex digit, so it
    // needs no split.
    client->joinConversation("\xC2\xA0" "c\"1\xE2\x80\xA8");  // no-break space, line separator
    client->joinCommunityPost("\xE3\x80\x80p\\1 ");             // ideographic space
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c\"1"})"}},
                                   {"join_community_post", {R"({"post_id":"p\\1"})"}}}));
}

TEST_F(TundoSocketClientTest, BlankIdsDoNothingAtAll) {
    // The last entry is U+2003, an em space, so blank is judged by Unicode and not just ASCII
    // space.
    for (const char* blank : {"", "   ", " \n\t\r ", "\xE2\x80\x83"}) {
        client->joinConversation(blank);
        client->joinCommunityPost(blank);
        client->leaveConversation(blank);
        client->leaveCommunityPost(blank);
        client->sendTyping(blank, true);
    }
    EXPECT_TRUE(sockets.empty()) << "a blank join does not connect";
    // Repeated with an authenticated socket, where an id that was let through would be sent at
    // once.
    authenticate();
    for (const char* blank : {"", "  "}) {
        client->joinConversation(blank);
        client->leaveCommunityPost(blank);
        client->sendTyping(blank, false);
    }
    EXPECT_TRUE(socket().sent.empty());
}

TEST_F(TundoSocketClientTest, LeavesGoOutWheneverASocketExistsAndNeverConnect) {
    client->leaveConversation("c1");
    client->leaveCommunityPost("p1");
    EXPECT_TRUE(sockets.empty());

    client->joinConversation("c1");
    client->joinCommunityPost("p1");
    client->joinCommunityPost("p2");
    socket().status = SocketIOStatus::connected;
    // Leaves need neither authentication nor an earlier join, just an existing socket: the one for
    // "never-joined" goes out as well.
    client->leaveConversation(" c1");
    client->leaveCommunityPost("p1 ");
    client->leaveCommunityPost("never-joined");
    EXPECT_EQ(socket().sent, (Emits{{"leave_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"leave_community_post", {R"({"post_id":"p1"})"}},
                                   {"leave_community_post", {R"({"post_id":"never-joined"})"}}}))
        << "sent before \"authenticated\"";
    socket().sent.clear();
    // Of c1, p1 and p2, the first two were left, so p2 is the one room joined on authentication.
    socket().serverEmit("authenticated", {});
    EXPECT_EQ(socket().sent, (Emits{{"join_community_post", {R"({"post_id":"p2"})"}}})) << "left rooms are forgotten";
}

TEST_F(TundoSocketClientTest, TypingSendsAJsonBooleanWheneverASocketExists) {
    client->sendTyping("c1", true);
    EXPECT_TRUE(sockets.empty()) << "typing never connects";
    client->connect();
    socket().status = SocketIOStatus::connected;
    client->sendTyping(" c1 ", true);
    client->sendTyping("c1", false);
    EXPECT_EQ(socket().sent, (Emits{{"typing", {R"({"conversation_id":"c1","typing":true})"}},
                                   {"typing", {R"({"conversation_id":"c1","typing":false})"}}}));
    socket().sent.clear();
    socket().serverEmit("authenticated", {});
    EXPECT_TRUE(socket().sent.empty()) << "typing is not remembered";
}

TEST_F(TundoSocketClientTest, NeighbourhoodChangesAreSentOnlyWhileAuthenticatedAndNeverLater) {
    client->connect();
    socket().status = SocketIOStatus::connected;
    // Two ways to the same event, the notification and the direct call. Running the runtime before
    // the check gives the notification's task its chance to send.
    center.post(TundoSocketClient::neighborhoodChangedNotification);
    client->switchNeighborhood();
    runtime.runUntilIdle();
    EXPECT_TRUE(socket().sent.empty());

    socket().serverEmit("authenticated", {});
    runtime.runUntilIdle();
    EXPECT_TRUE(socket().sent.empty()) << "nothing was remembered";

    center.post(TundoSocketClient::neighborhoodChangedNotification);
    EXPECT_TRUE(socket().sent.empty()) << "the change is handled in a task of its own";
    runtime.runUntilIdle();
    client->switchNeighborhood();
    // One event from the notification and one from the direct call, both with an empty item list
    // instead of an empty object.
    EXPECT_EQ(socket().sent, (Emits{{"switch_neighborhood", {}}, {"switch_neighborhood", {}}}))
        << "no data item at all";
}

TEST_F(TundoSocketClientTest, ADestroyedClientStopsObservingTheNeighbourhood) {
    EXPECT_EQ(center.observerCount(TundoSocketClient::neighborhoodChangedNotification), 1u);
    // Leaves a task pending when the client is destroyed on the next line. That task must cope
    // with the client being gone when it runs.
    center.post(TundoSocketClient::neighborhoodChangedNotification);
    client.reset();
    runtime.runUntilIdle();  // the pending task finds no client
    EXPECT_EQ(center.observerCount(TundoSocketClient::neighborhoodChangedNotification), 0u);
}

TEST_F(TundoSocketClientTest, OnlyAnObjectOrArrayAsFirstItemIsDelivered) {
    auto subscriber = subscribe();
    client->connect();
    socket().serverEmit("authenticated", {});
    EXPECT_TRUE(client->isAuthenticated()) << "authenticated without data still counts";
    // Two items, of which the first is delivered and the second ignored.
    socket().serverEmit("notification", {R"({"id":1})", R"({"id":2})"});
    socket().serverEmit("new_message", {R"("bare text")"});
    // Valid JSON, yet neither object nor array, so numbers, null and bare strings are held back,
    // as is an event with no item.
    socket().serverEmit("typing", {"42"});
    socket().serverEmit("typing", {"null"});
    socket().serverEmit("email_received", {});
    socket().serverEmit("friend_removed", {R"([{"id":"f"}])"});
    socket().serverEmit("friend_removed", {"[]", "{}"});
    runtime.runUntilIdle();
    // "authenticated" is missing here because it came without data: it changes the client's state
    // but has nothing to deliver.
    EXPECT_EQ(subscriber->received(), (std::vector<TundoSocketEvent>{{"notification", R"({"id":1})"},
                                                                   {"friend_removed", R"([{"id":"f"}])"},
                                                                   {"friend_removed", "[]"}}));
}

TEST_F(TundoSocketClientTest, EveryTrackedEventReachesEverySubscriberInOrder) {
    auto first = subscribe();
    auto second = subscribe();
    client->connect();
    // Gives each event its own payload, such as {"n":"typing"}, so a mix-up between name and
    // payload would show.
    for (const auto& name : TundoSocketClient::trackedEvents()) socket().serverEmit(name, {R"({"n":")" + name + R"("})"});
    runtime.runUntilIdle();
    EXPECT_EQ(first->names(), TundoSocketClient::trackedEvents());
    EXPECT_EQ(first->received(), second->received());
    EXPECT_EQ(first->received().back(), (TundoSocketEvent{"conversation_joined", R"({"n":"conversation_joined"})"}));
}

TEST_F(TundoSocketClientTest, ASubscriberThatStopsListeningIsRemovedAndTheOthersGoOn) {
    auto staying = subscribe();
    auto leaving = subscribe();
    client->connect();
    socket().serverEmit("notification", {"{}"});
    runtime.runUntilIdle();
    EXPECT_EQ(client->subscriberCount(), 2u);

    leaving->stop();
    // The subscription is removed when the runtime runs, so the count is checked after this.
    runtime.runUntilIdle();
    EXPECT_TRUE(leaving->ended());
    EXPECT_EQ(client->subscriberCount(), 1u);

    socket().serverEmit("new_message", {"{}"});
    runtime.runUntilIdle();
    EXPECT_EQ(staying->names(), (std::vector<std::string>{"notification", "new_message"}));
    // Keeps what it received before stopping and gets nothing sent afterwards.
    EXPECT_EQ(leaving->names(), (std::vector<std::string>{"notification"}));
}

TEST_F(TundoSocketClientTest, CancellingTheListeningTaskEndsTheSubscription) {
    auto subscriber = subscribe();
    // Lets the task start and wait on its stream first, so the cancellation meets a waiting reader
    // and not a task that has yet to begin.
    runtime.runUntilIdle();
    subscriber->task.cancel();
    runtime.runUntilIdle();
    EXPECT_TRUE(subscriber->task.isDone());
    EXPECT_EQ(client->subscriberCount(), 0u);
}

TEST_F(TundoSocketClientTest, EventsArriveBufferedForASubscriberThatReadsLater) {
    // The subscription starts when the stream is created, not at the first read, so the three
    // events below are held for it.
    auto stream = client->events();
    client->connect();
    for (int i = 0; i < 3; ++i) socket().serverEmit("notification", {"[" + std::to_string(i) + "]"});
    std::vector<std::string> payloads;
    runBlocking([&]() -> Task<void> {
        for (int i = 0; i < 3; ++i) payloads.push_back((co_await stream.next())->payload);
    }());
    EXPECT_EQ(payloads, (std::vector<std::string>{"[0]", "[1]", "[2]"}));
}

TEST_F(TundoSocketClientTest, AStreamMayOutliveItsClient) {
    auto subscriber = subscribe();
    runtime.runUntilIdle();
    // The stream is still subscribed when the client goes, so ending it afterwards must not depend
    // on the client.
    client.reset();
    subscriber->stop();
    runtime.runUntilIdle();
    EXPECT_TRUE(subscriber->ended());
}

TEST_F(TundoSocketClientTest, DisconnectForgetsRoomsAndAuthenticationButKeepsSubscribers) {
    auto subscriber = subscribe();
    authenticate();
    client->joinConversation("c1");
    client->joinCommunityPost("p1");
    // Keeps the first socket's state, because disconnect() destroys the socket and a new one
    // follows.
    auto first = sockets.back();
    client->disconnect();
    EXPECT_EQ(first->disconnectCalls, 1);
    EXPECT_TRUE(first->destroyed);
    EXPECT_FALSE(client->isAuthenticated());

    // With no socket left these two calls have no effect, and they are not caught up on after the
    // next authentication.
    client->sendTyping("c1", true);
    client->switchNeighborhood();
    client->connect();
    ASSERT_EQ(sockets.size(), 2u);
    socket().status = SocketIOStatus::connected;
    socket().serverEmit("authenticated", {"{}"});
    EXPECT_TRUE(socket().sent.empty()) << "no room is re-joined";
    socket().serverEmit("notification", {R"({"second":true})"});
    runtime.runUntilIdle();
    // One "authenticated" per connection: the subscription made before disconnect() carries on
    // with the second socket.
    EXPECT_EQ(subscriber->names(), (std::vector<std::string>{"authenticated", "authenticated", "notification"}));
}

TEST_F(TundoSocketClientTest, ADroppedSocketKeepsTheRoomsForTheNextConnection) {
    authenticate();
    client->joinConversation("c1");
    // Unlike disconnect(), a disconnection by the server clears the authentication but not the
    // remembered rooms.
    socket().serverDisconnect();
    EXPECT_FALSE(client->isAuthenticated());
    client->joinCommunityPost("p1");  // connects again
    ASSERT_EQ(sockets.size(), 2u);
    socket().status = SocketIOStatus::connected;
    socket().serverEmit("authenticated", {});
    // c1 comes from before the drop and p1 from the join that reconnected; both go out on the new
    // socket.
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_community_post", {R"({"post_id":"p1"})"}}}));
}

TEST_F(TundoSocketClientTest, EmitsDuringAReconnectionAreDroppedAndJoinsMadeGoodOnReauthentication) {
    authenticate();
    client->joinConversation("c1");
    // The connection is lost: the socket reconnects by itself, still authenticated.
    socket().status = SocketIOStatus::connecting;
    EXPECT_TRUE(client->isAuthenticated());
    client->joinConversation("c2");
    client->sendTyping("c1", true);
    client->switchNeighborhood();
    // All three calls are emitted, since the client still counts as authenticated, and all are
    // lost with the connection.
    EXPECT_EQ(socket().dropped, (Emits{{"join_conversation", {R"({"conversation_id":"c2"})"}},
                                      {"typing", {R"({"conversation_id":"c1","typing":true})"}},
                                      {"switch_neighborhood", {}}}));
    EXPECT_EQ(sockets.size(), 1u) << "the join left the reconnecting socket alone";

    socket().sent.clear();
    socket().status = SocketIOStatus::connected;
    socket().serverEmit("authenticated", {});
    // c1 is joined again and c2 for the first time as far as the server knows. The typing and
    // neighbourhood events are not repeated.
    EXPECT_EQ(socket().sent, (Emits{{"join_conversation", {R"({"conversation_id":"c1"})"}},
                                   {"join_conversation", {R"({"conversation_id":"c2"})"}}}));
}

TEST_F(TundoSocketClientTest, ResetForNewSessionStartsAFreshConnectionWithoutRooms) {
    authenticate();
    client->joinConversation("c1");
    // Set before the reset, which opens the new connection at once with whatever session is stored
    // then.
    session = "next";
    client->resetForNewSession();
    ASSERT_EQ(sockets.size(), 2u);
    EXPECT_EQ(socket().options.extraHeaders(), (HeaderList{{"Cookie", "nh_session=next"}}));
    socket().status = SocketIOStatus::connected;
    socket().serverEmit("authenticated", {});
    EXPECT_TRUE(socket().sent.empty());
}

} // namespace

namespace {

TEST(TundoSocketClientEnvironment, TheAppsReachesTheApiBaseURLWithThePinCheckInstalled) {
    auto environment = TundoSocketClient::Environment::app();
    EXPECT_EQ(environment.baseURL(), ApiConfig::baseURL());
    ASSERT_TRUE(environment.configureTls);
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    // A new context has no verify callback, so one found after the next call must come from
    // configureTls.
    ASSERT_EQ(SSL_CTX_get_verify_callback(context), nullptr);
    environment.configureTls(context, CertificatePinning::policy().host);
    EXPECT_NE(SSL_CTX_get_verify_callback(context), nullptr);
    // The mode is a set of flags, so the mask checks for peer verification and ignores the others.
    EXPECT_EQ(SSL_CTX_get_verify_mode(context) & SSL_VERIFY_PEER, SSL_VERIFY_PEER);
    SSL_CTX_free(context);
    EXPECT_EQ(environment.notifications, &NotificationCenter::defaultCenter());
}

} // namespace

namespace {

TEST(TundoSocketEventStream, EndingWhenNoMainLoopIsLeftUnsubscribesAtOnce) {
    // Client and stream are declared outside the block so that both outlive the runtime created
    // inside it.
    std::unique_ptr<TundoSocketClient> client;
    std::optional<TundoSocketEventStream> stream;
    {
        VirtualRuntime runtime;
        // An empty environment is enough, because the case subscribes but never connects.
        client = std::make_unique<TundoSocketClient>(TundoSocketClient::Environment{});
        stream.emplace(client->events());
    }
    // With a runtime the removal happens on a later run of the loop. Here none is left to run it,
    // so ending the stream must unsubscribe directly, and the count is 0 right after.
    stream.reset();
    EXPECT_EQ(client->subscriberCount(), 0u);
}

} // namespace
