// The Socket.IO socket's protocol and connection rules, over a scripted
// WebSocket on virtual time.

#include "Platform/Runtime/EventLoops.h"
#include "Platform/SocketIO/SocketIOSocket.h"

#include <gtest/gtest.h>

using namespace tundo::platform;
using namespace std::chrono_literals;

namespace {

// One scripted connection: what the client sent and the server side's moves.
struct FakeConnection {
    WebSocketRequest request;
    // Copies of the socket's own callbacks. Calling one runs the socket's code at once on the
    // test's stack, so its effects can be checked on the next line.
    WebSocketHandlers handlers;
    std::vector<std::string> sent;
    // Set from the client's side only, by closing or releasing the handle. A server-side drop()
    // leaves it false.
    bool closed = false;

    void receive(const std::string& text) { handlers.onMessage(text, false); }
    void receiveBinary(const std::string& data) { handlers.onMessage(data, true); }
    void open(int pingIntervalMs = 25000, int pingTimeoutMs = 20000) {
        // Leading digits are packet types: 0 opens the engine, and in 40 the 4 is an engine
        // message carrying the namespace's own 0, its connect packet. Both intervals are in
        // milliseconds and set how long the socket tolerates silence.
        receive(R"(0{"sid":"s1","upgrades":[],"pingInterval":)" + std::to_string(pingIntervalMs) +
                R"(,"pingTimeout":)" + std::to_string(pingTimeoutMs) + R"(,"maxPayload":1000000})");
    }
    // Engine open and namespace accepted.
    void accept(int pingIntervalMs = 25000, int pingTimeoutMs = 20000) {
        open(pingIntervalMs, pingTimeoutMs);
        receive(R"(40{"sid":"n1"})");
    }
    // Reports the end of the transport without a close packet, as a network failure or a refused
    // attempt would.
    void drop(const std::string& reason = "reset") { handlers.onClosed(reason); }
};

// Hands the socket a new scripted connection for each attempt and keeps them all in order, so a
// test can count attempts and still speak through one the socket has let go. It must outlive the
// sockets using its connector, because the lambda captures this.
class Connector {
public:
    WebSocketConnector connector() {
        return [this](WebSocketRequest request, WebSocketHandlers handlers) -> std::unique_ptr<WebSocketConnection> {
            auto connection = std::make_shared<FakeConnection>();
            connection->request = std::move(request);
            connection->handlers = std::move(handlers);
            connections.push_back(connection);
            return std::make_unique<Handle>(connection);
        };
    }
    // Needs at least one attempt, since back() on an empty vector is undefined. The reference
    // stays good when later attempts are added: the vector may move its shared pointers, but not
    // the connections they point to.
    FakeConnection& last() { return *connections.back(); }

    std::vector<std::shared_ptr<FakeConnection>> connections;

private:
    // The socket owns this handle while the test shares the connection behind it. Destroying the
    // handle counts as closing, so tests need not care which of the two the socket does.
    struct Handle : WebSocketConnection {
        explicit Handle(std::shared_ptr<FakeConnection> c) : connection(std::move(c)) {}
        ~Handle() override { connection->closed = true; }
        void send(std::string text) override {
            // Text sent after closing is dropped, so a packet found in sent is known to have left
            // before the close.
            if (!connection->closed) connection->sent.push_back(std::move(text));
        }
        void close() override { connection->closed = true; }
        std::shared_ptr<FakeConnection> connection;
    };
};

class SocketIOSocketTest : public ::testing::Test {
protected:
    std::unique_ptr<SocketIOSocket> makeSocket(SocketIOOptions options = {}) {
        // Replaces any extraHeaders the caller supplied. The lambda reads cookie when it is
        // called, not when the socket is made, so a test can change the cookie between attempts
        // and see which value each one carried.
        options.extraHeaders = [this] {
            ++headerReads;
            return HeaderList{{"Cookie", "nh_session=" + cookie}};
        };
        auto socket = makeSocketIOSocket("https://api.example.test/", std::move(options), connector.connector());
        socket->onDisconnect([this](const std::string& reason) { disconnects.push_back(reason); });
        return socket;
    }

    std::unique_ptr<SocketIOSocket> connectedSocket() {
        auto socket = makeSocket();
        socket->connect();
        connector.last().accept();
        return socket;
    }

    // Time moves only when a test advances it, so deadlines can be checked to the millisecond: one
    // step short, then one step more.
    VirtualRuntime runtime;
    Connector connector;
    std::string cookie = "first";
    int headerReads = 0;
    std::vector<std::string> disconnects;
};

TEST_F(SocketIOSocketTest, HandshakeOpensTheEngineThenJoinsTheDefaultNamespace) {
    auto socket = makeSocket();
    EXPECT_EQ(socket->status(), SocketIOStatus::notConnected);
    EXPECT_TRUE(connector.connections.empty()) << "nothing connects before connect()";

    socket->connect();
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    ASSERT_EQ(connector.connections.size(), 1u);
    auto& connection = connector.last();
    EXPECT_TRUE(connection.request.endpoint.secure);
    EXPECT_EQ(connection.request.endpoint.host, "api.example.test");
    EXPECT_EQ(connection.request.endpoint.port, 443);
    EXPECT_EQ(connection.request.endpoint.target, "/socket.io/?EIO=4&transport=websocket");
    EXPECT_EQ(connection.request.headers, (HeaderList{{"Cookie", "nh_session=first"}}));
    EXPECT_TRUE(connection.request.perMessageDeflate);

    connection.handlers.onOpen();
    EXPECT_TRUE(connection.sent.empty()) << "the client waits for the server's open packet";
    connection.open();
    // 40 is the client's request to join the default namespace. The engine being open is not
    // enough for connected; that takes the server's own 40 in reply.
    EXPECT_EQ(connection.sent, (std::vector<std::string>{"40"}));
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    connection.receive(R"(40{"sid":"n1"})");
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);

    socket->connect();
    EXPECT_EQ(connector.connections.size(), 1u) << "connect() while connected does nothing";
}

TEST_F(SocketIOSocketTest, DeliversEventsOfTheDefaultNamespaceToTheHandlersOfTheirName) {
    auto socket = connectedSocket();
    std::vector<std::pair<std::string, std::vector<std::string>>> received;
    for (const char* name : {"a", "b"})
        socket->on(name, [&received, name](const std::vector<std::string>& items) { received.emplace_back(name, items); });
    // A second handler under the same name adds to the first, and both run in the order they were
    // registered.
    socket->on("a", [&received](const std::vector<std::string>&) { received.emplace_back("a again", std::vector<std::string>{}); });

    auto& server = connector.last();
    server.receive(R"(42["a",{"x":1},2])");
    server.receive(R"(42["untracked",{}])");
    server.receive(R"(42/other,["a",{"other":true}])");
    // In 4217 the 4 is a message, the 2 an event and 17 the acknowledgement id, which must be
    // skipped to reach the array.
    server.receive(R"(4217["b",[1]])");  // asks for an acknowledgement
    server.receive(R"(42["b"])");
    server.receive("42 not json");
    server.receive(R"(43["a"])");

    using Items = std::vector<std::string>;
    // Items arrive as raw JSON text without the event name: an object stays {"x":1}, the number 2
    // becomes "2", and an event with a name alone gives an empty list. The unknown name, the other
    // namespace, the broken JSON and the acknowledgement leave no trace.
    EXPECT_EQ(received, (std::vector<std::pair<std::string, Items>>{
                            {"a", Items{R"({"x":1})", "2"}}, {"a again", Items{}}, {"b", Items{"[1]"}}, {"b", Items{}}}));
    EXPECT_EQ(server.sent, (std::vector<std::string>{"40"})) << "acknowledgements are never answered";
}

TEST_F(SocketIOSocketTest, SkipsBinaryPacketsTogetherWithTheirAttachments) {
    auto socket = connectedSocket();
    std::vector<std::string> received;
    socket->on("file", [&](const std::vector<std::string>&) { received.push_back("file"); });
    socket->on("text", [&](const std::vector<std::string>& items) { received.push_back(items.at(0)); });

    auto& server = connector.last();
    // No packet has announced an attachment yet, so this one must be ignored without upsetting the
    // count for the next.
    server.receiveBinary("stray");
    // 452- reads as message 4, binary event 5, two attachments. The socket has to pass over both
    // binary frames that follow and then treat the next text as an ordinary event.
    server.receive(R"(452-["file",{"_placeholder":true,"num":0},{"_placeholder":true,"num":1}])");
    server.receiveBinary("part 0");
    server.receiveBinary("part 1");
    server.receive(R"(42["text","after"])");
    EXPECT_EQ(received, (std::vector<std::string>{R"("after")"}));
}

TEST_F(SocketIOSocketTest, AnswersPingsAndKeepsAConnectionThatIsPinged) {
    auto socket = makeSocket();
    socket->connect();
    auto& server = connector.last();
    server.accept(/*pingInterval*/ 1000, /*pingTimeout*/ 500);
    // Silence is allowed for 1000 + 500 = 1500 ms. Ten pings 1000 ms apart cover ten seconds, so
    // the connection survives only if each ping starts the allowance again.
    for (int i = 0; i < 10; ++i) {
        runtime.advance(1000ms);
        server.receive("2");
    }
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);
    EXPECT_EQ(connector.connections.size(), 1u);
    EXPECT_EQ(std::count(server.sent.begin(), server.sent.end(), "3"), 10);
}

TEST_F(SocketIOSocketTest, AConnectionWithoutPingsIsLostAndReopenedWithFreshHeaders) {
    auto socket = makeSocket();
    socket->connect();
    connector.last().accept(1000, 500);
    // The limit is interval plus timeout, 1000 + 500 = 1500 ms after the open packet, so 1499 ms
    // is the last moment the connection still stands.
    runtime.advance(1499ms);
    EXPECT_FALSE(connector.last().closed);

    runtime.advance(1ms);
    EXPECT_TRUE(connector.connections[0]->closed);
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting) << "lost, not disconnected";
    EXPECT_TRUE(disconnects.empty()) << "a lost connection is not a disconnect";

    cookie = "renewed";
    runtime.advance(999ms);
    EXPECT_EQ(connector.connections.size(), 1u) << "the first retry waits a second";
    runtime.advance(1ms);
    ASSERT_EQ(connector.connections.size(), 2u);
    EXPECT_EQ(connector.last().request.headers, (HeaderList{{"Cookie", "nh_session=renewed"}}));
    // One read for each attempt: headers are asked for again on a retry rather than kept from the
    // first.
    EXPECT_EQ(headerReads, 2);
    connector.last().accept();
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);
}

TEST_F(SocketIOSocketTest, RetriesWithGrowingWaitsBetweenOneAndTenSecondsWithoutLimit) {
    auto socket = makeSocket();
    socket->connect();
    std::vector<MainLoop::Duration> waits;
    for (int attempt = 0; attempt < 8; ++attempt) {
        connector.last().drop("refused");
        const auto failedAt = runtime.loop().now();
        // Each pass drops the newest connection, then steps from timer to timer until another
        // appears. Asserting that a timer exists keeps the loop from spinning forever if the
        // socket gave up.
        const auto count = connector.connections.size();
        while (connector.connections.size() == count) ASSERT_TRUE(runtime.loop().advanceToNextTimer());
        waits.push_back(runtime.loop().now() - failedAt);
    }
    // The wait doubles from one second and is capped: 8 s would become 16 s, so 10 s is used from
    // there on.
    EXPECT_EQ(waits, (std::vector<MainLoop::Duration>{1s, 2s, 4s, 8s, 10s, 10s, 10s, 10s}));

    // A connection that succeeded starts the waits over.
    connector.last().accept();
    connector.last().drop();
    runtime.advance(1s);
    // One first attempt, eight retries from the loop and one more after the accepted connection
    // dropped make ten. Without the reset the last wait would be 10 s and the count still nine.
    EXPECT_EQ(connector.connections.size(), 10u);
}

TEST_F(SocketIOSocketTest, AnAttemptThatGetsNoAnswerTimesOut) {
    auto socket = makeSocket();
    socket->connect();
    connector.last().open();  // the engine opens, the namespace never answers
    // The ping allowance here is 25 + 20 = 45 seconds, so a close at 20 seconds can come only from
    // the limit on the attempt itself.
    runtime.advance(19999ms);
    EXPECT_FALSE(connector.last().closed);
    runtime.advance(1ms);
    EXPECT_TRUE(connector.last().closed);
    runtime.advance(1s);
    EXPECT_EQ(connector.connections.size(), 2u);
}

TEST_F(SocketIOSocketTest, EngineCloseOrTransportFailureReconnects) {
    auto socket = connectedSocket();
    // A bare 1 is the engine's close packet, a deliberate end by the server, yet it leads to a
    // retry just as a broken transport does.
    connector.last().receive("1");
    EXPECT_TRUE(connector.last().closed);
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    runtime.advance(1s);
    ASSERT_EQ(connector.connections.size(), 2u);
    connector.last().accept();
    connector.last().drop("broken pipe");
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    runtime.advance(1s);
    EXPECT_EQ(connector.connections.size(), 3u);
    EXPECT_TRUE(disconnects.empty());
}

TEST_F(SocketIOSocketTest, ServerDisconnectOrRefusalEndsTheSocketWithoutRetrying) {
    struct Case {
        const char* packet;
        const char* reason;
    };
    // A 41 ends a namespace already joined, so that case accepts first. A 44 refuses the join, so
    // that case stops after the engine opens. Both rounds share one connector, which is why counts
    // are compared with an earlier value.
    for (const auto& [packet, reason] : {Case{"41", "io server disconnect"},
                                         Case{R"(44{"message":"unauthorized"})", "connect error"}}) {
        disconnects.clear();
        auto socket = makeSocket();
        socket->connect();
        auto& server = connector.last();
        if (std::string(packet) == "41") server.accept();
        else server.open();
        server.receive(packet);
        EXPECT_EQ(socket->status(), SocketIOStatus::disconnected) << packet;
        EXPECT_TRUE(server.closed) << packet;
        EXPECT_EQ(disconnects, (std::vector<std::string>{reason}));
        const auto count = connector.connections.size();
        runtime.advance(1min);
        EXPECT_EQ(connector.connections.size(), count) << packet;

        socket->connect();
        EXPECT_EQ(connector.connections.size(), count + 1) << "connect() starts over";
    }
}

TEST_F(SocketIOSocketTest, EmitSendsOnlyWhileConnected) {
    auto socket = makeSocket();
    socket->emit("early", {});
    socket->connect();
    auto& first = connector.last();
    socket->emit("connecting", {});
    first.open();
    socket->emit("joining", {});
    first.receive("40");
    socket->emit("join", {R"({"id":"1"})"});
    socket->emit("bare", {});
    // Events emitted before the join completes are discarded, not queued: none of the three early
    // ones turns up after the 40. With no items the array holds just the name.
    EXPECT_EQ(first.sent, (std::vector<std::string>{"40", R"(42["join",{"id":"1"}])", R"(42["bare"])"}));

    first.drop();
    socket->emit("reconnecting", {});
    runtime.advance(1s);
    connector.last().accept();
    socket->emit("again", {});
    // The event emitted during the wait is not carried over to the new connection either.
    EXPECT_EQ(connector.last().sent, (std::vector<std::string>{"40", R"(42["again"])"}));
}

TEST_F(SocketIOSocketTest, DisconnectLeavesTheNamespaceClosesAndStaysClosed) {
    auto socket = connectedSocket();
    auto& server = connector.last();
    socket->disconnect();
    // The 41 must go out before the close, or the fake would have dropped it.
    EXPECT_EQ(server.sent, (std::vector<std::string>{"40", "41"}));
    EXPECT_TRUE(server.closed);
    EXPECT_EQ(socket->status(), SocketIOStatus::disconnected);
    EXPECT_EQ(disconnects, (std::vector<std::string>{"io client disconnect"}));
    server.receive(R"(42["late"])");
    runtime.advance(1min);
    EXPECT_EQ(connector.connections.size(), 1u);
}

TEST_F(SocketIOSocketTest, DisconnectWhileWaitingToRetryCancelsTheRetry) {
    auto socket = connectedSocket();
    // The drop leaves a one-second retry pending, which disconnect() has to cancel although no
    // connection is open.
    connector.last().drop();
    socket->disconnect();
    EXPECT_EQ(socket->status(), SocketIOStatus::disconnected);
    runtime.advance(1min);
    EXPECT_EQ(connector.connections.size(), 1u);
}

TEST_F(SocketIOSocketTest, OldConnectionsAreIgnoredOnceReplaced) {
    auto socket = makeSocket();
    std::vector<std::string> received;
    socket->on("e", [&](const std::vector<std::string>& items) { received.push_back(items.at(0)); });
    socket->connect();
    // Keeps the first connection at hand so the test can speak through its callbacks after the
    // socket has moved on.
    auto old = connector.connections[0];
    old->accept(1000, 500);
    old->drop();
    runtime.advance(1s);
    connector.last().accept();

    old->receive(R"(42["e","stale"])");
    // If this late close were taken for the current connection's, the status would fall back to
    // connecting and the fresh event would be lost.
    old->drop();
    connector.last().receive(R"(42["e","fresh"])");
    EXPECT_EQ(received, (std::vector<std::string>{R"("fresh")"}));
    EXPECT_EQ(socket->status(), SocketIOStatus::connected);
}

TEST_F(SocketIOSocketTest, DestroyingTheSocketClosesItsConnectionQuietly) {
    auto socket = connectedSocket();
    auto connection = connector.connections[0];
    // Unlike disconnect(), destruction reports no reason to the handler, and no timer may outlive
    // the socket to open another connection.
    socket.reset();
    EXPECT_TRUE(connection->closed);
    EXPECT_TRUE(disconnects.empty());
    runtime.advance(1min);
    EXPECT_EQ(connector.connections.size(), 1u);
}

TEST_F(SocketIOSocketTest, AHandlerMayDestroyTheSocket) {
    auto socket = connectedSocket();
    int calls = 0;
    // The socket is destroyed while it is still delivering the event. Delivery must stop there
    // without touching the socket again, so the second handler does not run and calls stays at 1.
    socket->on("bye", [&](const std::vector<std::string>&) {
        ++calls;
        socket.reset();
    });
    socket->on("bye", [&](const std::vector<std::string>&) { ++calls; });
    connector.last().receive(R"(42["bye"])");
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(socket);
}

TEST_F(SocketIOSocketTest, WithoutReconnectionALostConnectionIsADisconnect) {
    SocketIOOptions options;
    options.reconnects = false;
    auto socket = makeSocket(std::move(options));
    socket->connect();
    // Dropped before the server accepted anything, so even a failed first attempt counts as a
    // disconnect here, with the transport's reason passed on unchanged.
    connector.last().drop("reset");
    EXPECT_EQ(socket->status(), SocketIOStatus::disconnected);
    EXPECT_EQ(disconnects, (std::vector<std::string>{"reset"}));
}

TEST_F(SocketIOSocketTest, AnUnusableURLNeverConnectsButKeepsRetrying) {
    // Built without the fixture's helper, so neither the cookie header nor the disconnect recorder
    // is attached. The bad address does not make connect() fail; the socket stays connecting and
    // the connector is not called.
    auto socket = makeSocketIOSocket("mailto:nobody", {}, connector.connector());
    socket->connect();
    EXPECT_EQ(socket->status(), SocketIOStatus::connecting);
    runtime.advance(1min);
    EXPECT_TRUE(connector.connections.empty());
    socket->disconnect();
    EXPECT_EQ(socket->status(), SocketIOStatus::disconnected);
}

} // namespace
