// The realtime client end to end against the real Socket.IO server (Node, npm
// "socket.io" 4) on 127.0.0.1: handshake, events in, events out, the server
// going away and coming back.

#include "TundoCoreNetwork/TundoSocketClient.h"

#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "tests/peers/SocketIOPeer.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <iostream>

using namespace tundo;
using namespace tundo::platform;
using tundo::testing::SocketIOPeer;
using namespace std::chrono_literals;

namespace {

// Drives the socket client against a live peer process and compares what both sides saw: the
// peer's records for what the client sent, and the received list for what its subscriber got. A
// case calls start, connects, steers the server with peer commands and pumps the main loop until a
// condition holds. Time is real here, so something that must not happen is checked by staying for
// a fixed while. The text and args helpers turn the peer's JSON records into strings for
// comparison.
std::string text(const boost::json::value& value) { return std::string(value.as_string()); }
std::string args(const boost::json::object& record) { return boost::json::serialize(record.at("args")); }

class TundoSocketClientConformance : public ::testing::Test {
protected:
    // Builds peer, client and listener in that order, since the client needs the peer's address.
    // Nothing connects yet, so the subscription is in place before the first event can arrive.
    void start(SocketIOPeer::Options options = {}) {
        peer = std::make_unique<SocketIOPeer>(std::move(options));
        TundoSocketClient::Environment environment = TundoSocketClient::Environment::app();
        // Read from the fixture at the time of the call, so a case can change or clear the session
        // after start.
        environment.sessionCookieValue = [this] { return session; };
        // The address is copied, so the client keeps the same one while a case replaces the peer.
        const std::string url = peer->baseURL();
        environment.baseURL = [url] { return url; };
        environment.notifications = &center;
        client = std::make_unique<TundoSocketClient>(std::move(environment));
        received = std::make_shared<std::vector<TundoSocketEvent>>();
        stream = std::make_shared<TundoSocketEventStream>(client->events());
        // The listener shares ownership of the list and the stream with the fixture, and its loop
        // ends when next() yields no event.
        listener = spawn([events = received, stream = stream]() -> Task<void> {
            for (;;) {
                auto event = co_await stream->next();
                if (!event) break;
                events->push_back(*event);
            }
        });
    }

    void TearDown() override {
        // What the server saw, to tell why a test failed.
        if (HasFailure() && peer)
            for (const auto& record : peer->records()) std::cerr << boost::json::serialize(record) << "\n";
        client.reset();
        // The stream is replaced in place because the listener holds the same object; dropping the
        // fixture's pointer alone would leave it waiting. The loop then runs until the listener
        // has finished, for at most five seconds.
        if (stream) *stream = TundoSocketEventStream();
        runtime.loop().runUntil([&] { return listener.isDone(); }, 5s);
    }

    bool waitUntil(const std::function<bool()>& done, MainLoop::Duration timeout = 10s) {
        return runtime.loop().runUntil(done, timeout);
    }
    // The condition never holds, so the loop keeps handling events for the whole duration.
    void stayFor(MainLoop::Duration duration) {
        runtime.loop().runUntil([] { return false; }, duration);
    }

    // Authenticated, and the server has reported the connection (its report
    // may come after the client saw "authenticated").
    void connectAndAuthenticate() {
        client->connect();
        ASSERT_TRUE(waitUntil([&] { return client->isAuthenticated(); }));
        // Expects exactly one connection, so this helper suits the first connection to a peer and
        // not a later one.
        ASSERT_TRUE(waitUntil([&] { return peer->count("connection") == 1; }));
    }

    std::vector<std::string> receivedNames() const {
        std::vector<std::string> names;
        for (const auto& event : *received) names.push_back(event.name);
        return names;
    }
    bool hasReceived(const std::string& name) const {
        for (const auto& event : *received)
            if (event.name == name) return true;
        return false;
    }

    // Declared first and so destroyed last: client, stream and listener go while the loop still
    // exists. The notification center likewise outlives the client that observes it.
    RealRuntime runtime;
    NotificationCenter center;
    // Having no value stands for no stored session.
    std::optional<std::string> session = std::string("session-1");
    std::unique_ptr<SocketIOPeer> peer;
    std::unique_ptr<TundoSocketClient> client;
    std::shared_ptr<std::vector<TundoSocketEvent>> received;
    std::shared_ptr<TundoSocketEventStream> stream;
    TaskHandle listener;
};

TEST_F(TundoSocketClientConformance, HandshakeCarriesTheSessionCookieAndTheServerAuthenticatesIt) {
    start();
    connectAndAuthenticate();
    auto connections = peer->records("connection");
    ASSERT_EQ(connections.size(), 1u);
    EXPECT_EQ(text(connections[0].at("cookie")), "nh_session=session-1");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the rest of the query may vary.
    EXPECT_EQ(text(connections[0].at("url")).rfind("/socket.io/?EIO=4&transport=websocket", 0), 0u);
    ASSERT_TRUE(waitUntil([&] { return !received->empty(); }));
    EXPECT_EQ(received->front(), (TundoSocketEvent{"authenticated", R"({"user_id":"u-1"})"}));
}

TEST_F(TundoSocketClientConformance, WithoutASessionNothingConnects) {
    start();
    session.reset();
    client->connect();
    client->joinConversation("c-1");
    // An absence cannot be waited for, so the case gives a connection half a second to show up.
    stayFor(500ms);
    EXPECT_EQ(peer->count("connection"), 0u);
}

TEST_F(TundoSocketClientConformance, EveryTrackedEventKindIsDeliveredWithItsFirstItem) {
    start();
    connectAndAuthenticate();
    auto names = TundoSocketClient::trackedEvents();
    names.erase(names.begin());  // "authenticated" came with the handshake
    // Each event carries two items, of which the client is to pass on the first, {"kind": name}.
    for (const auto& name : names)
        peer->command({{"cmd", "emit"}, {"event", name}, {"args", boost::json::array{boost::json::object{{"kind", name}}, "second"}}});
    // Not delivered: an untracked name, no data, a bare first item, a binary event.
    peer->command({{"cmd", "emit"}, {"event", "not_tracked"}, {"args", boost::json::array{boost::json::object{}}}});
    peer->command({{"cmd", "emit"}, {"event", "notification"}});
    peer->command({{"cmd", "emit"}, {"event", "notification"}, {"args", boost::json::array{"bare"}}});
    peer->command({{"cmd", "emitBinary"}, {"event", "email_received"}});
    // Delivered, the acknowledgement it asks for never given.
    peer->command({{"cmd", "emitWithAck"}, {"event", "typing"}, {"args", boost::json::parse("[[1,2]]")}});
    // The tracked names without "authenticated", plus that event itself and the final "typing".
    // With 19 tracked names this is 18 + 2 = 20.
    ASSERT_TRUE(waitUntil([&] { return received->size() == names.size() + 2; }));

    std::vector<std::string> expectedNames{"authenticated"};
    expectedNames.insert(expectedNames.end(), names.begin(), names.end());
    expectedNames.push_back("typing");
    EXPECT_EQ(receivedNames(), expectedNames);
    // Index 0 is "authenticated", hence the shift by one. Payloads are parsed before comparing, so
    // their spacing does not matter.
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(boost::json::parse((*received)[i + 1].payload), (boost::json::object{{"kind", names[i]}})) << names[i];
    EXPECT_EQ(received->back().payload, "[1,2]");
    // The peer reports on the acknowledgement after its own wait has run out, so this record
    // arrives later than the event.
    ASSERT_TRUE(waitUntil([&] { return peer->count("ack") == 1; }));
    EXPECT_TRUE(peer->records("ack")[0].at("timedOut").as_bool());
}

TEST_F(TundoSocketClientConformance, EachClientEventReachesTheServerWithItsPayload) {
    start();
    client->joinConversation(" c-1 ");  // remembered, and sent once authenticated
    // No connect() call is needed, because the join above opens the connection.
    ASSERT_TRUE(waitUntil([&] { return client->isAuthenticated(); }));
    client->joinCommunityPost("p-1\n");
    client->sendTyping("c-1", true);
    client->sendTyping("c-1", false);
    center.post(TundoSocketClient::neighborhoodChangedNotification);
    // The notification is handled in a task of its own. Waiting for its event here fixes its place
    // in the list compared below, ahead of the two leaves.
    ASSERT_TRUE(waitUntil([&] { return peer->received("switch_neighborhood").size() == 1; }));
    peer->command({{"cmd", "rooms"}});
    client->leaveConversation("c-1");
    client->leaveCommunityPost("p-1");
    // The last event sent: once it has arrived, the ones before it have too, so the full list can
    // be compared.
    ASSERT_TRUE(waitUntil([&] { return peer->received("leave_community_post").size() == 1; }));

    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& record : peer->records("received")) sent.emplace_back(text(record.at("event")), args(record));
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, std::string>>{
                        {"join_conversation", R"([{"conversation_id":"c-1"}])"},
                        {"join_community_post", R"([{"post_id":"p-1"}])"},
                        {"typing", R"([{"conversation_id":"c-1","typing":true}])"},
                        {"typing", R"([{"conversation_id":"c-1","typing":false}])"},
                        {"switch_neighborhood", "[]"},
                        {"leave_conversation", R"([{"conversation_id":"c-1"}])"},
                        {"leave_community_post", R"([{"post_id":"p-1"}])"}}));
    EXPECT_EQ(boost::json::serialize(peer->records("rooms")[0].at("rooms")), R"(["conversation:c-1","post:p-1"])");
    EXPECT_TRUE(waitUntil([&] { return hasReceived("conversation_joined") && hasReceived("community_post_joined"); }));
}

TEST_F(TundoSocketClientConformance, AServerDisconnectEndsTheAuthenticationUntilTheNextConnect) {
    start();
    connectAndAuthenticate();
    client->joinConversation("c-1");
    ASSERT_TRUE(waitUntil([&] { return peer->received("join_conversation").size() == 1; }));
    peer->command({{"cmd", "disconnect"}});
    ASSERT_TRUE(waitUntil([&] { return !client->isAuthenticated(); }));
    // Longer than the client's first reconnect wait of one second, so an automatic attempt would
    // have had time to appear.
    stayFor(1500ms);
    EXPECT_EQ(peer->count("connection"), 1u) << "the client does not reconnect by itself";

    client->connect();
    // The peer's records run on across connections: the first join is one, the second comes from
    // the re-join.
    ASSERT_TRUE(waitUntil([&] { return peer->received("join_conversation").size() == 2; }))
        << "the remembered room is joined again";
    EXPECT_EQ(peer->count("connection"), 2u);
}

TEST_F(TundoSocketClientConformance, AfterAServerRestartTheClientReconnectsAndRejoinsItsRooms) {
    start();
    connectAndAuthenticate();
    client->joinConversation("c-1");
    client->joinCommunityPost("p-1");
    ASSERT_TRUE(waitUntil([&] { return peer->received("join_community_post").size() == 1; }));

    // Kept for the replacement server, which must listen on the same port because the client's
    // address was fixed in start.
    const int port = peer->port();
    peer->kill();
    stayFor(200ms);
    // The flag stays true through a lost connection, so it cannot tell when the client is back.
    // The wait below watches the new peer instead.
    EXPECT_TRUE(client->isAuthenticated()) << "a lost connection is being re-established";
    peer = std::make_unique<SocketIOPeer>(SocketIOPeer::Options{.port = port});
    // A new peer starts with empty records, so one join is the re-join. Conversations are
    // re-joined before posts, so once the post's join is in, the conversation's can be checked
    // too. The long timeout leaves room for growing reconnect waits.
    ASSERT_TRUE(waitUntil([&] { return peer->received("join_community_post").size() == 1; }, 20s));
    EXPECT_EQ(peer->received("join_conversation").size(), 1u);
    EXPECT_EQ(text(peer->records("connection")[0].at("cookie")), "nh_session=session-1");
    peer->command({{"cmd", "rooms"}});
    EXPECT_EQ(boost::json::serialize(peer->records("rooms")[0].at("rooms")), R"(["conversation:c-1","post:p-1"])");

    // The subscriber's stream goes on with the new connection.
    peer->command({{"cmd", "emitToRoom"}, {"room", "conversation:c-1"}, {"event", "new_message"},
                   {"args", boost::json::array{boost::json::object{{"body", "hi"}}}}});
    EXPECT_TRUE(waitUntil([&] { return hasReceived("new_message"); }));
}

TEST_F(TundoSocketClientConformance, AReconnectionPresentsTheSessionStoredAtThatMoment) {
    start({.session = "session-1", .refuseUnknown = true});
    connectAndAuthenticate();
    // The session is renewed while connected; then the connection drops.
    session = "session-2";
    // The server must know the new session before the connection drops, or the reconnecting client
    // would present one it does not accept.
    peer->command({{"cmd", "accept"}, {"session", "session-2"}});
    peer->command({{"cmd", "drop"}});
    // The second connection is the proof of a reconnect, since the authenticated flag may never
    // have changed.
    ASSERT_TRUE(waitUntil([&] { return peer->count("connection") == 2; }, 15s));
    EXPECT_EQ(text(peer->records("connection")[1].at("cookie")), "nh_session=session-2");
    EXPECT_TRUE(waitUntil([&] { return client->isAuthenticated(); }));
}

TEST_F(TundoSocketClientConformance, PingsKeepTheConnectionAliveAcrossManyIntervals) {
    // With these values a client that did not answer pings would be cut off after about 200 + 1000
    // = 1200 ms, well within the 2500 ms spent below.
    start({.pingIntervalMs = 200, .pingTimeoutMs = 1000});
    connectAndAuthenticate();
    stayFor(2500ms);  // a dozen pings
    EXPECT_EQ(peer->count("connection"), 1u);
    EXPECT_EQ(peer->count("disconnect"), 0u);
    EXPECT_TRUE(client->isAuthenticated());
    // Shows that the connection still carries events, beyond merely being reported as open.
    peer->command({{"cmd", "emit"}, {"event", "notification"}, {"args", boost::json::array{boost::json::object{{"id", 7}}}}});
    EXPECT_TRUE(waitUntil([&] { return hasReceived("notification"); }));
}

TEST_F(TundoSocketClientConformance, DisconnectClosesTheConnectionAndForgetsTheRooms) {
    start();
    connectAndAuthenticate();
    client->joinConversation("c-1");
    client->disconnect();
    ASSERT_TRUE(waitUntil([&] { return peer->count("disconnect") == 1; }));
    // The reason Socket.IO gives when the client says goodbye itself; a connection that just
    // closed would be reported differently.
    EXPECT_EQ(text(peer->records("disconnect")[0].at("reason")), "client namespace disconnect");

    client->connect();
    ASSERT_TRUE(waitUntil([&] { return peer->count("connection") == 2 && client->isAuthenticated(); }));
    // Leaves time for an unwanted re-join to arrive. The one join counted below is from the first
    // connection.
    stayFor(300ms);
    EXPECT_EQ(peer->received("join_conversation").size(), 1u) << "nothing re-joined after disconnect()";
}

} // namespace
