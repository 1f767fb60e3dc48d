/*
 * Follows a push from the bytes of an event stream to a desktop notification and the click on it.
 * The parser tests feed text in pieces and compare the events. The DesktopPushTest fixture
 * connects the shared DesktopPush to the shared PushNotificationCenter, and a RecordingDelegate
 * keeps what the center reports. A fake notification server on the bus and a loopback HTTP server
 * play the outside world, so many results arrive later and the tests run the event loop until a
 * condition holds. The permission and device token live in the standard UserDefaults, which is
 * process-wide like the two shared objects and is therefore replaced for the tests and cleared
 * after them.
 */
#include "Platform/Preferences/UserDefaults.h"
#include "Platform/Push/DesktopPush.h"
#include "Platform/Push/PermissionPrompt.h"
#include "Platform/UI/Testing/ScreenDriver.h"
#include "Platform/Push/ServerSentEvents.h"
#include "Platform/Runtime/EventLoops.h"
#include "Platform/Runtime/Spawn.h"
#include "tests/Platform/Support/FakeBusService.h"
#include "tests/Support/LoopbackServer.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace tundo::platform {
namespace {

using namespace std::chrono_literals;

// ---- the event stream ----

struct StreamCase {
    const char* name;
    // Each chunk goes into its own feed() call, so the places where the text is cut are part of
    // the case.
    std::vector<std::string> chunks;
    std::vector<ServerSentEvent> events;
};

TEST(ServerSentEventParser, ReadsEventsAcrossChunks) {
    // In the split CR LF case, "push\r" already ends its line, so the "\n" opening the next chunk
    // must be swallowed. Taken as a blank line, it would end the event early and y would arrive as
    // a "message". The event without data shows that a blank line also clears the name: q is a
    // "message", not a "push". The "no-space" row shows that the space after the colon is
    // optional.
    const std::vector<StreamCase> cases{
        {"one event", {"event: push\ndata: {\"a\":1}\n\n"}, {{"push", "{\"a\":1}"}}},
        {"comments and pings are skipped", {": connected\n\n: ping\n\nevent: push\ndata: x\n\n"}, {{"push", "x"}}},
        {"no event name is a message", {"data: x\n\n"}, {{"message", "x"}}},
        {"data lines join with newlines", {"data: a\ndata: b\n\n"}, {{"message", "a\nb"}}},
        {"CR LF split between chunks", {"event: push\r", "\ndata: y\r\n\r", "\n"}, {{"push", "y"}}},
        {"bare CR ends lines", {"data: z\r\r"}, {{"message", "z"}}},
        {"a field split mid-name", {"ev", "ent: pu", "sh\nda", "ta:no-space\n", "\n"}, {{"push", "no-space"}}},
        {"an event without data is not sent", {"event: push\n\ndata: q\n\n"}, {{"message", "q"}}},
        {"an unfinished event waits", {"event: push\ndata: w\n"}, {}},
        {"two events in one chunk", {"data: 1\n\ndata: 2\n\n"}, {{"message", "1"}, {"message", "2"}}},
    };
    for (const auto& c : cases) {
        // A parser carries unfinished lines and events from one feed to the next, so each case
        // needs a new one.
        ServerSentEventParser parser;
        std::vector<ServerSentEvent> got;
        for (const auto& chunk : c.chunks)
            for (auto& e : parser.feed(chunk)) got.push_back(std::move(e));
        EXPECT_EQ(got, c.events) << c.name;
    }
}

TEST(ServerSentEventParser, ByteByByteMatchesWhole) {
    // Mixes CR LF and plain LF line ends, and opens with a comment block that must yield no event.
    const std::string stream = ": connected\r\n\r\nevent: push\r\ndata: {\"title\":\"Hi\"}\r\n\r\nevent: push\ndata: 2\n\n";
    ServerSentEventParser whole, bytes;
    auto expected = whole.feed(stream);
    std::vector<ServerSentEvent> got;
    for (char c : stream)
        for (auto& e : bytes.feed(std::string_view(&c, 1))) got.push_back(std::move(e));
    EXPECT_EQ(got, expected);
    // Without this count, two parsers that both returned nothing would also pass.
    EXPECT_EQ(got.size(), 2u);
}

TEST(ServerSentEventParser, DropsAnOverlongEventAndGoesOn) {
    ServerSentEventParser parser;
    // Five pieces of a quarter of the limit reach about one and a quarter times the limit, all on
    // one unfinished data line. The limit must therefore hold before any line end is seen.
    std::string huge(ServerSentEventParser::maxEventSize / 4, 'x');
    EXPECT_TRUE(parser.feed("event: push\ndata: ").empty());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(parser.feed(huge).empty());
    // The rest of the overlong event, including a further data line, is dropped up to its blank
    // line. The next event is then read as usual.
    EXPECT_TRUE(parser.feed("\ndata: more\n\n").empty());
    EXPECT_EQ(parser.feed("event: push\ndata: ok\n\n"), (std::vector<ServerSentEvent>{{"push", "ok"}}));
}

TEST(DesktopPush, ParsesThePayload) {
    auto push = DesktopPush::parsePush(
        R"({"title":"New offer","body":"Sam offered $40","action_url":"tundo://tasks/5","badge":3,"data":{"task_id":5}})");
    ASSERT_TRUE(push);
    EXPECT_EQ(push->title, "New offer");
    EXPECT_EQ(push->body, "Sam offered $40");
    EXPECT_EQ(std::any_cast<std::string>(push->userInfo.at("action_url")), "tundo://tasks/5");
    // any_cast needs the exact stored type, so this also fixes how whole numbers are kept: as
    // std::int64_t, not int or double.
    EXPECT_EQ(std::any_cast<std::int64_t>(push->userInfo.at("badge")), 3);
    EXPECT_TRUE(push->userInfo.count("data"));
    // Valid JSON that is not an object is refused, just like text that is cut short.
    EXPECT_FALSE(DesktopPush::parsePush("[1,2]"));
    EXPECT_FALSE(DesktopPush::parsePush("{\"title\":"));
    // The base URL's trailing slash is not doubled in the result.
    EXPECT_EQ(DesktopPush::channelURL("http://127.0.0.1:8080/api/", "ab"), "http://127.0.0.1:8080/api/device/push?token=ab");
}

// ---- a notification server on the test's session bus ----

class FakeNotificationServer {
public:
    // What one Notify call carried, held in strings of its own because the texts read from the
    // message are only borrowed.
    struct Call {
        std::string appName, summary, body;
        std::vector<std::string> actions;
        bool suppressSound = false;
        std::string icon, desktopEntry;
    };

    FakeNotificationServer() = default;
    ~FakeNotificationServer() { g_dbus_node_info_unref(info_); }

    const std::string& failure() const { return bus_.failure(); }

    // Returns a copy made under the lock, so a Notify handled in the meantime cannot change what
    // the test is reading.
    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    // Sends the signal a desktop sends when a notification is clicked. The id must be one that
    // Notify returned for the click to count.
    void click(std::uint32_t id, const char* action = "default") {
        bus_.emit("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked", g_variant_new("(us)", id, action));
    }

private:
    // GDBus takes a plain function pointer, so this is static and gets its object back through the
    // user data given at registration.
    static void method(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer user) {
        auto* self = static_cast<FakeNotificationServer*>(user);
        if (g_strcmp0(name, "Notify") != 0) return;
        const gchar *app, *icon, *summary, *body;
        guint32 replaces;
        GVariantIter *actions, *hints;
        gint32 timeout;
        // The "&s" texts point into parameters and must not be freed, while the two iterators are
        // new and are freed below. The format must match the argument types declared in info_.
        g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                      &timeout);
        Call call{app, summary, body, {}, false, icon, {}};
        const gchar* action;
        while (g_variant_iter_next(actions, "&s", &action)) call.actions.push_back(action);
        const gchar* key;
        GVariant* value;
        // The key is borrowed, but each value comes with a reference that has to be released on
        // every turn.
        while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
            if (g_strcmp0(key, "suppress-sound") == 0) call.suppressSound = g_variant_get_boolean(value);
            if (g_strcmp0(key, "desktop-entry") == 0) call.desktopEntry = g_variant_get_string(value, nullptr);
            g_variant_unref(value);
        }
        g_variant_iter_free(actions);
        g_variant_iter_free(hints);
        std::uint32_t id;
        {
            std::lock_guard lock(self->mutex_);
            self->calls_.push_back(call);
            // Counted after the push, so the first call gets id 41 and the second 42. The click
            // test relies on this.
            id = std::uint32_t(40 + self->calls_.size());
        }
        // The call is recorded before the reply goes out, so a client that knows the id can count
        // on calls() holding its entry.
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    }

    // Declared before bus_, whose lambda reads info_->interfaces[0]: members are initialised in
    // the order of their declaration.
    GDBusNodeInfo* info_ = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
        "</interface></node>",
        nullptr);
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    // Last: it stops serving before the rest goes.
    testing::FakeBusService bus_{"org.freedesktop.Notifications", [this](GDBusConnection* connection) {
                                     static const GDBusInterfaceVTable vtable{&FakeNotificationServer::method, nullptr, nullptr, {}};
                                     g_dbus_connection_register_object(connection, "/org/freedesktop/Notifications",
                                                                       info_->interfaces[0], &vtable, this, nullptr, nullptr);
                                 }};
};

class RecordingDelegate : public PushNotificationDelegate {
public:
    // What willPresent replies with. A test sets it before a push arrives to choose what the app
    // allows to be shown.
    PresentationOptions answer = PresentationOptions::none;
    std::vector<PushNotification> presented, tapped;
    std::vector<std::vector<std::uint8_t>> tokens;
    std::vector<std::string> failures;

    void didRegisterForRemoteNotifications(std::vector<std::uint8_t> token) override { tokens.push_back(token); }
    void didFailToRegisterForRemoteNotifications(std::string error) override { failures.push_back(error); }
    // Answers within the call itself, so the decision is already known when willPresent returns.
    void willPresent(const PushNotification& n, std::function<void(PresentationOptions)> completion) override {
        presented.push_back(n);
        completion(answer);
    }
    void didReceive(const PushNotification& n, std::function<void()> completion) override {
        tapped.push_back(n);
        // Calling an empty std::function throws, so a tap delivered without a completion is only
        // recorded.
        if (completion) completion();
    }
};

class DesktopPushTest : public ::testing::Test {
protected:
    // The new store comes first and has no file, so no permission or token from another test is
    // seen. Both shared objects are reset before they are connected, so that the resets cannot
    // undo the wiring.
    void SetUp() override {
        UserDefaults::setStandard(std::make_shared<UserDefaults>());
        PushNotificationCenter::current().reset();
        DesktopPush::shared().reset();
        PushNotificationCenter::current().setSystem(DesktopPush::shared().system());
        delegate = std::make_shared<RecordingDelegate>();
        PushNotificationCenter::current().setDelegate(delegate);
    }
    // Undoes the setup in reverse: the store goes last, after the objects that use it have been
    // reset.
    void TearDown() override {
        DesktopPush::shared().reset();
        PushNotificationCenter::current().reset();
        UserDefaults::setStandard(nullptr);
    }
    // Gives up after five seconds, so a result that never comes fails the caller's ASSERT_TRUE
    // instead of hanging the run.
    bool runUntil(const std::function<bool()>& done) { return runtime.loop().runUntil(done, 5s); }

    RealRuntime runtime;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(DesktopPushTest, PermissionIsAskedOnceAndKept) {
    auto& center = PushNotificationCenter::current();
    int asked = 0;
    bool granted = false, done = false;
    // Kept in a named variable because a coroutine lambda reaches its captures through the lambda
    // object, which must live until the coroutine has finished.
    auto ask = [&]() -> Task<void> {
        granted = co_await center.requestAuthorization(AuthorizationOptions::alert);
        done = true;
    };
    // No prompt yet: nothing is decided.
    spawn(ask());
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(granted);
    // The request is refused, but the status stays undecided, so a prompt installed later may
    // still ask.
    EXPECT_EQ(DesktopPush::shared().system().authorizationStatus(), NotificationAuthorizationStatus::notDetermined);

    DesktopPush::shared().setPermissionPrompt([&]() -> Task<bool> {
        ++asked;
        co_return true;
    });
    // The second round must be answered from the kept permission: granted is true again while
    // asked stays at 1.
    for (int round = 0; round < 2; ++round) {
        // Cleared so that the wait below is for this round's answer and not the last one's.
        done = false;
        spawn(ask());
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_TRUE(granted);
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(UserDefaults::standard().boolean(DesktopPush::permissionKey), true);
}

TEST_F(DesktopPushTest, TheDeviceTokenIsRandomAndKept) {
    auto& center = PushNotificationCenter::current();
    center.registerForRemoteNotifications();
    // Without permission, registering reports a failure and hands out no token.
    ASSERT_TRUE(runUntil([&] { return !delegate->failures.empty(); }));
    EXPECT_TRUE(delegate->tokens.empty());

    UserDefaults::standard().setBool(DesktopPush::permissionKey, true);
    center.registerForRemoteNotifications();
    // Registering twice gives two replies carrying the same 32 bytes, so the token is made once
    // and then reused.
    center.registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return delegate->tokens.size() == 2; }));
    EXPECT_EQ(delegate->tokens[0].size(), 32u);
    EXPECT_EQ(delegate->tokens[0], delegate->tokens[1]);

    // A new store forgets the token and the permission alike, so the permission must be granted
    // again. The token made now has to differ, which shows it is not derived from the machine or
    // the user.
    UserDefaults::setStandard(std::make_shared<UserDefaults>());
    UserDefaults::standard().setBool(DesktopPush::permissionKey, true);
    center.registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return delegate->tokens.size() == 3; }));
    EXPECT_NE(delegate->tokens[2], delegate->tokens[0]);
}

TEST_F(DesktopPushTest, APushIsShownOnTheDesktopAndItsClickIsTheTap) {
    FakeNotificationServer server;
    // Checked first, because without the bus name the test would only run into its timeout later,
    // with no hint of the reason.
    ASSERT_EQ(server.failure(), "");
    std::vector<std::int64_t> badges;
    DesktopPush::shared().setBadgeHandler([&](std::int64_t n) { badges.push_back(n); });

    // Kept silent by the app: no desktop notification.
    delegate->answer = PresentationOptions::none;
    DesktopPush::shared().receive(R"({"title":"Quiet","body":"b","badge":9})");
    // Checked without running the loop: receive() asks the delegate before it returns. The badge
    // of 9 must not get through, as the list of badges below holds only 3.
    EXPECT_EQ(delegate->presented.size(), 1u);

    // Sound is left out on purpose, which is why the notification is expected to carry the
    // suppress-sound hint.
    delegate->answer = PresentationOptions::banner | PresentationOptions::badge;
    DesktopPush::shared().receive(
        R"({"title":"New offer","body":"Sam <b>offered</b> & more","action_url":"tundo://tasks/5","badge":3})");
    ASSERT_TRUE(runUntil([&] { return server.calls().size() == 1 && !badges.empty(); }));
    auto call = server.calls()[0];
    EXPECT_EQ(call.appName, "Tundo");
    // Named after the installed desktop entry and icon.
    EXPECT_EQ(call.desktopEntry, "ca.tundo.Tundo");
    EXPECT_EQ(call.icon, "ca.tundo.Tundo");
    EXPECT_EQ(call.summary, "New offer");
    // Notification servers may read the body as markup, so its special characters are escaped to
    // show up as they were sent.
    EXPECT_EQ(call.body, "Sam &lt;b&gt;offered&lt;/b&gt; &amp; more");
    // Actions travel as pairs of key and label: "default" is the key that comes back on a click,
    // "Open" is the text.
    EXPECT_EQ(call.actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_TRUE(call.suppressSound);
    EXPECT_EQ(badges, std::vector<std::int64_t>{3});
    EXPECT_EQ(PushNotificationCenter::current().badgeCount(), 3);

    // Another action, or an id that is not ours, is no tap.
    server.click(41, "dismiss");
    server.click(7);
    // Id 41 belongs to the first Notify the server saw. The quiet push was never sent to it and
    // used up no number.
    server.click(41);
    ASSERT_TRUE(runUntil([&] { return !delegate->tapped.empty(); }));
    // The condition never holds, so this just runs the loop for 200 ms, time for a wrongly
    // accepted click to show up before the taps are counted.
    runtime.loop().runUntil([] { return false; }, 200ms);
    ASSERT_EQ(delegate->tapped.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(delegate->tapped[0].userInfo.at("action_url")), "tundo://tasks/5");
}

TEST_F(DesktopPushTest, ListensOnTheDeviceChannelUntilTheTokenIsKnown) {
    std::atomic<int> requests{0};
    testing::LoopbackServer server([&](const testing::RecordedRequest&) {
        testing::CannedResponse response;
        // The first request is refused and later ones get the stream, so a push that arrives
        // proves the channel tries again after a 404.
        if (requests++ == 0) {
            response.status = 404;
            response.reason = "Not Found";
            response.body = R"({"ok":false})";
            return response;
        }
        response.headers = {{"Content-Type", "text/event-stream"}};
        response.body = ": connected\n\nevent: push\ndata: {\"title\":\"Hello\",\"body\":\"there\"}\n\n";
        return response;
    });
    UserDefaults::standard().setBool(DesktopPush::permissionKey, true);
    DesktopPush::shared().start(server.url() + "/");
    EXPECT_FALSE(DesktopPush::shared().isListening()); // no token yet
    PushNotificationCenter::current().setDelegate(delegate);
    PushNotificationCenter::current().registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return !delegate->tokens.empty(); }));
    // start() was called before there was a token. Receiving one is enough to begin listening,
    // with no second start().
    EXPECT_TRUE(DesktopPush::shared().isListening());
    ASSERT_TRUE(runUntil([&] { return !delegate->presented.empty(); }));
    EXPECT_EQ(delegate->presented[0].title, "Hello");
    auto target = server.requests().at(0).target;
    // Looks at the refused first request: it already carries the stored token, and the slash added
    // to the base URL is not doubled.
    EXPECT_EQ(target, "/device/push?token=" + *UserDefaults::standard().string(DesktopPush::deviceTokenKey));
    DesktopPush::shared().stop();
    EXPECT_FALSE(DesktopPush::shared().isListening());
}

TEST_F(DesktopPushTest, AnAnswerChangedLaterStopsOrResumesTheDeviceChannel) {
    std::atomic<int> requests{0};
    testing::LoopbackServer server([&](const testing::RecordedRequest&) {
        ++requests;
        testing::CannedResponse response;
        response.headers = {{"Content-Type", "text/event-stream"}};
        response.body = ": connected\n\n";
        return response;
    });
    UserDefaults::standard().setBool(DesktopPush::permissionKey, true);
    // Stored in advance, so start() can listen at once and the test needs no registration. The
    // text has 64 hex digits, enough for 32 bytes.
    UserDefaults::standard().setString(DesktopPush::deviceTokenKey, std::string(64, 'a'));
    DesktopPush::shared().start(server.url());
    ASSERT_TRUE(DesktopPush::shared().isListening());
    // Waits for a first connection, so that the permission is taken away from a channel that is
    // really in use.
    ASSERT_TRUE(runUntil([&] { return requests > 0; }));

    // Turned off: nothing more is heard, and nothing shown.
    DesktopPush::shared().setPermission(false);
    EXPECT_FALSE(DesktopPush::shared().isListening());
    EXPECT_EQ(DesktopPush::shared().system().authorizationStatus(), NotificationAuthorizationStatus::denied);
    // Back on: the token the service knows is heard again at once.
    const int before = requests;
    DesktopPush::shared().setPermission(true);
    EXPECT_TRUE(DesktopPush::shared().isListening());
    EXPECT_EQ(DesktopPush::shared().system().authorizationStatus(), NotificationAuthorizationStatus::authorized);
    // isListening() alone could be true without any traffic, so a further request has to reach the
    // server as well.
    ASSERT_TRUE(runUntil([&] { return requests > before; }));
    DesktopPush::shared().stop();
}

TEST(NotificationPermissionPrompt, AsksInTheWindowAndKeepsTheAnswer) {
    struct Case {
        const char* choice;
        bool granted;
    };
    for (auto c : {Case{"Allow", true}, Case{"Don't Allow", false}}) {
        VirtualRuntime runtime;
        // A new store for each choice: with the first answer kept, the second round would never be
        // asked.
        UserDefaults::setStandard(std::make_shared<UserDefaults>());
        DesktopPush::shared().reset();
        PushNotificationCenter::current().setSystem(DesktopPush::shared().system());
        ui::testing::ScreenDriver driver(withNotificationPermissionPrompt(ui::Text("Home")));
        driver.settle();
        // Wrapping the view shows nothing by itself. The question appears only when someone
        // requests permission.
        EXPECT_FALSE(driver.alert());
        // Two askers at once see one question and share its answer.
        std::vector<bool> answers;
        for (int i = 0; i < 2; ++i)
            spawn([&]() -> Task<void> {
                // Both requests are still waiting when the alert is looked at, since this line
                // adds to answers only after a choice is made.
                answers.push_back(co_await PushNotificationCenter::current().requestAuthorization(AuthorizationOptions::alert));
            });
        driver.settle();
        auto alert = driver.alert();
        ASSERT_TRUE(alert) << c.choice;
        EXPECT_EQ(alert->title, "Allow notifications?");
        ASSERT_TRUE(driver.chooseAlertAction(c.choice));
        driver.settle();
        // One choice has to settle both requests, and a refusal is kept as a stored false, not
        // left unset.
        EXPECT_EQ(answers, (std::vector<bool>{c.granted, c.granted})) << c.choice;
        EXPECT_EQ(UserDefaults::standard().boolean(DesktopPush::permissionKey), c.granted);
        // The second asker must not bring up the question again once the first alert is closed.
        EXPECT_FALSE(driver.alert());
    }
    // This test has no fixture, so it clears the shared objects and the standard store itself
    // before other tests run.
    DesktopPush::shared().reset();
    PushNotificationCenter::current().reset();
    UserDefaults::setStandard(nullptr);
}

} // namespace
} // namespace tundo::platform
