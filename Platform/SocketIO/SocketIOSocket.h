#pragma once

// Our Socket.IO client: one socket on the default namespace "/" of a server,
// spoken over Engine.IO v4 on a WebSocket. Lives on the main loop: every
// operation is called there and every handler runs there, in the order the
// server's packets arrived.

#include "Platform/SocketIO/WebSocketConnection.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tundo::platform {

enum class SocketIOStatus {
    notConnected,
    disconnected,
    connecting,
    connected,
};

struct SocketIOOptions {
    // Asked before every connection attempt, reconnections included, for the
    // extra headers of the upgrade request.
    std::function<HeaderList()> extraHeaders;
    // Reconnect after a lost connection (and retry a first connection that
    // failed), without limit on the number of attempts.
    bool reconnects = true;
    // The wait before the first retry; it doubles up to the maximum.
    std::chrono::milliseconds reconnectWait{1000};
    std::chrono::milliseconds reconnectWaitMax{10000};
    // How long an attempt may take until the server accepted the namespace.
    std::chrono::milliseconds connectTimeout{20000};
    // Per-message compression of the WebSocket.
    bool compress = true;
    std::string path = "/socket.io/";
    // Extra trust checks for a secure connection (certificate pins).
    TlsContextHook configureTls;
};

class SocketIOSocket {
public:
    // The JSON text of every data item after the event's name.
    using EventHandler = std::function<void(const std::vector<std::string>& items)>;
    using DisconnectHandler = std::function<void(const std::string& reason)>;

    virtual ~SocketIOSocket() = default;

    // Runs `handler` for every event named `event` on the namespace. An
    // acknowledgement the server asks for is never given.
    virtual void on(const std::string& event, EventHandler handler) = 0;
    // Runs whenever the socket becomes disconnected: the server disconnected
    // it or refused it, or disconnect() was called. A lost connection that is
    // being re-established does not count.
    virtual void onDisconnect(DisconnectHandler handler) = 0;
    // Opens the connection in the background unless it is connected or
    // connecting: connecting, then connected.
    virtual void connect() = 0;
    virtual SocketIOStatus status() const = 0;
    // Sends at once when connected; otherwise the event is dropped. Each item
    // must be JSON text. No acknowledgement is asked for.
    virtual void emit(const std::string& event, std::vector<std::string> items) = 0;
    // Closes the connection; it is not re-opened until connect().
    virtual void disconnect() = 0;
};

using SocketIOSocketFactory =
    std::function<std::unique_ptr<SocketIOSocket>(const std::string& url, SocketIOOptions options)>;

// A socket for the server at `url` (its path is replaced by options.path).
// Nothing is connected until connect(). Make it on the main loop.
std::unique_ptr<SocketIOSocket> makeSocketIOSocket(const std::string& url, SocketIOOptions options,
                                                   WebSocketConnector connector = networkWebSocketConnector());

} // namespace tundo::platform
