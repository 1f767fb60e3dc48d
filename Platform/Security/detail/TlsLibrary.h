#pragma once

// OpenSSL (libssl and libcrypto) and the WebSocket client over Asio's TLS
// streams are a module of their own, tundo-tls.so among the program's modules
// (AppResources::modulesDirectory), loaded with the first WebSocket or pin
// check: the program starts, and shows its first frame, without them.

#include "Platform/Runtime/MainLoop.h"
#include "Platform/Security/CertificatePinning.h"
#include "Platform/SocketIO/WebSocketConnection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tundo::platform::detail {

struct TlsLibrary {
    // The layout of this table: a module built from other sources is refused.
    static constexpr unsigned currentLayout = 1;
    unsigned layout = currentLayout;
    // A connection on the module's I/O thread, its handlers delivered on
    // `loop`. `checkHeader(name, value)` throws for a header that would split
    // the upgrade request (the program's own check).
    std::unique_ptr<WebSocketConnection> (*connect)(MainLoop& loop, WebSocketRequest request, WebSocketHandlers handlers,
                                                    void (*checkHeader)(std::string_view, std::string_view)) = nullptr;
    void (*installPinCheck)(ssl_ctx_st* context, PinningPolicy policy) = nullptr;
    std::optional<std::string> (*publicKeyPin)(x509_st* certificate) = nullptr;
};

// The module's own sources' (they fill the table).
std::unique_ptr<WebSocketConnection> moduleConnect(MainLoop& loop, WebSocketRequest request, WebSocketHandlers handlers,
                                                   void (*checkHeader)(std::string_view, std::string_view));
void moduleInstallPinCheck(ssl_ctx_st* context, PinningPolicy policy);
std::optional<std::string> modulePublicKeyPin(x509_st* certificate);

// The module's entry point, by this name.
inline constexpr const char* tlsLibraryEntry = "tundo_tls_library";
inline constexpr const char* tlsLibraryModule = "tundo-tls.so";

// The module's table, loaded once (from any thread). Throws when it cannot be
// loaded (said on standard error too): no connection is made and no pin
// passes without it.
const TlsLibrary& tlsLibrary();

} // namespace tundo::platform::detail
