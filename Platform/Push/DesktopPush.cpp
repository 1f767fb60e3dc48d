/*
 * Keeps one long-lived HTTP connection to the push service and turns the events read from it into
 * desktop notifications and badge counts. The listener's thread parses the stream and posts each
 * push to the main loop, where it is decoded and offered to the notification centre; the
 * presentation options that come back decide what is shown. Showing runs on the background
 * executor, and a click returns through the main loop to be matched with its push by id.
 * Permission and token live in the user defaults, and the channel opens once start() has run,
 * permission is true and a valid token is kept.
 */
#include "Platform/Push/DesktopPush.h"

#include "Platform/Device/SystemLog.h"
#include "Platform/Http/detail/CurlLibrary.h"
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopNotifier.h"
#include "Platform/Push/ServerSentEvents.h"
#include "Platform/Security/Digests.h"
#include "Platform/Runtime/MainLoop.h"
#include "Platform/Runtime/Spawn.h"

#include <boost/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace tundo::platform {

namespace {

const SystemLog& log() {
    static const SystemLog log("ca.tundo", "push");
    return log;
}

// High half first, the order unhex() reads back: 0xaf gives b >> 4 = 10 and b & 15 = 15, so "af".
std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (auto b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Accepts exactly 64 lower-case digits, which make 32 bytes; an upper-case digit fails like any
// other character. "a7" gives 10 * 16 + 7 = 167.
std::optional<std::vector<std::uint8_t>> unhex(std::string_view text) {
    if (text.size() != 64) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(std::uint8_t(hi * 16 + lo));
    }
    return bytes;
}

// True when the two share a bit, so testing for `none` (0) yields false.
bool has(PresentationOptions options, PresentationOptions flag) { return (unsigned(options) & unsigned(flag)) != 0; }

// Reads the channel until stopped, reconnecting with a growing pause (the
// token is unknown to the service until the app has registered it).
class Listener {
public:
    explicit Listener(std::string url) : url_(std::move(url)) {
        // Started in the body, once the mutex, flag and condition variable are built, because
        // run() uses them at once.
        thread_ = std::thread([this] { run(); });
    }
    // Blocks until run() has returned. The flag is set under the mutex so that a run() about to
    // wait cannot miss it; a transfer in progress ends when curl next calls progress().
    ~Listener() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    // One connection's state, on run()'s stack; curl hands its address back to both callbacks. A
    // new parser for each connection keeps a half-read event from running into the next one.
    struct Transfer {
        Listener* listener;
        ServerSentEventParser parser;
        bool heard = false;
    };

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* transfer = static_cast<Transfer*>(user);
        // Any bytes count, pings too: they show that the channel works and bring the pause back to
        // one second.
        transfer->heard = true;
        for (auto& event : transfer->parser.feed(std::string_view(data, size * count))) {
            if (event.event != "push") continue;
            // receive() belongs to the main loop and this is the listener's thread. The text moves
            // into the job because the event ends with this loop.
            mainLoop().post([json = std::move(event.data)] { DesktopPush::shared().receive(json); });
        }
        // A smaller count would make curl end the transfer with a write error.
        return size * count;
    }

    // A non-zero result makes curl abort the transfer. curl calls this on a silent connection too,
    // so stopping need not wait for data.
    static int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->listener->stopping() ? 1 : 0;
    }

    bool stopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void run() {
        auto pause = std::chrono::seconds(1);
        while (!stopping()) {
            Transfer transfer{this, {}, false};
            // The channel's thread loads curl, the first time.
            const detail::CurlLibrary* api = detail::curlLibrary();
            if (!api) return;
            CURL* curl = api->easy_init();
            if (!curl) return;
            curl_slist* headers = api->slist_append(nullptr, "Accept: text/event-stream");
            api->easy_setopt(curl, CURLOPT_URL, url_.c_str());
            api->easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            api->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // A status of 400 or more ends the transfer without passing its body to write(), so
            // `heard` stays false and the pause keeps growing.
            api->easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
            // Keeps curl from using signals for its timeouts, which does not work in a program
            // with several threads.
            api->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
            api->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
            // The service pings every 25 s; a quieter channel is dead.
            api->easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
            // Less than 1 byte a second for 90 seconds ends the transfer; three pings fit into
            // that time, so a single lost one does not.
            api->easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 90L);
            api->easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Listener::write);
            api->easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
            // curl leaves the progress function uncalled unless this is 0.
            api->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            api->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Listener::progress);
            api->easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
            // Blocks for as long as the connection lasts. The mutex must not be held here, since
            // progress() locks it through stopping().
            api->easy_perform(curl);
            api->slist_free_all(headers);
            api->easy_cleanup(curl);
            if (transfer.heard) pause = std::chrono::seconds(1);
            std::unique_lock lock(mutex_);
            // The predicate is checked before sleeping, so a stop requested earlier ends the wait
            // at once.
            wake_.wait_for(lock, pause, [this] { return stopping_; });
            // Doubled after the wait: failing connections are followed by 1, 2, 4, 8, 16 and 32
            // seconds, then 64 cut to 60.
            pause = std::min<std::chrono::seconds>(pause * 2, std::chrono::seconds(60));
        }
    }

    std::string url_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace

// Held by a shared_ptr so that queued callbacks can keep a weak reference and do nothing once it
// is gone. `shown` has a lock because the background executor writes to it.
struct DesktopPush::State {
    std::string apiBaseURL;
    bool started = false;
    std::unique_ptr<Listener> listener;
    std::function<Task<bool>()> prompt;
    std::function<void(std::int64_t)> badgeHandler;
    std::shared_ptr<DesktopNotifier> notifier;
    // Set even when creation fails, so a session without a bus logs that error once and not for
    // each push; reset() clears it.
    bool notifierTried = false;
    std::mutex shownMutex;
    std::map<std::uint32_t, PushNotification> shown;

    std::shared_ptr<DesktopNotifier> notifierOrNull() {
        if (!notifierTried) {
            notifierTried = true;
            try {
                notifier = std::make_shared<DesktopNotifier>([](std::uint32_t id) {
                    // The click arrives on the notifier's thread, while activated() belongs to the
                    // main loop.
                    mainLoop().post([id] { DesktopPush::shared().activated(id); });
                });
            } catch (const std::exception& error) {
                log().error(error.what());
            }
        }
        return notifier;
    }
};

DesktopPush::DesktopPush() : state_(std::make_shared<State>()) {}

DesktopPush& DesktopPush::shared() {
    static DesktopPush push;
    return push;
}

PushNotificationCenter::System DesktopPush::system() {
    PushNotificationCenter::System system;
    // Answers without asking; an unanswered question reads as false. The centre prefers askUser,
    // set below.
    system.requestAuthorization = [](AuthorizationOptions) {
        return UserDefaults::standard().boolean(permissionKey).value_or(false);
    };
    std::weak_ptr<State> weak = state_;
    system.askUser = [weak](AuthorizationOptions) -> Task<bool> {
        auto& defaults = UserDefaults::standard();
        // A kept answer, yes or no, is not asked for again; setPermission() is the way to change
        // it.
        if (auto answer = defaults.boolean(permissionKey)) co_return *answer;
        // Copied into this coroutine's frame, so the closure outlives the await even if the prompt
        // is replaced meanwhile.
        std::function<Task<bool>()> prompt;
        if (auto state = weak.lock()) prompt = state->prompt;
        // Nothing is stored, so the status stays notDetermined and a later request can still ask.
        if (!prompt) co_return false;
        bool granted = co_await prompt();
        defaults.setBool(permissionKey, granted);
        co_return granted;
    };
    system.authorizationStatus = [] {
        auto answer = UserDefaults::standard().boolean(permissionKey);
        if (!answer) return NotificationAuthorizationStatus::notDetermined;
        return *answer ? NotificationAuthorizationStatus::authorized : NotificationAuthorizationStatus::denied;
    };
    system.registerDevice = [weak]() -> std::variant<std::vector<std::uint8_t>, std::string> {
        auto& defaults = UserDefaults::standard();
        // Covers an unanswered question (no value) as well as a refusal.
        if (defaults.boolean(permissionKey) != true) return std::string("notifications are not allowed");
        std::optional<std::vector<std::uint8_t>> token;
        // A valid token is reused, so the device keeps it between runs; one that unhex() refuses
        // is replaced.
        if (auto kept = defaults.string(deviceTokenKey)) token = unhex(*kept);
        if (!token) {
            std::vector<std::uint8_t> fresh(32);
            try {
                fillRandomBytes(fresh.data(), fresh.size());
            } catch (const std::exception&) {
                return std::string("no random device token");
            }
            // Stored before listening starts, because listenIfPossible() reads the token from the
            // defaults. The 32 bytes give the 64 digits unhex() expects.
            defaults.setString(deviceTokenKey, hex(fresh));
            token = std::move(fresh);
        }
        if (weak.lock()) DesktopPush::shared().listenIfPossible();
        return *token;
    };
    system.setBadgeCount = [weak](std::int64_t count) {
        if (auto state = weak.lock(); state && state->badgeHandler) state->badgeHandler(count);
    };
    return system;
}

// Address and flag are set before listenIfPossible(), which reads both. A listener already running
// keeps its address, so call stop() before changing it.
void DesktopPush::start(std::string apiBaseURL) {
    state_->apiBaseURL = std::move(apiBaseURL);
    state_->started = true;
    PushNotificationCenter::current().setSystem(system());
    listenIfPossible();
}

// Can be called repeatedly: start(), registerDevice and setPermission() each try, and whichever
// meets the last condition opens the channel.
void DesktopPush::listenIfPossible() {
    if (!state_->started || state_->listener) return;
    auto& defaults = UserDefaults::standard();
    if (defaults.boolean(permissionKey) != true) return;
    auto token = defaults.string(deviceTokenKey);
    if (!token || !unhex(*token)) return;
    state_->listener = std::make_unique<Listener>(channelURL(state_->apiBaseURL, *token));
}

void DesktopPush::stop() {
    // Joins the listener's thread, so it posts no more pushes once this returns.
    state_->listener.reset();
    state_->started = false;
}

bool DesktopPush::isListening() const { return state_->listener != nullptr; }

void DesktopPush::setPermissionPrompt(std::function<Task<bool>()> prompt) { state_->prompt = std::move(prompt); }

// `started` is left alone, so a later yes reopens the channel without another start().
void DesktopPush::setPermission(bool granted) {
    UserDefaults::standard().setBool(permissionKey, granted);
    if (granted) listenIfPossible();
    else state_->listener.reset();
}

void DesktopPush::setBadgeHandler(std::function<void(std::int64_t)> handler) {
    state_->badgeHandler = std::move(handler);
}

// Trailing slashes go first: base "x//" and token "ab" give "x/device/push?token=ab".
std::string DesktopPush::channelURL(std::string_view apiBaseURL, std::string_view token) {
    std::string url(apiBaseURL);
    while (!url.empty() && url.back() == '/') url.pop_back();
    // The token is hex, nothing to escape.
    return url + "/device/push?token=" + std::string(token);
}

// {"title":"Hi","badge":3,"x":null} gives the title "Hi" and userInfo with title as std::string
// and badge as std::int64_t; x is left out. Readers must any_cast to exactly the stored type.
std::optional<PushNotification> DesktopPush::parsePush(std::string_view json) {
    boost::system::error_code error;
    auto value = boost::json::parse(json, error);
    if (error || !value.is_object()) return std::nullopt;
    PushNotification push;
    for (const auto& [key, entry] : value.as_object()) {
        std::string name(key);
        if (entry.is_string()) {
            std::string text(entry.as_string());
            if (name == "title") push.title = text;
            else if (name == "body") push.body = text;
            // Moved last, since title and body are copied from the same text.
            push.userInfo[name] = std::move(text);
        } else if (entry.is_int64()) {
            push.userInfo[name] = entry.as_int64();
        } else if (entry.is_uint64()) {
            // The parser uses uint64 for integers above INT64_MAX; they are cut to that limit so
            // that integers share one type.
            push.userInfo[name] = std::int64_t(std::min<std::uint64_t>(entry.as_uint64(), INT64_MAX));
        } else if (entry.is_double()) {
            push.userInfo[name] = entry.as_double();
        } else if (entry.is_bool()) {
            push.userInfo[name] = entry.as_bool();
        } else if (!entry.is_null()) {
            // Arrays and objects are kept as their JSON text.
            push.userInfo[name] = boost::json::serialize(entry);
        }
    }
    return push;
}

void DesktopPush::receive(std::string_view json) {
    auto push = parsePush(json);
    if (!push) {
        log().error("a malformed push was dropped");
        return;
    }
    std::weak_ptr<State> weak = state_;
    // The delegate may answer later, so the callback owns a copy of the push and holds the state
    // weakly.
    PushNotificationCenter::current().deliverInForeground(*push, [weak, push = *push](PresentationOptions options) {
        auto state = weak.lock();
        if (!state) return;
        if (has(options, PresentationOptions::badge)) {
            // Applied even when no notification is shown. A badge sent as "3" or 3.0 is not an
            // int64 and is ignored; -2 becomes 0.
            if (auto it = push.userInfo.find("badge"); it != push.userInfo.end())
                if (const auto* count = std::any_cast<std::int64_t>(&it->second))
                    spawn(PushNotificationCenter::current().setBadgeCount(std::max<std::int64_t>(*count, 0)));
        }
        // Badge or sound alone puts nothing on screen.
        if (!has(options, PresentationOptions::banner) && !has(options, PresentationOptions::alert) &&
            !has(options, PresentationOptions::list))
            return;
        auto notifier = state->notifierOrNull();
        if (!notifier) return;
        bool sound = has(options, PresentationOptions::sound);
        // The call waits on the bus; off the main loop.
        backgroundExecutor().post([weak, notifier, push, sound] {
            try {
                auto id = notifier->show(push.title, push.body, sound);
                if (auto state = weak.lock()) {
                    std::lock_guard lock(state->shownMutex);
                    state->shown[id] = push;
                }
            } catch (const std::exception& error) {
                log().error(error.what());
            }
        });
    });
}

void DesktopPush::activated(std::uint32_t notificationId) {
    std::optional<PushNotification> push;
    {
        std::lock_guard lock(state_->shownMutex);
        auto it = state_->shown.find(notificationId);
        if (it == state_->shown.end()) return; // not one of ours
        // Taken out of the map, so a second click with this id finds nothing. The lock ends before
        // deliverTap(), which runs the delegate's code.
        push = std::move(it->second);
        state_->shown.erase(it);
    }
    PushNotificationCenter::current().deliverTap(*push, {});
}

void DesktopPush::reset() {
    stop();
    state_->prompt = {};
    state_->badgeHandler = {};
    state_->notifier.reset();
    // Lets the next push try to create a notifier again.
    state_->notifierTried = false;
    std::lock_guard lock(state_->shownMutex);
    state_->shown.clear();
}

} // namespace tundo::platform
