#pragma once

// The whole app on real time against the stand-in server: the app's root
// over its real services (libcurl, the Socket.IO client over WebSocket, the
// session cookie store over the keyring of the test session), driven by the
// headless driver on a real main loop.
//
//   EndToEndApp app(server.baseURL());
//   auto& ui = app.show();
//   ui.waitUntilShown(withKey("auth.log_in"));
//
// Several may live at once (two people on two devices): they share the
// process's main loop, thread pool and picture cache, each with services,
// cookie store, realtime client, preferences and screens of its own. The
// chat draft store is the process's one: a journey does not type into the
// same conversation on two devices at once.

#include "Platform/Http/HttpTransport.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Task.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Tundo/App/TundoApp.h"
#include "TundoCoreNetwork/SessionCookieStore.h"
#include "TundoCoreNetwork/TundoSocketClient.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tundo::testing {

// The real transport, counting the requests in flight (the driver's idle
// check) and noting each one sent ("GET /api/chat/unread-count").
class CountingTransport final : public platform::HttpTransport {
public:
    explicit CountingTransport(std::shared_ptr<platform::HttpTransport> inner) : inner_(std::move(inner)) {}
    platform::Task<platform::HttpResponse> perform(platform::HttpRequest request) override;
    int inFlight() const { return inFlight_.load(); }
    // The requests sent so far, in order; a journey keeps the size to look
    // at what came after.
    std::vector<std::string> sent() const;

private:
    std::shared_ptr<platform::HttpTransport> inner_;
    std::atomic<int> inFlight_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> sent_;
};

struct ProcessShared;

// A plain HTTP call to the stand-in, beside the app (to look at what the
// server holds, or to act as the server's other side).
struct ServerAnswer {
    int status = 0;
    std::string body;
    std::optional<std::string> sessionCookie;  // the nh_session of a Set-Cookie
};

class EndToEndApp {
public:
    explicit EndToEndApp(std::string baseURL);
    ~EndToEndApp();
    EndToEndApp(const EndToEndApp&) = delete;
    EndToEndApp& operator=(const EndToEndApp&) = delete;

private:
    std::shared_ptr<ProcessShared> shared_;

public:
    platform::RealRuntime& runtime;
    std::string baseURL;
    std::shared_ptr<CountingTransport> transport;
    std::shared_ptr<platform::UserDefaults> defaults;
    // A service name of this process's own in the test session's keyring.
    std::string keyringService;
    std::unique_ptr<SessionCookieStore> cookieStore;
    std::unique_ptr<TundoSocketClient> socketClient;
    TundoApp::SharedObjects objects;

    // The app's window content in a driver (made once).
    platform::ui::testing::ScreenDriver& show();
    platform::ui::testing::ScreenDriver& ui() { return *ui_; }

    // Runs `body` on the main loop until it ends (at most `timeout`).
    void run(std::function<platform::Task<void>()> body, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // A request to the server with its own cookie (or none), off the app.
    ServerAnswer call(const std::string& method, const std::string& path, const std::string& body = "",
                      const std::optional<std::string>& session = std::nullopt);
    // Signs in at the server as someone else; gives that session's cookie.
    std::string signInAt(const std::string& email, const std::string& password);

private:
    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<platform::ui::testing::ScreenDriver> ui_;
};

// The current code of a base32 TOTP secret (SHA-1, 6 digits, 30 s steps).
std::string totpCode(const std::string& base32Secret, std::chrono::system_clock::time_point at = std::chrono::system_clock::now());

} // namespace tundo::testing
