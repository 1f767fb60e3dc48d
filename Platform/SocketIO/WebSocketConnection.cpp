#include "Platform/SocketIO/WebSocketConnection.h"

#include "Platform/Http/HttpTransport.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Security/detail/TlsLibrary.h"

#include <exception>

namespace tundo::platform {

namespace {

// Where the module cannot be loaded: the connection fails as a refused one
// does, on the main loop, unless it is closed first.
class UnmadeConnection final : public WebSocketConnection {
public:
    UnmadeConnection(WebSocketHandlers handlers, std::string reason) : closed_(std::make_shared<bool>(false)) {
        mainLoop().post([closed = closed_, onClosed = std::move(handlers.onClosed), reason = std::move(reason)] {
            if (!*closed && onClosed) onClosed(reason);
        });
    }
    ~UnmadeConnection() override { close(); }
    void send(std::string) override {}
    void close() override { *closed_ = true; }

private:
    std::shared_ptr<bool> closed_;
};

} // namespace

WebSocketConnector networkWebSocketConnector() {
    return [](WebSocketRequest request, WebSocketHandlers handlers) -> std::unique_ptr<WebSocketConnection> {
        const detail::TlsLibrary* library = nullptr;
        try {
            library = &detail::tlsLibrary();
        } catch (const std::exception& error) {
            return std::make_unique<UnmadeConnection>(std::move(handlers), std::string("cannot connect: ") + error.what());
        }
        return library->connect(mainLoop(), std::move(request), std::move(handlers), &requireSafeHeaderValue);
    };
}

} // namespace tundo::platform
