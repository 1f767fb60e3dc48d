/*
 * Builds the app's services over a fake server and a scripted realtime socket, and puts them into
 * a screen driver so that a test can show a view and act on it. The client holds the socket while
 * the test reads and drives the same state behind it, so events and sent messages pass through one
 * record. Construction replaces process-wide state such as the standard defaults, the image
 * session and the cache directory, and destruction resets it after draining the run loop.
 * Lifetimes of two harnesses must therefore not overlap.
 */
#include "tests/Tundo/Support/AppHarness.h"

#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Text/UUID.h"
#include "Tundo/Components/DownsampledImageCache.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/TundoThemeRuntime.h"
#include "Tundo/Assistant/AssistantController.h"
#include "TundoCoreNetwork/SessionManager.h"
#include "tests/Tundo/Support/RouteStack.h"

#include <stdexcept>

namespace tundo::testing {

using platform::SocketIOSocket;
using platform::SocketIOStatus;

namespace {

// Owns no state of its own. The record is shared with FakeSocketIO, so a test can still read what
// was sent after the client has destroyed its socket.
class ScriptedSocket final : public SocketIOSocket {
public:
    explicit ScriptedSocket(std::shared_ptr<FakeSocketIO::Socket> state) : state_(std::move(state)) {}
    void on(const std::string& event, EventHandler handler) override { state_->handlers.emplace_back(event, handler); }
    void onDisconnect(DisconnectHandler handler) override { state_->disconnectHandlers.push_back(handler); }
    void connect() override {
        // Every call is counted, but a connected socket keeps its status. Reaching "connected" is
        // left to acceptConnection(), which lets a test observe the time in between.
        ++state_->connectCalls;
        if (state_->status != SocketIOStatus::connected) state_->status = SocketIOStatus::connecting;
    }
    SocketIOStatus status() const override { return state_->status; }
    void emit(const std::string& event, std::vector<std::string> items) override {
        // Messages sent while not connected are dropped and not queued, so emitted() never lists
        // them.
        if (state_->status == SocketIOStatus::connected) state_->sent.emplace_back(event, std::move(items));
    }
    void disconnect() override {
        // The status changes before the handlers run, so a handler that asks for it already sees
        // the socket as disconnected.
        state_->status = SocketIOStatus::disconnected;
        for (auto& handler : state_->disconnectHandlers) handler("io client disconnect");
    }

private:
    std::shared_ptr<FakeSocketIO::Socket> state_;
};

} // namespace

platform::SocketIOSocketFactory FakeSocketIO::factory() {
    // The factory captures this object, so it must outlive whoever keeps the factory. Each call
    // adds a new record at the end, which makes the last one the current socket.
    return [this](const std::string& url, platform::SocketIOOptions options) -> std::unique_ptr<SocketIOSocket> {
        auto socket = std::make_shared<Socket>();
        socket->url = url;
        socket->options = std::move(options);
        sockets.push_back(socket);
        return std::make_unique<ScriptedSocket>(socket);
    };
}

FakeSocketIO::Socket& FakeSocketIO::current() {
    if (sockets.empty()) throw std::logic_error("no realtime socket was made");
    return *sockets.back();
}

void FakeSocketIO::acceptConnection() {
    auto& socket = current();
    // Must come before the events: a handler that answers "connect" by emitting would otherwise
    // have its message dropped.
    socket.status = SocketIOStatus::connected;
    serverEmit("connect", {});
    serverEmit("authenticated", {"{}"});
}

void FakeSocketIO::serverEmit(const std::string& name, const std::vector<std::string>& items) {
    auto handlers = current().handlers;  // a handler may add handlers
    for (auto& [event, handler] : handlers)
        if (event == name) handler(items);
}

std::vector<std::vector<std::string>> FakeSocketIO::emitted(const std::string& name) const {
    std::vector<std::vector<std::string>> found;
    // Goes through the sockets from oldest to newest, so messages sent before a reconnect are
    // still found.
    for (const auto& socket : sockets)
        for (const auto& [event, items] : socket->sent)
            if (event == name) found.push_back(items);
    return found;
}

AppHarness::AppHarness(std::optional<std::string> storedSession)
    : cookieStore(KeychainTokenStore("ca.tundo.session", "nh_session", secureStore)) {
    platform::UserDefaults::setStandard(defaults);
    themeManager = std::make_shared<ThemeManager>();
    // Stored before the services exist, so they start up with the session in place, as after a
    // relaunch.
    if (storedSession) storeSession(*storedSession);

    TundoSocketClient::Environment environment;
    // Reads the store at each call, so a session stored or cleared later is picked up without
    // rebuilding the client.
    environment.sessionCookieValue = [this] { return cookieStore.sessionCookieValue(); };
    environment.baseURL = [] { return std::string(FakeServer::baseURL); };
    environment.makeSocket = socketIO.factory();
    environment.notifications = &platform::NotificationCenter::defaultCenter();
    socketClient = std::make_unique<TundoSocketClient>(std::move(environment));

    AppServices::Dependencies dependencies;
    dependencies.cookieStore = &cookieStore;
    dependencies.baseURL = FakeServer::baseURL;
    dependencies.network.transport = server;
    dependencies.network.cookieStore = &cookieStore;
    dependencies.network.userDefaults = defaults;
    dependencies.network.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
    // The services get plain pointers to the client and the cookie store and own neither, which
    // fixes the order of teardown.
    dependencies.socketClient = socketClient.get();
    services = std::make_shared<AppServices>(std::move(dependencies));

    // A new directory for each harness keeps cached images from one test out of another, even when
    // test processes run side by side.
    imageCacheDirectory = std::filesystem::temp_directory_path() / ("tundo-images-" + platform::makeUUID());
    DownsampledImageDiskCache::setDirectory(imageCacheDirectory);
    DownsampledImageSession::setShared(server);
    DownsampledImageCache::shared().removeAllObjects();
}

AppHarness::~AppHarness() {
    // A request the test held and never let go would keep its caller, and
    // everything that caller holds, suspended for good.
    server->releaseAll();
    // Timers still pending (a snackbar's, a notice's) hold suspended tasks and
    // what they captured, which would otherwise never be freed: run them out.
    // Bounded, since a poller arms its next turn for ever.
    for (int i = 0; i < 200 && runtime.loop().hasPendingTimers(); ++i) runtime.loop().advanceToNextTimer();
    runtime.runUntilIdle();
    // Its realtime listener holds the services: stop it first.
    notifications.reset();
    // Gives the stopped listener's tasks a chance to finish while the services they use still
    // exist.
    runtime.runUntilIdle();
    services.reset();
    // Only now, since the services held a plain pointer to it.
    socketClient.reset();
    runtime.runUntilIdle();
    platform::UserDefaults::setStandard(nullptr);
    platform::ui::Localizer::shared().setLanguageOverride(std::nullopt);  // a language screen's save applies it
    TundoThemeRuntime::setCurrent(ThemeCatalog::palette(ThemeCatalog::defaultKey));
    DownsampledImageSession::setShared(nullptr);
    DownsampledImageCache::shared().removeAllObjects();
    std::error_code ec;
    // The error code form reports failure without throwing, which matters because an exception
    // leaving a destructor ends the process.
    std::filesystem::remove_all(imageCacheDirectory, ec);
}

void AppHarness::storeSession(const std::string& session) {
    // The session goes in through a Set-Cookie response, the way a server would deliver it. The
    // cookie name has to match the one the store was built with.
    cookieStore.capture(
        [&] {
            platform::HttpResponse response;
            response.statusCode = 200;
            response.headers.add("Set-Cookie", "nh_session=" + session + "; Path=/; HttpOnly; Secure");
            return response;
        }(),
        FakeServer::baseURL);
}

void AppHarness::signIn(const std::string& session) {
    storeSession(session);
    // The cookie is stored first, so anything that reacts to the login can already find it.
    services->sessionManager->markLoggedIn();
}

void AppHarness::signOut() { services->sessionManager->clearSession(); }

void AppHarness::install(platform::ui::testing::ScreenDriver& ui) const {
    // Views receive the same shared objects the test holds, so a change on either side is visible
    // to the other.
    ui.environmentObject(services);
    ui.environmentObject(services->sessionManager);
    ui.environmentObject(services->assistantController);
    ui.environmentObject(themeManager);
    ui.environmentObject(deepLinkRouter);
    ui.environmentObject(drawerController);
    ui.environmentObject(navigationPath);
    ui.environmentObject(notifications);
}

std::unique_ptr<platform::ui::testing::ScreenDriver> AppHarness::show(platform::ui::View root,
                                                                      platform::ui::Size viewport) const {
    auto ui = std::make_unique<platform::ui::testing::ScreenDriver>(std::move(root), viewport);
    install(*ui);
    return ui;
}

std::unique_ptr<platform::ui::testing::ScreenDriver> AppHarness::showInStack(platform::ui::View root,
                                                                             platform::ui::Size viewport) const {
    // The stack uses the same path that install() puts into the environment, so a push made by a
    // view or by the test moves this stack.
    return show(inRouteStack(std::move(root), navigationPath), viewport);
}

} // namespace tundo::testing
