// The application delegate and push registration: permission, the token and
// what arrives before the window, the registration retry, logout's
// unregistration, notification taps and the badge.

#include "Tundo/App/AppDelegate.h"

#include "Platform/Device/Device.h"
#include "Platform/Device/SystemLog.h"
#include "Platform/Runtime/NotificationCenter.h"
#include "Platform/Runtime/Spawn.h"
#include "Tundo/App/PushRegistration.h"
#include "tests/Tundo/Support/AppHarness.h"

#include <gtest/gtest.h>

using namespace tundo;
using namespace tundo::testing;
using tundo::platform::NotificationAuthorizationStatus;
using tundo::platform::PushNotificationCenter;
using tundo::platform::runBlocking;

namespace {

// The system side of the notification centre, as a test scripts it.
struct ScriptedPushSystem {
    // Each setting is read when the centre calls, not when the system is installed, so a test can
    // change it between two calls.
    bool grant = true;
    // Checked before grant, so with this set the prompt throws whatever grant holds.
    bool promptFails = false;
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::authorized;
    // Holds either the token's bytes or the text of a failure. The default bytes 0a, bc, ff reach
    // the server and the defaults as "0abcff".
    std::variant<std::vector<std::uint8_t>, std::string> registration = std::vector<std::uint8_t>{0x0a, 0xbc, 0xff};
    bool badgeFails = false;
    int prompts = 0;
    int registrations = 0;
    std::vector<std::int64_t> badges;

    // The closures keep a pointer to this struct, so it must stay in place and alive for as long
    // as the centre can call them. The fixture resets the centre in its destructor, before its
    // members go.
    PushNotificationCenter::System system() {
        PushNotificationCenter::System s;
        s.requestAuthorization = [this](platform::AuthorizationOptions) {
            // Counted before the throw, so a prompt that fails still counts as shown.
            ++prompts;
            if (promptFails) throw platform::PushError("the prompt could not be shown");
            return grant;
        };
        s.authorizationStatus = [this] { return status; };
        s.registerDevice = [this] {
            ++registrations;
            return registration;
        };
        s.setBadgeCount = [this](std::int64_t count) {
            if (badgeFails) throw platform::PushError("no badge");
            badges.push_back(count);
        };
        return s;
    }
};

class AppDelegateTest : public ::testing::Test {
public:
    // Leaves the delegate launched but without services, the state before a window exists. A test
    // that needs the later state calls wire(). The centre is reset and scripted before
    // didFinishLaunching, so the delegate never launches on what an earlier test left there.
    AppDelegateTest() {
        center().reset();
        center().setSystem(push.system());
        delegate->didFinishLaunching();
        platform::SystemLog::setSink([this](const platform::SystemLog::Entry& e) { logged.push_back(e); });
        platform::Device::setURLOpener([this](const std::string& url) { opened.push_back(url); });
        // The observer notes each route and, at the same moment, how many registrations the server
        // has seen. That second number lets a test prove which of the two came first.
        routeObservation = platform::NotificationCenter::defaultCenter().observe(
            AppDelegate::pushDeepLink, [this](const platform::Notification& n) {
                // The cast throws if the notification carries anything but a Route.
                posted.push_back(std::any_cast<Route>(n.userInfo.at("route")));
                registrationsWhenPosted.push_back(app.server->count("POST", "/api/push/register"));
            });
        app.server->onData("POST", "/api/push/register", "{}");
        app.server->onData("POST", "/api/push/unregister", "{}");
        app.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": 4})");
    }
    // The centre, the log sink and the URL opener are shared by the whole process and hold
    // pointers into this fixture. They are let go here, while the members they point to still
    // exist.
    ~AppDelegateTest() override {
        center().reset();
        platform::SystemLog::setSink(nullptr);
        platform::Device::setURLOpener(nullptr);
    }

    static PushNotificationCenter& center() { return PushNotificationCenter::current(); }
    // Gives the delegate what it needs to reach the server and post routes. Until then tokens and
    // taps are parked in it.
    void wire() { delegate->services = app.services; }
    void settle() { app.runtime.runUntilIdle(); }
    int registrations() { return app.server->count("POST", "/api/push/register"); }
    std::optional<bool> flag(const char* key) { return app.defaults->boolean(key); }
    // Delivers a tap, runs the work it started to its end and returns how often the completion
    // handler ran. The tests expect exactly 1, also for taps that open nothing.
    int tap(std::map<std::string, std::any> userInfo) {
        int completions = 0;
        center().deliverTap({"Title", "Body", std::move(userInfo)}, [&] { ++completions; });
        settle();
        return completions;
    }

    AppHarness app;
    ScriptedPushSystem push;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    std::vector<platform::SystemLog::Entry> logged;
    std::vector<std::string> opened;
    std::vector<Route> posted;
    std::vector<int> registrationsWhenPosted;
    // Declared last, so it is destroyed first, before the vectors and the harness its handler
    // uses.
    platform::Subscription routeObservation;
};

} // namespace

// A byte below 0x10 keeps its leading zero: 0x0f gives "0f", not "f". So the text is twice as long
// as the bytes, 64 characters for a token of 32.
TEST_F(AppDelegateTest, TokensAreLowerCaseHexTwoDigitsAByte) {
    EXPECT_EQ(AppDelegate::tokenText({0x00, 0x0f, 0xab, 0xff}), "000fabff");
    EXPECT_EQ(AppDelegate::tokenText(std::vector<std::uint8_t>(32, 0x5e)).size(), 64u);
    EXPECT_EQ(AppDelegate::tokenText({}), "");
}

TEST_F(AppDelegateTest, GrantedPermissionRegistersTheDeviceWithTheServer) {
    wire();
    app.signIn();
    // The prompt's answer leads to a platform registration, whose token comes back to the
    // delegate, which sends it to the server. The settle below lets that chain finish before
    // anything is counted.
    runBlocking(PushPermission::requestAndRegister());
    settle();
    // The flag is optional, so this needs a stored false; a key that was never written would not
    // pass.
    EXPECT_EQ(flag(PushDefaultsKeys::osDenied), false);
    ASSERT_EQ(registrations(), 1);
    auto body = *app.server->last("POST", "/api/push/register").body;
    EXPECT_NE(body.find(R"("token":"0abcff")"), std::string::npos) << body;
    EXPECT_NE(body.find(R"("device_type":"ios")"), std::string::npos);
    EXPECT_NE(body.find(R"("device_name":")"), std::string::npos);
    EXPECT_NE(body.find(R"("app_version":")"), std::string::npos);
    EXPECT_EQ(app.defaults->string(PushDefaultsKeys::lastToken), "0abcff");
    // Every call asks again and registers again while granted.
    runBlocking(PushPermission::requestAndRegister());
    settle();
    EXPECT_EQ(push.prompts, 2);
    EXPECT_EQ(registrations(), 2);
}

// Both outcomes store osDenied as true and stop before the platform registration. Only the failure
// is logged.
TEST_F(AppDelegateTest, ADeclinedOrFailedPromptRegistersNothing) {
    struct Case {
        const char* name;
        bool grant;
        bool fails;
        std::size_t logs;
    };
    // The failing case leaves grant at true, which shows that the denial comes from the exception
    // and not from the answer.
    const Case cases[] = {{"declined", false, false, 0}, {"the prompt fails", true, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        push.grant = c.grant;
        push.promptFails = c.fails;
        // The cases share one fixture, so the log is emptied for each. The registration count is
        // not, and has to stay 0 through both.
        logged.clear();
        wire();
        runBlocking(PushPermission::requestAndRegister());
        settle();
        EXPECT_EQ(flag(PushDefaultsKeys::osDenied), true);
        EXPECT_EQ(push.registrations, 0);
        ASSERT_EQ(logged.size(), c.logs);
        if (c.logs) {
            EXPECT_EQ(logged[0].category, "push");
            EXPECT_EQ(logged[0].message, "requestAuthorization failed: the prompt could not be shown");
        }
    }
}

// There is one slot for a token: 02 replaces 01, and nothing is sent while the services are
// absent.
TEST_F(AppDelegateTest, ATokenBeforeTheWindowIsParkedAndTheFlushRegistersTheLastOneOnce) {
    delegate->didRegisterForRemoteNotifications({0x01});
    delegate->didRegisterForRemoteNotifications({0x02});
    settle();
    EXPECT_EQ(delegate->pendingDeviceToken, "02");
    EXPECT_EQ(registrations(), 0);
    wire();
    runBlocking(delegate->flushPendingPushRegistration());
    // The first flush emptied the slot, so this one finds nothing to send and the count stays at
    // 1.
    runBlocking(delegate->flushPendingPushRegistration());
    EXPECT_EQ(registrations(), 1);
    EXPECT_NE(app.server->last("POST", "/api/push/register").body->find(R"("token":"02")"), std::string::npos);
    EXPECT_FALSE(delegate->pendingDeviceToken);
}

// Taps also have a single slot, so the agreement replaces the wallet. Each completion handler
// still runs at once, without waiting for the window.
TEST_F(AppDelegateTest, TheFlushPostsAParkedTapBeforeRegisteringAParkedToken) {
    EXPECT_EQ(tap({{"action_url", std::string("tundo://wallet")}}), 1);
    EXPECT_EQ(tap({{"action_url", std::string("/agreements/a9")}}), 1);
    delegate->didRegisterForRemoteNotifications({0x07});
    settle();
    EXPECT_TRUE(posted.empty());
    wire();
    runBlocking(delegate->flushPendingPushRegistration());
    ASSERT_EQ(posted, (std::vector<Route>{Route::agreementDetail("a9")}));
    // At the time the route was posted the server had seen 0 registrations; the one counted below
    // came after it.
    EXPECT_EQ(registrationsWhenPosted, (std::vector<int>{0}));
    EXPECT_EQ(registrations(), 1);
}

// Storing the token does not depend on the server's answer, so logout still has a token to
// withdraw after a 500.
TEST_F(AppDelegateTest, AServerThatRefusesTheTokenStillLeavesItStored) {
    wire();
    app.server->onError("POST", "/api/push/register", 500, "server_error", "Down");
    delegate->didRegisterForRemoteNotifications({0xee});
    settle();
    EXPECT_EQ(registrations(), 1);
    EXPECT_EQ(app.defaults->string(PushDefaultsKeys::lastToken), "ee");
}

// The failure stores needsApnsRetry, and each activation then checks the login state and the
// permission. The flag stays set until a registration succeeds, so a skipped retry is not lost.
TEST_F(AppDelegateTest, AFailedPlatformRegistrationIsRetriedOnActivationOnlyWhileSignedInAndAuthorized) {
    wire();
    // Text in place of bytes makes the platform registration fail.
    push.registration = std::string("no network");
    runBlocking(PushPermission::requestAndRegister());
    settle();
    EXPECT_EQ(flag(PushDefaultsKeys::needsApnsRetry), true);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].message, "APNs registration failed: no network");

    delegate->applicationDidBecomeActive();  // signed out
    settle();
    EXPECT_EQ(push.registrations, 1);

    app.signIn();
    // Provisional permission is not enough for a retry, even with a session.
    push.status = NotificationAuthorizationStatus::provisional;
    delegate->applicationDidBecomeActive();
    settle();
    EXPECT_EQ(push.registrations, 1);
    EXPECT_EQ(flag(PushDefaultsKeys::needsApnsRetry), true);

    push.status = NotificationAuthorizationStatus::authorized;
    push.registration = std::vector<std::uint8_t>{0x42};
    delegate->applicationDidBecomeActive();
    settle();
    // The failed first attempt and this retry make 2. The server was called just once, since the
    // first attempt gave no token to send.
    EXPECT_EQ(push.registrations, 2);
    EXPECT_EQ(flag(PushDefaultsKeys::needsApnsRetry), false);
    EXPECT_EQ(registrations(), 1);
}

// An absent token and an empty one both mean there is nothing to withdraw, so no request is made.
// A real token is sent once and then removed, even when the request fails.
TEST_F(AppDelegateTest, LogoutWithdrawsTheStoredTokenWhateverTheServerSays) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        bool serverDown;
        int calls;
        std::optional<std::string> left;
    };
    const Case cases[] = {
        {"no token", std::nullopt, false, 0, std::nullopt},
        {"an empty token", "", false, 0, ""},
        {"a token", "abcd", false, 1, std::nullopt},
        {"a token, server unreachable", "abcd", true, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness for each case keeps the stored token and the request counts of one case out of
        // the next.
        AppHarness fresh;
        if (c.stored) fresh.defaults->setString(PushDefaultsKeys::lastToken, *c.stored);
        if (c.serverDown) fresh.server->onFailure("POST", "/api/push/unregister", platform::TransportError::Kind::offline);
        else fresh.server->onData("POST", "/api/push/unregister", "{}");
        runBlocking(PushLogout::unregisterCurrentDevice(fresh.services));
        EXPECT_EQ(fresh.server->count("POST", "/api/push/unregister"), c.calls);
        if (c.calls) EXPECT_EQ(fresh.server->last("POST", "/api/push/unregister").body, R"({"token":"abcd"})");
        // The empty text stays as it was, since the stored value is removed only when there was a
        // token to withdraw.
        EXPECT_EQ(fresh.defaults->string(PushDefaultsKeys::lastToken), c.left);
    }
}

// A link ends in one of three ways: a route is posted, a hosted payment page goes to the URL
// opener, or nothing happens. Paths, the app's scheme and the site over https can become routes.
// Another host does not, even when its path names a real screen, and neither does plain http.
TEST_F(AppDelegateTest, ATapOpensItsScreenTheHostedPaymentPageOrNothing) {
    struct Case {
        const char* name;
        // Held as std::any because a payload value can have any type; one case passes a number,
        // which opens nothing.
        std::any actionUrl;
        std::optional<Route> route;
        std::optional<std::string> opened;
    };
    const Case cases[] = {
        {"a path", std::string("/agreements/a1"), Route::agreementDetail("a1"), std::nullopt},
        {"a path without its slash", std::string("tasks/5"), Route::taskDetail("5"), std::nullopt},
        {"the app's scheme", std::string("tundo://wallet"), Route::wallet(), std::nullopt},
        {"the www site", std::string("https://www.tundo.ca/inbox/c7"), Route::chat("c7"), std::nullopt},
        {"spaces around it", std::string("  /agreements/a2\n"), Route::agreementDetail("a2"), std::nullopt},
        {"a hosted invoice", std::string("https://invoice.stripe.com/i/acct_1/inv"), std::nullopt,
         "https://invoice.stripe.com/i/acct_1/inv"},
        {"a payment link in capitals", std::string("HTTPS://BUY.STRIPE.COM/x"), std::nullopt, "HTTPS://BUY.STRIPE.COM/x"},
        {"another host", std::string("https://evil.example/agreements/a1"), std::nullopt, std::nullopt},
        {"plain http on the site", std::string("http://tundo.ca/wallet"), std::nullopt, std::nullopt},
        {"the site, no such screen", std::string("https://tundo.ca/nowhere/at/all"), std::nullopt, std::nullopt},
        {"not a text", std::int64_t(42), std::nullopt, std::nullopt},
        {"empty", std::string(""), std::nullopt, std::nullopt},
    };
    wire();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        opened.clear();
        // The completion handler has to run once in every case, including those that open nothing.
        EXPECT_EQ(tap({{"action_url", c.actionUrl}}), 1);
        EXPECT_EQ(posted, c.route ? std::vector<Route>{*c.route} : std::vector<Route>{});
        EXPECT_EQ(opened, c.opened ? std::vector<std::string>{*c.opened} : std::vector<std::string>{});
    }
    // A payload without an action_url is completed too, and posts nothing.
    EXPECT_EQ(tap({}), 1);
    EXPECT_TRUE(posted.empty());
}

// The options are handed over during the call itself, so no settle is needed, and the delegate has
// no services at this point.
TEST_F(AppDelegateTest, NotificationsInTheForegroundShowAsBannerListSoundAndBadge) {
    std::optional<platform::PresentationOptions> shown;
    center().deliverInForeground({"Hi", "There", {}}, [&](platform::PresentationOptions o) { shown = o; });
    using O = platform::PresentationOptions;
    EXPECT_EQ(shown, O::banner | O::list | O::sound | O::badge);
}

// The badge follows the server's unread count, even while notifications are denied. A count of -2
// becomes 0, and a failed request sets no badge, so the old one stays.
TEST_F(AppDelegateTest, ActivationWhileSignedInSetsTheBadgeToTheUnreadCount) {
    struct Case {
        const char* name;
        // Each script changes the same server, so its answer lasts into later cases. The first
        // leaves the fixture's count of 4 in place and therefore has to run first.
        std::function<void(AppHarness&)> script;
        NotificationAuthorizationStatus status;
        std::vector<std::int64_t> badges;
        bool osDenied;
    };
    const Case cases[] = {
        {"a count", [](AppHarness&) {}, NotificationAuthorizationStatus::authorized, {4}, false},
        {"a negative count",
         [](AppHarness& a) { a.server->onData("GET", "/api/notifications/unread-count", R"({"unread_count": -2})"); },
         NotificationAuthorizationStatus::denied, {0}, true},
        {"the count fails",
         [](AppHarness& a) {
             a.server->onFailure("GET", "/api/notifications/unread-count", platform::TransportError::Kind::offline);
         },
         NotificationAuthorizationStatus::denied, {}, true},
    };
    wire();
    app.signIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        push.badges.clear();
        c.script(app);
        push.status = c.status;
        delegate->applicationDidBecomeActive();
        settle();
        EXPECT_EQ(push.badges, c.badges);
        // The activation also stores the system's present permission: denied gives true,
        // authorized gives false.
        EXPECT_EQ(flag(PushDefaultsKeys::osDenied), c.osDenied);
    }
    // Signed out, activations leave the badge alone.
    app.signOut();
    // Requests made before this point are dropped, so anything found below would come from the
    // activation.
    app.server->clearRequests();
    delegate->applicationDidBecomeActive();
    settle();
    EXPECT_TRUE(app.server->requests().empty());
}
