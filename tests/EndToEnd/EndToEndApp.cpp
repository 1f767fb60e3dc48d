/*
 * Runs the app as one device inside the test process, with real HTTP, socket and keyring parts
 * pointed at a given base URL. Devices alive together share one loop, pool and set of process-wide
 * singletons through ProcessShared, while each has its own session store, socket client and
 * transport. The screen counts as busy while either CountingTransport has a request in flight or
 * CountingExecutor has work pending. Beside the app, `call` and `signInAt` ask the server
 * directly, and `run` turns the loop until their coroutine ends.
 */
#include "tests/EndToEnd/EndToEndApp.h"

#include "Platform/Http/CurlTransport.h"
#include "Platform/Payments/HttpPaymentConfirmer.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Platform/Security/SecureStore.h"
#include "Platform/SocketIO/SocketIOSocket.h"
#include "Platform/Text/UUID.h"
#include "Platform/UI/Localization.h"
#include "Tundo/App/AppDelegate.h"
#include "Tundo/App/AppServices.h"
#include "Tundo/Chat/DraftStore.h"
#include "Tundo/Components/DownsampledImageCache.h"
#include "Tundo/Notifications/NotificationCenterViewModel.h"
#include "Tundo/Shell/DeepLinkRouter.h"
#include "Tundo/Shell/DrawerController.h"
#include "Tundo/Shell/NavigationPathHolder.h"
#include "Tundo/Theme/ThemeCatalog.h"
#include "Tundo/Theme/ThemeManager.h"
#include "Tundo/Theme/TundoThemeRuntime.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace tundo::testing {

using platform::Task;

Task<platform::HttpResponse> CountingTransport::perform(platform::HttpRequest request) {
    {
        // Only the path is recorded: a GET whose URL ends in /api/feed?page=2 is kept as "GET
        // /api/feed". The search for the slash starts 3 past the scheme's colon, beyond the two
        // slashes there. The block closes before the co_await, so the lock is not held while the
        // coroutine is suspended.
        std::string path = request.url;
        if (const auto scheme = path.find("://"); scheme != std::string::npos)
            if (const auto slash = path.find('/', scheme + 3); slash != std::string::npos) path = path.substr(slash);
        if (const auto query = path.find('?'); query != std::string::npos) path.resize(query);
        std::lock_guard lock(mutex_);
        sent_.push_back(request.method + " " + path);
    }
    ++inFlight_;
    // The count drops in a destructor, so a request that throws is no longer counted as in flight
    // either.
    struct Done {
        std::atomic<int>& count;
        ~Done() { --count; }
    } done{inFlight_};
    co_return co_await inner_->perform(std::move(request));
}

std::vector<std::string> CountingTransport::sent() const {
    // The copy is made under the lock, so a caller can go through it while other requests are
    // being added.
    std::lock_guard lock(mutex_);
    return sent_;
}

// What the devices of one process share: the main loop and pool, the
// standard preferences and the picture cache's folder. Made by the first
// device, undone after the last.
// The pool behind the app's work off the main loop, counting what it was
// given and has not finished: a request waits there before its transport
// sees it and decodes there after, and neither is idle.
class CountingExecutor final : public platform::Executor {
public:
    explicit CountingExecutor(platform::Executor& inner) : inner_(inner) {}
    void post(std::function<void()> work) override {
        // Counting before the work is handed over leaves no moment when it is queued but the app
        // looks idle. The posted closure holds `this`, so the executor must outlive the work given
        // to it.
        ++pending_;
        inner_.post([this, work = std::move(work)] {
            struct Done {
                std::atomic<int>& count;
                ~Done() { --count; }
            } done{pending_};
            work();
        });
    }
    int pending() const { return pending_.load(); }

private:
    platform::Executor& inner_;
    std::atomic<int> pending_{0};
};

// Member order matters: `background` wraps the pool of `runtime`, and the scope refers to both.
// Destruction runs in reverse, so the scope ends before what it refers to.
struct ProcessShared {
    platform::RealRuntime runtime;
    CountingExecutor background{runtime.pool()};
    platform::RuntimeScope backgroundScope{runtime.loop(), background};
    std::shared_ptr<platform::UserDefaults> standardDefaults = std::make_shared<platform::UserDefaults>();
    std::filesystem::path imageCacheDirectory =
        std::filesystem::temp_directory_path() / ("tundo-e2e-images-" + platform::makeUUID());

    ProcessShared() {
        platform::UserDefaults::setStandard(standardDefaults);
        DownsampledImageDiskCache::setDirectory(imageCacheDirectory);
        // The interface texts the program loads at launch, in English.
        auto& localizer = platform::ui::Localizer::shared();
        localizer.setSystemLanguages({"en-US"});
        TundoApp::loadInterfaceTexts(localizer, *standardDefaults, std::string(TUNDO_SOURCE_DIR) + "/resources/localization");
    }
    ~ProcessShared() {
        // Work already due runs first, while the shared state it may use is still in place. The
        // singletons reset below outlive this object, and without the reset the next test's first
        // device would start with this one's theme, drafts, pictures and texts.
        runtime.loop().runDue();
        platform::UserDefaults::setStandard(nullptr);
        TundoThemeRuntime::setCurrent(ThemeCatalog::palette(ThemeCatalog::defaultKey));
        DownsampledImageCache::shared().removeAllObjects();
        DraftStore::shared().clearAll();
        platform::ui::Localizer::shared().reset();
        platform::PaymentSDK::shared().setConfirmer(nullptr);
        // With an error code the removal does not throw on a failure, which matters inside a
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(imageCacheDirectory, ec);
    }

    // The first device's preferences are the standard ones, as in the app.
    std::shared_ptr<platform::UserDefaults> devicePreferences() {
        // The first call finds false and gets the standard preferences, and later calls get new
        // ones. The flag is not cleared when the first device goes, so the standard set is given
        // out once per ProcessShared.
        if (std::exchange(standardTaken, true)) return std::make_shared<platform::UserDefaults>();
        return standardDefaults;
    }
    bool standardTaken = false;

    static std::shared_ptr<ProcessShared> get() {
        // The weak pointer does not keep the state alive: it ends with its last holder, and the
        // next device then makes a new one. No lock is taken here, so devices should be made on
        // one thread.
        static std::weak_ptr<ProcessShared> current;
        auto shared = current.lock();
        if (!shared) current = shared = std::make_shared<ProcessShared>();
        return shared;
    }
};

EndToEndApp::EndToEndApp(std::string base)
    : shared_(ProcessShared::get()),
      runtime(shared_->runtime),
      baseURL(std::move(base)),
      transport(std::make_shared<CountingTransport>(std::make_shared<platform::CurlTransport>(platform::CurlTransport::Options{}))),
      defaults(shared_->devicePreferences()),
      keyringService("ca.tundo.e2e." + std::to_string(::getpid()) + "." + platform::makeUUID()) {
    // The store comes first because the socket's callback and the services below use it. The
    // keyring service name holds the process id and a UUID, so devices and parallel runs do not
    // see each other's sessions.
    cookieStore = std::make_unique<SessionCookieStore>(KeychainTokenStore(keyringService, SessionCookieStore::cookieName));

    TundoSocketClient::Environment environment;
    // The cookie is read when the socket asks for it, so a sign-in after construction is seen. The
    // closure holds `this`, so the device must stay where it was made.
    environment.sessionCookieValue = [this] { return cookieStore->sessionCookieValue(); };
    environment.baseURL = [this] { return baseURL; };
    environment.makeSocket = [](const std::string& url, platform::SocketIOOptions options) {
        return platform::makeSocketIOSocket(url, std::move(options));
    };
    environment.notifications = &platform::NotificationCenter::defaultCenter();
    socketClient = std::make_unique<TundoSocketClient>(std::move(environment));

    AppServices::Dependencies dependencies;
    // The services get plain pointers to the cookie store and the socket client, which this class
    // owns. The destructor therefore releases `objects` before either of them.
    dependencies.cookieStore = cookieStore.get();
    dependencies.baseURL = baseURL;
    dependencies.network.transport = transport;
    dependencies.network.cookieStore = cookieStore.get();
    dependencies.network.userDefaults = defaults;
    dependencies.network.preferredLanguages = [] { return std::vector<std::string>{"en-US"}; };
    dependencies.socketClient = socketClient.get();
    objects.services = std::make_shared<AppServices>(std::move(dependencies));
    objects.themeManager = std::make_shared<ThemeManager>();
    objects.deepLinkRouter = std::make_shared<DeepLinkRouter>();
    objects.drawerController = std::make_shared<DrawerController>();
    objects.navigationPathHolder = std::make_shared<NavigationPathHolder>();
    objects.notifications = std::make_shared<NotificationCenterViewModel>();
    delegate_ = std::make_shared<AppDelegate>();
    // Cards are confirmed at the stand-in's payment service, as the program does.
    platform::PaymentSDK::shared().setConfirmer(std::make_shared<platform::HttpPaymentConfirmer>(baseURL + "payment-service/", transport));
}

EndToEndApp::~EndToEndApp() {
    // The order counts: the screen goes first, then the socket is disconnected, and then the app's
    // objects are released.
    ui_.reset();
    socketClient->disconnect();
    objects.notifications.reset();
    delegate_.reset();
    objects = {};
    // Let the answers still on their way land while the loop is alive.
    runtime.loop().runUntil([this] { return transport->inFlight() == 0; },
                            platform::ui::testing::realTimeLimit(std::chrono::seconds(5)));
    // An answer that has just landed may have queued more work on the loop, so that runs before
    // the socket client goes. The session is cleared last.
    runtime.loop().runDue();
    socketClient.reset();
    cookieStore->clearSession();
}

platform::ui::testing::ScreenDriver& EndToEndApp::show() {
    // The screen is built on the first call, and later calls return the same driver with its state
    // kept.
    if (!ui_) {
        TundoApp app(delegate_, objects);
        // Tall enough that the longest form needs no scrolling.
        ui_ = std::make_unique<platform::ui::testing::ScreenDriver>(app.body(), platform::ui::Size{390, 2000});
        // The check holds shared pointers rather than `this`, so the transport and the shared pool
        // stay valid for as long as the driver keeps it.
        ui_->setBusyCheck([t = transport, shared = shared_] { return t->inFlight() > 0 || shared->background.pending() > 0; });
        ui_->settle();
    }
    return *ui_;
}

void EndToEndApp::run(std::function<Task<void>()> body, std::chrono::milliseconds timeout) {
    timeout = platform::ui::testing::realTimeLimit(timeout);
    auto handle = platform::spawn([body]() -> Task<void> { co_await body(); });
    // The caller waits here while the loop keeps turning, so the app's own work on it also goes
    // on. An exception from the step is rethrown below, in the test that called it.
    if (!runtime.loop().runUntil([&] { return handle.isDone(); }, timeout))
        throw std::runtime_error("a step did not end within " + std::to_string(timeout.count()) + " ms");
    if (auto error = handle.error()) std::rethrow_exception(error);
}

ServerAnswer EndToEndApp::call(const std::string& method, const std::string& path, const std::string& body,
                               const std::optional<std::string>& session) {
    platform::HttpRequest request;
    // The base URL is expected to end in a slash, so a leading one is dropped and "/api/x" and
    // "api/x" reach the same place.
    request.url = baseURL + (path.starts_with("/") ? path.substr(1) : path);
    request.method = method;
    if (!body.empty()) {
        request.headers.set("Content-Type", "application/json");
        request.body = body;
    }
    if (session) request.headers.set("Cookie", std::string(SessionCookieStore::cookieName) + "=" + *session);
    ServerAnswer answer;
    // This transport is separate from the app's, so these requests do not appear in sent() and do
    // not make the screen count as busy.
    auto inner = std::make_shared<platform::CurlTransport>(platform::CurlTransport::Options{});
    run([&, inner]() -> Task<void> {
        auto response = co_await inner->perform(std::move(request));
        answer.status = response.statusCode;
        answer.body = std::string(response.body.begin(), response.body.end());
        for (const auto& value : response.headers.values("Set-Cookie")) {
            const std::string prefix = std::string(SessionCookieStore::cookieName) + "=";
            if (value.rfind(prefix, 0) != 0) continue;
            // The value runs from the end of the prefix to the first semicolon. With a 5 character
            // prefix and the semicolon at 8 it is 3 characters long, and without a semicolon it
            // runs to the end of the header.
            answer.sessionCookie = value.substr(prefix.size(), value.find(';') - prefix.size());
        }
    });
    return answer;
}

std::string EndToEndApp::signInAt(const std::string& email, const std::string& password) {
    // The two values go into the JSON unescaped, so they must hold no quotes or backslashes.
    auto answer = call("POST", "/api/auth/login", R"({"username":")" + email + R"(","password":")" + password + R"("})");
    if (answer.status != 200 || !answer.sessionCookie)
        throw std::runtime_error("signing in " + email + " failed: " + std::to_string(answer.status) + " " + answer.body);
    return *answer.sessionCookie;
}

// Computes a time-based one-time code as authenticator apps do: HMAC-SHA1 over the number of 30
// second steps, cut to six digits.
std::string totpCode(const std::string& base32Secret, std::chrono::system_clock::time_point at) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    std::string key;
    unsigned buffer = 0;
    int bits = 0;
    for (char c : base32Secret) {
        const auto at = alphabet.find(char(std::toupper(static_cast<unsigned char>(c))));
        // Characters outside the alphabet, such as spaces and "=" padding, are skipped. Each
        // letter adds 5 bits and a byte is taken once 8 are there: "MZXW6" holds 25 bits, which
        // give "foo" and one bit left over that is dropped.
        if (at == std::string::npos) continue;
        buffer = (buffer << 5) | unsigned(at);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            key.push_back(char((buffer >> bits) & 0xff));
        }
    }
    const auto step = std::uint64_t(std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count() / 30);
    unsigned char counter[8];
    // The step is written with its highest byte first: 59 seconds is step 1, so seven zero bytes
    // are followed by a 1.
    for (int i = 0; i < 8; ++i) counter[i] = static_cast<unsigned char>(step >> (8 * (7 - i)));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    HMAC(EVP_sha1(), key.data(), int(key.size()), counter, sizeof counter, digest, &length);
    // The low four bits of the last byte choose where to read, 0 to 15, so the four bytes read end
    // at 18 at most, within SHA-1's 20. The top bit is masked off, which leaves a 31 bit number.
    const int offset = digest[length - 1] & 0x0f;
    const std::uint32_t binary = (std::uint32_t(digest[offset] & 0x7f) << 24) | (std::uint32_t(digest[offset + 1]) << 16) |
                                 (std::uint32_t(digest[offset + 2]) << 8) | std::uint32_t(digest[offset + 3]);
    std::string code = std::to_string(binary % 1000000);
    // Leading zeros are part of the code: 81804 becomes "081804". The remainder has at most six
    // digits, so the padding length cannot go below zero.
    return std::string(6 - code.size(), '0') + code;
}

} // namespace tundo::testing
