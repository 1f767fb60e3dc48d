#pragma once

// One WebSocket connection, opened on the I/O thread. Handlers are delivered
// on the main loop that was installed when the connection was made, in the
// order the I/O thread saw things happen.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ssl_ctx_st;

namespace tundo::platform {

// Called with the TLS context of a secure connection and the host it is for,
// before the handshake, on the thread the connection is made on (not the
// caller's); installs extra trust checks (certificate pins).
// Chain verification against the system's roots and the host-name check are
// on already.
using TlsContextHook = std::function<void(ssl_ctx_st* context, const std::string& host)>;

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Where a WebSocket goes.
struct WebSocketEndpoint {
    bool secure = false;
    // Host name or IP address, without the brackets of an IPv6 literal.
    std::string host;
    std::uint16_t port = 0;
    // Path and query of the upgrade request.
    std::string target;
    // The Host header: the host, with the port when it is not the default.
    std::string hostHeader;
};

struct WebSocketRequest {
    WebSocketEndpoint endpoint;
    // Extra headers of the upgrade request. A name or value holding CR, LF or
    // NUL fails the connection before anything is sent.
    HeaderList headers;
    bool perMessageDeflate = true;
    TlsContextHook configureTls;
};

struct WebSocketHandlers {
    // The upgrade succeeded.
    std::function<void()> onOpen;
    // A whole message; `binary` tells a binary frame from a text one.
    std::function<void(std::string data, bool binary)> onMessage;
    // The connection failed or ended (by either side); called at most once,
    // and nothing is delivered after it.
    std::function<void(std::string reason)> onClosed;
};

class WebSocketConnection {
public:
    virtual ~WebSocketConnection() = default;
    // Queues a text message; messages go out in the order they were sent.
    virtual void send(std::string text) = 0;
    // Sends what is queued, then closes. No handler runs after this call,
    // and none runs after the connection is destroyed (which also closes it).
    virtual void close() = 0;
};

using WebSocketConnector =
    std::function<std::unique_ptr<WebSocketConnection>(WebSocketRequest request, WebSocketHandlers handlers)>;

// Connections over TCP (and TLS for secure endpoints) on the process's I/O
// thread. Call on the main loop: it returns at once, as the TLS module is
// loaded and a secure connection's TLS context made on a thread of their own.
WebSocketConnector networkWebSocketConnector();

} // namespace tundo::platform
