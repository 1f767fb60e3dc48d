#pragma once

// Everything an app screen needs, for tests: virtual time, the services
// container over a scripted server (real HTTP client, real domain clients),
// an in-memory cookie store and preferences, a scripted realtime socket and
// the shell's shared objects, injected into a driver as the app injects them.
//
//   AppHarness app;
//   app.signIn();
//   app.server->onData("GET", "/api/offers", R"({"offers": []})");
//   auto ui = app.show(OffersView{});
//   EXPECT_TRUE(ui->exists(withKey("offers.empty")));

#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Security/SecureStore.h"
#include "Platform/SocketIO/SocketIOSocket.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeManager.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
#include "TundoCoreNetwork/TundoSocketClient.h"
#include "tests/Tundo/Support/FakeServer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tundo::testing {

// The realtime sockets the client made, as the test sees them.
struct FakeSocketIO {
    struct Socket {
        std::string url;
        platform::SocketIOOptions options;
        std::vector<std::pair<std::string, platform::SocketIOSocket::EventHandler>> handlers;
        std::vector<platform::SocketIOSocket::DisconnectHandler> disconnectHandlers;
        platform::SocketIOStatus status = platform::SocketIOStatus::notConnected;
        int connectCalls = 0;
        std::vector<std::pair<std::string, std::vector<std::string>>> sent;
    };
    std::vector<std::shared_ptr<Socket>> sockets;

    platform::SocketIOSocketFactory factory();
    // The newest socket; throws when none was made.
    Socket& current();
    // The server confirms the connection ("connect" then "authenticated").
    void acceptConnection();
    // The server sends an event; each item is JSON text.
    void serverEmit(const std::string& name, const std::vector<std::string>& items);
    // What the client emitted, by event name.
    std::vector<std::vector<std::string>> emitted(const std::string& name) const;
};

class AppHarness {
public:
    // `storedSession`: a session cookie already stored at launch.
    explicit AppHarness(std::optional<std::string> storedSession = std::nullopt);
    ~AppHarness();

    platform::VirtualRuntime runtime;
    std::shared_ptr<FakeServer> server = std::make_shared<FakeServer>();
    std::shared_ptr<platform::InMemorySecureStore> secureStore = std::make_shared<platform::InMemorySecureStore>();
    SessionCookieStore cookieStore;
    std::shared_ptr<platform::UserDefaults> defaults = std::make_shared<platform::UserDefaults>();
    FakeSocketIO socketIO;
    std::unique_ptr<TundoSocketClient> socketClient;
    std::shared_ptr<AppServices> services;

    // Made over the harness's own defaults: "theme-01" unless a test stores another first.
    std::shared_ptr<ThemeManager> themeManager;
    std::shared_ptr<DeepLinkRouter> deepLinkRouter = std::make_shared<DeepLinkRouter>();
    std::shared_ptr<DrawerController> drawerController = std::make_shared<DrawerController>();
    std::shared_ptr<NavigationPathHolder> navigationPath = std::make_shared<NavigationPathHolder>();
    std::shared_ptr<NotificationCenterViewModel> notifications = std::make_shared<NotificationCenterViewModel>();
    // Pictures come from the same scripted server and are cached in a
    // directory of this harness's own, removed at the end.
    std::filesystem::path imageCacheDirectory;

    // Stores a session cookie and publishes the login.
    void signIn(const std::string& session = "test-session");
    void signOut();
    // Only stores the cookie, as an answer's Set-Cookie would.
    void storeSession(const std::string& session);

    // Puts the shell's shared objects into the driver's environment.
    void install(platform::ui::testing::ScreenDriver& ui) const;
    // A driver over `root` with the environment installed.
    std::unique_ptr<platform::ui::testing::ScreenDriver> show(platform::ui::View root,
                                                              platform::ui::Size viewport = {390, 844}) const;
    // The same inside a navigation stack bound to `navigationPath`, as the
    // signed-in shell shows its screens: navigation links append routes there,
    // and a pushed route shows the text describe(route) (RouteStack.h). It is
    // redrawn on every change of the path, as the signed-in root view is, so
    // pushes and pops made outside the stack (a dismiss, a route set in code)
    // show at once.
    std::unique_ptr<platform::ui::testing::ScreenDriver> showInStack(platform::ui::View root,
                                                                     platform::ui::Size viewport = {390, 844}) const;
};

} // namespace tundo::testing
