/*
 * Keeps a Socket.IO session alive over a WebSocket. connect() starts an attempt; received texts
 * pass from handleMessage to handlePacket and on to dispatch, which runs the event handlers.
 * Failures meet in connectionLost, which either schedules another attempt or ends in finish, where
 * the disconnect handlers run. status_ is what the caller sees, phase_ how far the current
 * connection has come, and generation_ makes callbacks of earlier connections harmless.
 */
#include "Platform/SocketIO/SocketIOSocket.h"

#include "Platform/Runtime/MainLoop.h"
#include "Platform/SocketIO/SocketIOProtocol.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tundo::platform {

namespace {

using namespace socketio;

// The Socket.IO socket of namespace "/" and the Engine.IO session under it,
// driven entirely from the main loop.
class EngineIOSocket final : public SocketIOSocket {
public:
    EngineIOSocket(std::string url, SocketIOOptions options, WebSocketConnector connector)
        : url_(std::move(url)), options_(std::move(options)), connector_(std::move(connector)), loop_(mainLoop()) {}

    // Closes without calling finish, so destroying the socket runs no disconnect handlers.
    ~EngineIOSocket() override {
        reconnectTimer_.cancel();
        closeConnection();
    }

    // Several handlers may share an event name; they run in the order they were added.
    void on(const std::string& event, EventHandler handler) override {
        handlers_.emplace_back(event, std::move(handler));
    }

    void onDisconnect(DisconnectHandler handler) override { disconnectHandlers_.push_back(std::move(handler)); }

    void connect() override {
        // Connecting includes the wait between attempts, so calling this during that wait does not
        // shorten it.
        if (status_ == SocketIOStatus::connected || status_ == SocketIOStatus::connecting) return;
        status_ = SocketIOStatus::connecting;
        failedAttempts_ = 0;
        startAttempt();
    }

    SocketIOStatus status() const override { return status_; }

    void emit(const std::string& event, std::vector<std::string> items) override {
        // Events emitted while not connected are dropped, not queued for later.
        if (status_ != SocketIOStatus::connected || !connection_) return;
        connection_->send(eventFrame(event, items));
    }

    void disconnect() override {
        if (status_ != SocketIOStatus::connected && status_ != SocketIOStatus::connecting) return;
        // Before the joining phase there is no session to leave, so no frame is sent. Between
        // attempts there is no connection at all, and finish only has to cancel the retry.
        if (connection_ && (phase_ == Phase::joining || phase_ == Phase::joined))
            connection_->send(std::string(disconnectFrame));
        closeConnection();
        finish("io client disconnect");
    }

private:
    // How far the current connection has come. closeConnection returns it to none from anywhere,
    // while status_ stays connecting through opening, joining and the waits between attempts.
    enum class Phase {
        // No connection.
        none,
        // The WebSocket is being opened; waiting for the Engine.IO open packet.
        opening,
        // The Engine.IO session is open; waiting for the namespace's answer.
        joining,
        joined,
    };

    // Wraps a callback so that it does nothing once the socket is destroyed: lifetime_ goes with
    // the socket, and the weak pointer then no longer locks. The check is made only on entry, so
    // `f` must not touch members after running a handler that may destroy the socket.
    template <class F>
    auto guarded(F f) {
        return [weak = std::weak_ptr<char>(lifetime_), f = std::move(f)](auto&&... args) mutable {
            if (weak.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

    void startAttempt() {
        reconnectTimer_.cancel();
        auto endpoint = endpointFor(url_, options_.path);
        if (!endpoint) {
            connectionLost("invalid URL");
            return;
        }
        WebSocketRequest request;
        request.endpoint = std::move(*endpoint);
        // Asked for again on each attempt, so a reconnection carries the headers that are current
        // then.
        if (options_.extraHeaders) request.headers = options_.extraHeaders();
        request.perMessageDeflate = options_.compress;
        request.configureTls = options_.configureTls;

        // The callbacks below keep this number, and closeConnection raises the member, so a late
        // message or timer of an old connection no longer matches.
        const std::uint64_t generation = ++generation_;
        WebSocketHandlers handlers;
        // Nothing to do yet: the server's open packet, not the WebSocket opening, moves the
        // connection on.
        handlers.onOpen = [] {};
        handlers.onMessage = guarded([this, generation](std::string data, bool binary) {
            if (generation == generation_) handleMessage(data, binary);
        });
        handlers.onClosed = guarded([this, generation](std::string reason) {
            if (generation == generation_) connectionLost(reason);
        });
        phase_ = Phase::opening;
        connection_ = connector_(std::move(request), std::move(handlers));
        // Covers the whole way to joined, not just the opening of the WebSocket; it is cancelled
        // only by the namespace's answer or by closing.
        connectTimer_ = loop_.postAfter(options_.connectTimeout, guarded([this, generation] {
            if (generation == generation_) connectionLost("connect timeout");
        }));
    }

    void handleMessage(const std::string& data, bool binary) {
        if (binary) {
            // Attachments of a binary packet, skipped with it.
            if (attachmentsToSkip_ > 0) --attachmentsToSkip_;
            return;
        }
        auto packet = parseEnginePacket(data);
        if (!packet) return;
        switch (packet->type) {
        case EnginePacketType::open: {
            if (phase_ != Phase::opening) return;
            auto handshake = parseEngineHandshake(packet->data);
            if (!handshake) {
                connectionLost("invalid handshake");
                return;
            }
            // With an interval of 25000 ms and a timeout of 20000 ms, 45 seconds without a ping
            // count as a lost connection. Only pings restart the timer; other messages do not.
            pingDeadline_ = handshake->pingInterval + handshake->pingTimeout;
            resetPingWatchdog();
            phase_ = Phase::joining;
            connection_->send(std::string(connectFrame));
            return;
        }
        case EnginePacketType::ping:
            // Before the handshake pingDeadline_ does not yet hold this session's value, so the
            // watchdog must not be started from it.
            if (phase_ == Phase::opening) return;
            resetPingWatchdog();
            connection_->send(pongFrame(packet->data));
            return;
        case EnginePacketType::close:
            connectionLost("transport close");
            return;
        case EnginePacketType::message:
            handlePacket(packet->data);
            return;
        case EnginePacketType::pong:
        case EnginePacketType::upgrade:
        case EnginePacketType::noop:
            return;
        }
    }

    void handlePacket(std::string_view text) {
        auto packet = parsePacket(text);
        if (!packet) return;
        if (packet->type == PacketType::binaryEvent || packet->type == PacketType::binaryAck) {
            attachmentsToSkip_ += packet->attachments;
            return;
        }
        // Only the main namespace is joined, so packets for others are ignored.
        if (packet->nsp != "/") return;
        switch (packet->type) {
        case PacketType::connect:
            if (phase_ != Phase::joining) return;
            // Only now may the caller emit. Resetting the failure count makes the next loss start
            // again from the shortest wait.
            phase_ = Phase::joined;
            status_ = SocketIOStatus::connected;
            failedAttempts_ = 0;
            connectTimer_.cancel();
            return;
        case PacketType::connectError:
            // Refused by the server: like a server disconnect, not retried.
            closeConnection();
            finish("connect error");
            return;
        case PacketType::disconnect:
            closeConnection();
            // Ends without a retry; only a new connect() opens the socket again.
            finish("io server disconnect");
            return;
        case PacketType::event:
            if (phase_ == Phase::joined) dispatch(packet->eventName, packet->eventItems);
            return;
        case PacketType::ack:
        case PacketType::binaryEvent:
        case PacketType::binaryAck:
            return;
        }
    }

    void dispatch(const std::string& name, const std::vector<std::string>& items) {
        // Handlers are copied out first, because one that calls on() may move the storage of
        // handlers_. One added that way runs from the next event on. After a handler has run, the
        // callers up the chain must not touch members either, as the socket may be gone.
        std::vector<EventHandler> matching;
        for (const auto& [event, handler] : handlers_)
            if (event == name) matching.push_back(handler);
        std::weak_ptr<char> alive = lifetime_;
        for (auto& handler : matching) {
            handler(items);
            // A handler may have destroyed this socket.
            if (alive.expired()) return;
        }
    }

    void resetPingWatchdog() {
        pingTimer_.cancel();
        // Tied to the current connection, so a timer left from an earlier one cannot end this one.
        const std::uint64_t generation = generation_;
        pingTimer_ = loop_.postAfter(pingDeadline_, guarded([this, generation] {
            if (generation == generation_) connectionLost("ping timeout");
        }));
    }

    // The connection failed or was lost: try again later, or give up.
    void connectionLost(const std::string& reason) {
        closeConnection();
        // Once the socket has finished, a further loss must not run the disconnect handlers again.
        if (status_ != SocketIOStatus::connecting && status_ != SocketIOStatus::connected) return;
        if (!options_.reconnects) {
            finish(reason);
            return;
        }
        // A connected socket goes back to connecting without telling the disconnect handlers; they
        // hear only of a final end.
        status_ = SocketIOStatus::connecting;
        reconnectTimer_ = loop_.postAfter(retryDelay(failedAttempts_++), guarded([this] { startAttempt(); }));
    }

    // Doubles the wait for each failure up to the maximum: with 1 s and 5 s the waits are 1, 2, 4,
    // 5, 5. The loop stops once the maximum is reached, so many failures cannot overflow the
    // value. A maximum below the first wait leaves that wait as it is.
    MainLoop::Duration retryDelay(unsigned failures) const {
        auto delay = options_.reconnectWait;
        for (unsigned i = 0; i < failures && delay < options_.reconnectWaitMax; ++i) delay *= 2;
        return std::min(delay, std::max(options_.reconnectWaitMax, options_.reconnectWait));
    }

    void closeConnection() {
        // Raised before anything is closed, so that callbacks set off by close() itself are
        // already ignored.
        ++generation_;
        pingTimer_.cancel();
        connectTimer_.cancel();
        phase_ = Phase::none;
        attachmentsToSkip_ = 0;
        // Moved out first, so connection_ is already null while close() runs. The reconnect timer
        // is not touched here; finish, startAttempt and the destructor cancel it.
        if (auto connection = std::move(connection_)) connection->close();
    }

    void finish(const std::string& reason) {
        reconnectTimer_.cancel();
        // Set before the handlers run, so that one of them may call connect() and start afresh.
        // The list is copied because a handler may also add to it.
        status_ = SocketIOStatus::disconnected;
        auto handlers = disconnectHandlers_;
        std::weak_ptr<char> alive = lifetime_;
        for (auto& handler : handlers) {
            handler(reason);
            if (alive.expired()) return;
        }
    }

    const std::string url_;
    const SocketIOOptions options_;
    const WebSocketConnector connector_;
    MainLoop& loop_;
    // Its value is never read. It exists to expire with the socket, which guarded, dispatch and
    // finish watch through weak pointers.
    std::shared_ptr<char> lifetime_ = std::make_shared<char>();

    std::vector<std::pair<std::string, EventHandler>> handlers_;
    std::vector<DisconnectHandler> disconnectHandlers_;

    SocketIOStatus status_ = SocketIOStatus::notConnected;
    Phase phase_ = Phase::none;
    std::unique_ptr<WebSocketConnection> connection_;
    // Tells the handlers of the current connection from those of older ones.
    std::uint64_t generation_ = 0;
    unsigned failedAttempts_ = 0;
    std::size_t attachmentsToSkip_ = 0;
    MainLoop::Duration pingDeadline_{0};
    TimerHandle connectTimer_;
    TimerHandle pingTimer_;
    TimerHandle reconnectTimer_;
};

} // namespace

std::unique_ptr<SocketIOSocket> makeSocketIOSocket(const std::string& url, SocketIOOptions options,
                                                   WebSocketConnector connector) {
    return std::make_unique<EngineIOSocket>(url, std::move(options), std::move(connector));
}

} // namespace tundo::platform
